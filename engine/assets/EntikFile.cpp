/*
 * Turns parsed JSON into live entik trees and a tree back into JSON. Reading takes two passes over
 * one TreeReader: ReadNode builds entiks and components and fills plain fields at once, while
 * references wait in a queue until ResolveReferences can look them up among the ids gathered on
 * the way. Fields are reached through the addresses and setters that FieldList and TypeDesc
 * supply, so Transform is the one component type named here. TreeWriter numbers the whole tree
 * first, so that WriteNode can write a reference to an object it has not reached yet.
 */
#include "engine/assets/EntikFile.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <optional>
#include <set>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TreeCopier.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

using nlohmann::json;

// Children nested deeper than this are left out: content is a few levels deep, and each level
// costs the reader (and every walk over the tree later) stack.
constexpr int kMaxTreeDepth = 200;

// Copies a JSON array of minCount to maxCount numbers into out, which must have room for maxCount.
// Slots past the array's end keep what the caller put there, which is how defaults work: [3, 4]
// read over zeros gives z = 0. After a false return out may be partly overwritten, so callers must
// not use it.
bool ReadFloats(const json& v, float* out, size_t minCount, size_t maxCount, size_t& count) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) return false;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    count = v.size();
    return true;
}

// A number written with a fraction or exponent ("2.0", "1e3") that is a whole number in range.
bool IsWholeInt64(const json& v) {
    if (!v.is_number_float()) return false;
    double d = v.get<double>();
    // 2^63 itself is out of range; the cast below is only defined inside it.
    return d >= -9223372036854775808.0 && d < 9223372036854775808.0 && d == std::trunc(d);
}

// Takes # and three or four pairs of hex digits. Seven characters give (7 - 1) / 2 = 3 pairs, so
// "#FF8000" becomes 255, 128, 0 with alpha left at 255; nine characters give a fourth pair for
// alpha. out is written on success alone.
bool ParseHexColor(const std::string& s, Color& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    unsigned values[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        std::string byte = s.substr(1 + i * 2, 2);
        // Both digits are checked first because stoul would take "+F" or " F" as 15 and would
        // throw std::invalid_argument on "GG".
        if (!std::isxdigit(static_cast<unsigned char>(byte[0])) || !std::isxdigit(static_cast<unsigned char>(byte[1])))
            return false;
        values[i] = static_cast<unsigned>(std::stoul(byte, nullptr, 16));
    }
    out = Color::FromBytes(values[0], values[1], values[2], values[3]);
    return true;
}

// Reads one file's nodes: creates entiks and components, reads fields, then resolves references.
class TreeReader {
public:
    explicit TreeReader(std::string source) : source_(std::move(source)) {}

    Entik* ReadNode(const json& node, Transform* parent, Scene* scene, std::unique_ptr<Entik>* detachedOut,
                    const std::string& place);
    void ResolveReferences();
    void ReadLooseValue(const json& v, void* field, const TypeDesc& type, const std::string& place) {
        ReadValue(v, field, type, place);
    }

private:
    struct PendingRef {
        // Points straight into the object being filled, so that object, or the list holding the
        // element, must stay alive and in place until ResolveReferences has run.
        void* field;
        const TypeDesc* type;
        json value;
        std::string place;
    };

    void Error(const std::string& place, const std::string& what) {
        Log::Error(source_ + ": " + place + ": " + what);
    }
    void ReadHeader(const json& node, Entik* e, const std::string& place);
    void ReadTransform(const json& t, Transform* tr, const std::string& place);
    void ReadComponentFields(const json& c, Component* comp, const std::string& place);
    void ReadValue(const json& v, void* field, const TypeDesc& type, const std::string& place);
    void RegisterId(const json& node, Object* object, const std::string& place);

    std::string source_;
    int depth_ = 0;  // entik levels above the node being read
    // Entiks and components share this one id space. It holds ids from the document being read,
    // not those of a prefab it copies, so objects inside a prefab copy are reached through "path".
    std::map<std::string, Ref<Object>> ids_;
    std::vector<PendingRef> pending_;
};

void TreeReader::RegisterId(const json& node, Object* object, const std::string& place) {
    auto it = node.find("id");
    if (it == node.end()) return;
    if (!it->is_string()) {
        Error(place + ".id", "an id must be a string");
        return;
    }
    auto id = it->get<std::string>();
    if (ids_.count(id)) Error(place + ".id", "the id '" + id + "' is used twice; the first one wins");
    else ids_[id] = Ref<Object>(object);
}

// Applies just the keys that are present, so a node copied from a prefab keeps the prefab's name,
// tag, layer and transform wherever the file is silent.
void TreeReader::ReadHeader(const json& node, Entik* e, const std::string& place) {
    if (auto it = node.find("name"); it != node.end()) {
        if (it->is_string()) e->set_name(it->get<std::string>());
        else Error(place + ".name", "a name must be a string");
    }
    if (auto it = node.find("tag"); it != node.end()) {
        if (it->is_string()) e->set_tag(it->get<std::string>());
        else Error(place + ".tag", "a tag must be a string");
    }
    if (auto it = node.find("layer"); it != node.end()) {
        if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < 32) {
            e->set_layer(it->get<int>());
        } else if (it->is_string()) {
            int layer = LayerMask::NameToLayer(it->get<std::string>());
            if (layer < 0) Error(place + ".layer", "no layer is named '" + it->get<std::string>() + "'");
            else e->set_layer(layer);
        } else {
            Error(place + ".layer", "a layer must be a name or an index 0..31");
        }
    }
    if (auto it = node.find("transform"); it != node.end()) ReadTransform(*it, e->transform(), place + ".transform");
}

void TreeReader::ReadTransform(const json& t, Transform* tr, const std::string& place) {
    if (!t.is_object()) {
        Error(place, "a transform must be an object");
        return;
    }
    for (auto& [key, value] : t.items()) {
        float f[4] = {0, 0, 0, 0};
        size_t n = 0;
        // Both spellings set the local value. [3, 4] gives (3, 4, 0): z becomes 0 and is not kept
        // from a prefab.
        if (key == "position" || key == "localPosition") {
            if (ReadFloats(value, f, 2, 3, n)) tr->set_localPosition({f[0], f[1], f[2]});
            else Error(place + "." + key, "expected [x, y] or [x, y, z]");
        } else if (key == "rotation" || key == "localRotation") {
            if (ReadFloats(value, f, 3, 4, n))
                tr->set_localRotation(n == 3 ? Quaternion::Euler(f[0], f[1], f[2]) : Quaternion{f[0], f[1], f[2], f[3]});
            else Error(place + "." + key, "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
        } else if (key == "scale" || key == "localScale") {
            if (value.is_number()) {
                float s = value.get<float>();
                tr->set_localScale({s, s, s});
            } else if (ReadFloats(value, f, 3, 3, n)) {
                tr->set_localScale({f[0], f[1], f[2]});
            } else {
                Error(place + "." + key, "expected [x, y, z] or one number");
            }
        } else {
            Error(place + "." + key, "unknown transform field");
        }
    }
}

// Writes one JSON value into the memory at field, which must really hold what type describes,
// since the casts below check nothing. A value of the wrong shape logs an error and leaves that
// field as it was, be it a default or a prefab's value. Records and lists recurse and extend
// place, so an error names the exact element.
void TreeReader::ReadValue(const json& v, void* field, const TypeDesc& type, const std::string& place) {
    float f[4] = {0, 0, 0, 0};
    size_t n = 0;
    switch (type.kind) {
        case FieldKind::Bool:
            if (v.is_boolean()) *static_cast<bool*>(field) = v.get<bool>();
            else Error(place, "expected true or false");
            return;
        case FieldKind::Int:
            if (v.is_number_integer()) type.setInt(field, v.get<int64_t>());
            else if (IsWholeInt64(v)) type.setInt(field, static_cast<int64_t>(v.get<double>()));
            else Error(place, "expected a whole number");
            return;
        case FieldKind::Float:
            if (v.is_number()) type.setFloat(field, v.get<double>());
            else Error(place, "expected a number");
            return;
        case FieldKind::String:
            if (v.is_string()) *static_cast<std::string*>(field) = v.get<std::string>();
            else Error(place, "expected a string");
            return;
        case FieldKind::Enum:
            if (v.is_number_integer()) {
                type.setInt(field, v.get<int64_t>());
            } else if (v.is_string() && type.enumNames) {
                auto name = v.get<std::string>();
                // A name's position is offset by enumFirst: with enumFirst 1, the third name has i
                // = 2 and stores 3.
                for (int i = 0; i < type.enumNameCount; ++i)
                    if (name == type.enumNames[i]) {
                        type.setInt(field, type.enumFirst + i);
                        return;
                    }
                Error(place, "'" + name + "' is not a value of this enumeration");
            } else {
                Error(place, "expected an enumeration value");
            }
            return;
        case FieldKind::Vector2:
            if (ReadFloats(v, f, 2, 2, n)) *static_cast<Vector2*>(field) = {f[0], f[1]};
            else Error(place, "expected [x, y]");
            return;
        case FieldKind::Vector3:
            if (ReadFloats(v, f, 2, 3, n)) *static_cast<Vector3*>(field) = {f[0], f[1], f[2]};
            else Error(place, "expected [x, y, z]");
            return;
        case FieldKind::Vector4:
            if (ReadFloats(v, f, 4, 4, n)) *static_cast<Vector4*>(field) = {f[0], f[1], f[2], f[3]};
            else Error(place, "expected [x, y, z, w]");
            return;
        case FieldKind::Quaternion:
            // The field is written directly, with no setter in between, so four given numbers are
            // brought to unit length here.
            if (ReadFloats(v, f, 3, 4, n))
                *static_cast<Quaternion*>(field) =
                    n == 3 ? Quaternion::Euler(f[0], f[1], f[2]) : Quaternion{f[0], f[1], f[2], f[3]}.normalized();
            else Error(place, "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
            return;
        case FieldKind::Color: {
            Color c;
            // Preset for lists of three: [1, 0, 0] leaves f[3] alone and comes out opaque.
            f[3] = 1.0f;
            if (v.is_string() && ParseHexColor(v.get<std::string>(), c)) *static_cast<Color*>(field) = c;
            else if (ReadFloats(v, f, 3, 4, n)) *static_cast<Color*>(field) = {f[0], f[1], f[2], f[3]};
            else Error(place, "expected [r, g, b, a] in 0..1 or \"#RRGGBB\"");
            return;
        }
        case FieldKind::Record: {
            if (!v.is_object()) {
                Error(place, "expected an object");
                return;
            }
            FieldList fields;
            type.reflect(field, fields);
            for (auto& [key, value] : v.items()) {
                const auto* f2 = fields.Find(key);
                if (!f2) Error(place + "." + key, "unknown field");
                else ReadValue(value, f2->address, *f2->type, place + "." + key);
            }
            return;
        }
        case FieldKind::Array:
            if (!v.is_array()) {
                Error(place, "expected a list");
                return;
            }
            // Sized once, before any element is read: a reference element queues its own address,
            // and a resize after that could move it.
            type.resize(field, v.size());
            for (size_t i = 0; i < v.size(); ++i)
                ReadValue(v[i], type.at(field, i), *type.element, place + "[" + std::to_string(i) + "]");
            return;
        case FieldKind::Ref:
            // The form is checked now and the target looked up later, because it may stand further
            // down the file. Having a "ref" or "prefab" key is enough to be queued; what the key
            // holds is judged in ResolveReferences.
            if (v.is_null()) type.setRef(field, nullptr);
            else if (v.is_object() && (v.contains("ref") || v.contains("prefab"))) pending_.push_back({field, &type, v, place});
            else Error(place, "expected {\"ref\": \"id\"}, {\"prefab\": \"Name\"} or null");
            return;
        case FieldKind::Asset: {
            if (v.is_null()) {
                type.setAsset(field, nullptr);
                return;
            }
            if (!v.is_string()) {
                Error(place, "expected an asset name");
                return;
            }
            auto name = v.get<std::string>();
            auto asset = Resources::LoadAsset(name, type.assetType());
            if (!asset) Error(place, "no asset of the right kind is named '" + name + "'");
            else if (!type.setAsset(field, asset)) Error(place, "the asset '" + name + "' is of the wrong kind");
            return;
        }
    }
}

// Matches keys to the component's reflected fields by name. "type" and "id" are skipped because
// ReadNode has already used them, and "enabled" goes through its own setter. ReadValue writes to
// bare addresses, so a Transform has to be told through FieldsWritten once all its keys are in.
void TreeReader::ReadComponentFields(const json& c, Component* comp, const std::string& place) {
    FieldList fields;
    comp->Reflect(fields);
    for (auto& [key, value] : c.items()) {
        if (key == "type" || key == "id") continue;
        if (key == "enabled") {
            if (value.is_boolean()) comp->set_enabled(value.get<bool>());
            else Error(place + ".enabled", "expected true or false");
            continue;
        }
        const auto* f = fields.Find(key);
        if (!f) Error(place + "." + key, std::string("'") + comp->TypeName() + "' has no field '" + key + "'");
        else ReadValue(value, f->address, *f->type, place + "." + key);
    }
    // Written past its setters.
    if (auto* transform = dynamic_cast<Transform*>(comp)) transform->FieldsWritten();
}

// Builds one node and what lies under it, in a fixed order: entik, id, header, components,
// children and last the active flag. The entik goes under parent if there is one, else into scene,
// else into *detachedOut, so detachedOut must not be null when the other two are. A node that is
// not an object gives null.
Entik* TreeReader::ReadNode(const json& node, Transform* parent, Scene* scene, std::unique_ptr<Entik>* detachedOut,
                            const std::string& place) {
    if (!node.is_object()) {
        Error(place, "an entik must be an object");
        return nullptr;
    }
    Entik* e = nullptr;
    bool fromPrefab = false;
    if (auto it = node.find("prefab"); it != node.end()) {
        Entik* prefab = it->is_string() ? Resources::LoadPrefab(it->get<std::string>()) : nullptr;
        // A missing prefab is reported but not fatal: e stays null, so a plain entik is made below
        // and the node's id, components and children still load.
        if (!prefab) {
            Error(place + ".prefab", it->is_string() ? "no prefab is named '" + it->get<std::string>() + "'"
                                                     : "a prefab must be named by a string");
        } else {
            e = CopyTree(prefab, parent, scene, detachedOut);
            fromPrefab = true;
        }
    }
    if (!e) {
        std::string name = "Entik";
        if (auto it = node.find("name"); it != node.end() && it->is_string()) name = it->get<std::string>();
        if (parent) e = Entik::Create(name, parent);
        else if (scene) e = Entik::CreateInScene(name, scene);
        else {
            *detachedOut = Entik::CreateDetached(name);
            e = detachedOut->get();
        }
    }
    RegisterId(node, e, place);
    ReadHeader(node, e, place);

    if (auto it = node.find("components"); it != node.end()) {
        if (!it->is_array()) {
            Error(place + ".components", "expected a list");
        } else {
            auto& registry = ComponentRegistry::Get();
            for (size_t i = 0; i < it->size(); ++i) {
                const json& c = (*it)[i];
                std::string cplace = place + ".components[" + std::to_string(i) + "]";
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                    Error(cplace, "a component needs a \"type\" name");
                    continue;
                }
                std::string typeName = c["type"].get<std::string>();
                Component* comp = nullptr;
                // On a prefab copy a listed type means the component already there. The search
                // stops at the first match, so two "Ball" entries both write to the same
                // component, while on a plain entik they would add two.
                if (fromPrefab)
                    for (auto& existing : e->components())
                        if (typeName == existing->TypeName() || typeName == existing->FullTypeName()) {
                            comp = existing.get();
                            break;
                        }
                // An entik comes with its Transform, so this entry edits that one and asks the
                // registry for no second.
                if (!comp && typeName == "Transform") comp = e->transform();
                if (!comp) {
                    auto fresh = registry.Create(typeName);
                    if (!fresh) {
                        Error(cplace + ".type", "unknown component type '" + typeName + "'");
                        continue;
                    }
                    comp = e->AddComponent(std::move(fresh));
                }
                RegisterId(c, comp, cplace);
                ReadComponentFields(c, comp, cplace);
            }
        }
    }
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) {
            Error(place + ".children", "expected a list");
        } else if (!it->empty() && depth_ + 1 >= kMaxTreeDepth) {
            // A top node is read at depth_ 0. With the limit at 200, a node at depth_ 199 gives
            // 199 + 1 >= 200 and its children are refused, so levels 0 to 199 load. An empty list
            // raises no error at any depth.
            Error(place + ".children", "entiks nested deeper than " + std::to_string(kMaxTreeDepth) +
                                           " levels; the deeper ones are left out");
        } else {
            ++depth_;
            for (size_t i = 0; i < it->size(); ++i)
                ReadNode((*it)[i], e->transform(), nullptr, nullptr, place + ".children[" + std::to_string(i) + "]");
            --depth_;
        }
    }
    static const std::set<std::string> known = {"name", "id", "tag", "layer", "active", "transform",
                                                "components", "children", "prefab"};
    for (auto& [key, value] : node.items())
        if (!known.count(key)) Error(place + "." + key, "unknown entik field");
    // Comes last so that SetActive acts on a node whose components and children are already
    // attached and read. References are still unresolved at this point.
    if (auto it = node.find("active"); it != node.end()) {
        if (it->is_boolean()) e->SetActive(it->get<bool>());
        else Error(place + ".active", "expected true or false");
    }
    return e;
}

// Handles each queued entry in up to three steps: find the target by prefab name or id, follow
// "path" down from it, then fit it to the field's type. An entry that fails to find its target is
// logged and its field keeps the value it had. "prefab" is looked at first, so it wins over a
// "ref" in the same object.
void TreeReader::ResolveReferences() {
    for (auto& p : pending_) {
        Object* target = nullptr;
        if (auto it = p.value.find("prefab"); it != p.value.end()) {
            target = it->is_string() ? Resources::LoadPrefab(it->get<std::string>()) : nullptr;
            if (!target) {
                Error(p.place, "no prefab is named " + it->dump());
                continue;
            }
        } else {
            // The key is sure to exist: ReadValue queues objects with "ref" or "prefab", and
            // "prefab" has just been ruled out. A "ref" that is not a string is treated like an
            // unregistered id.
            const json& id = p.value["ref"];
            auto found = id.is_string() ? ids_.find(id.get<std::string>()) : ids_.end();
            if (found == ids_.end() || !found->second) {
                Error(p.place, "the reference " + id.dump() + " names nothing in this file");
                continue;
            }
            target = found->second.get();
            // The walk starts at an entik, so for a component's id it starts at the entik that
            // owns it. Find yields a Transform, and the target becomes its entik, from which the
            // steps below can still take a component.
            if (auto path = p.value.find("path"); path != p.value.end()) {
                Entik* base = dynamic_cast<Entik*>(target);
                if (!base)
                    if (auto* comp = dynamic_cast<Component*>(target)) base = comp->entik();
                Transform* t = base && path->is_string() ? base->transform()->Find(path->get<std::string>()) : nullptr;
                if (!t) {
                    Error(p.place, "no child " + path->dump() + " under " + id.dump());
                    continue;
                }
                target = t->entik();
            }
        }
        // setRef returns false when it refuses the object. Say the field wants a Ball component
        // and {"ref": "ball1"} names an entik: the first setRef refuses, findOn gets the Ball from
        // that entik, and the second setRef stores it. A component of another type goes the same
        // way, through its entik.
        if (p.type->setRef(p.field, target)) continue;
        // An entik given where a component is wanted: take its component of that type.
        Entik* e = dynamic_cast<Entik*>(target);
        if (!e)
            if (auto* comp = dynamic_cast<Component*>(target)) e = comp->entik();
        Object* component = e && p.type->findOn ? p.type->findOn(e) : nullptr;
        if (!component || !p.type->setRef(p.field, component))
            Error(p.place, "the reference " + p.value.dump() + " is not of the field's type");
    }
    pending_.clear();
}

// Gives no value both when the file cannot be opened and when its text does not parse. The reason
// is logged here in either case, so callers add no message of their own.
std::optional<json> ParseFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error(path + ": the file cannot be opened");
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string error;
    auto doc = JsonText::Parse(buffer.str(), error);
    if (!doc) Log::Error(path + ": " + error);
    return doc;
}

// ---------------------------------------------------------------------------------------------
// Writing

class TreeWriter {
public:
    json WriteNode(Entik* e);
    // Must run on the root before WriteNode, which takes its ids from this map. The right-hand
    // side is evaluated before the new entry is inserted, so numbering starts at #1: an entik with
    // two components uses #1 to #3, and its first child gets #4.
    void AssignIds(Entik* e) {
        ids_[e] = "#" + std::to_string(ids_.size() + 1);
        for (auto& c : e->components()) ids_[c.get()] = "#" + std::to_string(ids_.size() + 1);
        for (size_t i = 0; i < e->transform()->childCount(); ++i) AssignIds(e->transform()->GetChild(i)->entik());
    }

private:
    json WriteValue(void* field, const TypeDesc& type);
    std::map<Object*, std::string> ids_;
};

json TreeWriter::WriteValue(void* field, const TypeDesc& type) {
    switch (type.kind) {
        case FieldKind::Bool: return *static_cast<bool*>(field);
        case FieldKind::Int: return type.getInt(field);
        case FieldKind::Float: return type.getFloat(field);
        case FieldKind::String: return *static_cast<std::string*>(field);
        case FieldKind::Enum: {
            int64_t v = type.getInt(field);
            // With enumFirst 1 and three names, a stored 3 gives i = 2 and the third name. A
            // stored 7 gives i = 6, which has no name, so the number 7 is written, a form
            // ReadValue also takes.
            int64_t i = v - type.enumFirst;
            if (type.enumNames && i >= 0 && i < type.enumNameCount) return type.enumNames[i];
            return v;
        }
        case FieldKind::Vector2: {
            auto& v = *static_cast<Vector2*>(field);
            return json::array({v.x, v.y});
        }
        case FieldKind::Vector3: {
            auto& v = *static_cast<Vector3*>(field);
            return json::array({v.x, v.y, v.z});
        }
        case FieldKind::Vector4: {
            auto& v = *static_cast<Vector4*>(field);
            return json::array({v.x, v.y, v.z, v.w});
        }
        case FieldKind::Quaternion: {
            auto& q = *static_cast<Quaternion*>(field);
            return json::array({q.x, q.y, q.z, q.w});
        }
        case FieldKind::Color: {
            auto& c = *static_cast<Color*>(field);
            return json::array({c.r, c.g, c.b, c.a});
        }
        case FieldKind::Record: {
            FieldList fields;
            type.reflect(field, fields);
            json out = json::object();
            for (auto& f : fields.fields) out[f.name] = WriteValue(f.address, *f.type);
            return out;
        }
        case FieldKind::Array: {
            json out = json::array();
            for (size_t i = 0; i < type.size(field); ++i) out.push_back(WriteValue(type.at(field, i), *type.element));
            return out;
        }
        case FieldKind::Ref: {
            Object* target = type.getRef(field);
            if (!target) return nullptr;
            // Ids exist for the written tree alone. A target elsewhere is described under
            // "outside" for a person to read; ReadValue does not take that form as a reference.
            auto it = ids_.find(target);
            if (it != ids_.end()) return json{{"ref", it->second}};
            if (auto* e = dynamic_cast<Entik*>(target)) return json{{"outside", e->name()}};
            if (auto* c = dynamic_cast<Component*>(target)) return json{{"outside", c->name() + ":" + c->TypeName()}};
            return json{{"outside", target->GetInstanceID()}};
        }
        case FieldKind::Asset: {
            auto asset = type.getAsset(field);
            return asset ? json(asset->name()) : json(nullptr);
        }
    }
    return nullptr;
}

json TreeWriter::WriteNode(Entik* e) {
    json node;
    node["name"] = e->name();
    node["id"] = ids_[e];
    node["tag"] = e->tag();
    node["layer"] = e->layer();
    node["active"] = e->activeSelf();
    Transform* t = e->transform();
    auto p = t->localPosition();
    auto r = t->localRotation();
    auto s = t->localScale();
    // The JSON library makes an object of a braced list whose items are all pairs led by a string,
    // and an array of a list of numbers, so this yields three named arrays.
    node["transform"] = {{"position", {p.x, p.y, p.z}}, {"rotation", {r.x, r.y, r.z, r.w}}, {"scale", {s.x, s.y, s.z}}};
    json comps = json::array();
    for (auto& c : e->components()) {
        // The Transform is among the components too, but its values are already written under
        // "transform".
        if (c.get() == t) continue;
        json jc;
        jc["type"] = c->TypeName();
        jc["id"] = ids_[c.get()];
        // Written just when false, since a missing key leaves the flag untouched on reading.
        if (!c->enabled()) jc["enabled"] = false;
        FieldList fields;
        c->Reflect(fields);
        for (auto& f : fields.fields) jc[f.name] = WriteValue(f.address, *f.type);
        comps.push_back(jc);
    }
    node["components"] = comps;
    json children = json::array();
    for (size_t i = 0; i < t->childCount(); ++i) children.push_back(WriteNode(t->GetChild(i)->entik()));
    node["children"] = children;
    return node;
}

}  // namespace

// False means the document has no "entiks" list and the scene was not touched. Errors inside
// nodes, and even a JSON exception, still give true, and what was built before the exception stays
// in the scene.
bool ReadSceneJson(const json& doc, const std::string& source, Scene& scene) {
    if (!doc.is_object() || !doc.contains("entiks") || !doc["entiks"].is_array()) {
        Log::Error(source + ": a scene file must be an object with an \"entiks\" list");
        return false;
    }
    // One reader serves all top nodes, so a reference in entiks[0] can name an id in entiks[5].
    TreeReader reader(source);
    const json& nodes = doc["entiks"];
    try {
        for (size_t i = 0; i < nodes.size(); ++i)
            reader.ReadNode(nodes[i], nullptr, &scene, nullptr, "entiks[" + std::to_string(i) + "]");
        reader.ResolveReferences();
    } catch (const json::exception& e) {
        // A guard: a value the reader did not expect stops this file, never the program.
        Log::Error(source + ": " + e.what() + "; the rest of the file is left out");
    }
    return true;
}

// Null when the document is not an object, since ReadNode then returns before filling root. After
// a JSON exception the tree is returned as far as it was built.
std::unique_ptr<Entik> ReadPrefabJson(const json& doc, const std::string& source) {
    TreeReader reader(source);
    std::unique_ptr<Entik> root;
    try {
        reader.ReadNode(doc, nullptr, nullptr, &root, "root");
        reader.ResolveReferences();
    } catch (const json::exception& e) {
        Log::Error(source + ": " + e.what() + "; the rest of the file is left out");
    }
    return root;
}

void ReadValueJson(const json& v, void* field, const TypeDesc& type, const std::string& source,
                   const std::string& place) {
    // The reader lives for this call alone, so field has to stay in place just until the function
    // returns. Its id map stays empty, which is why a "ref" is logged as naming nothing.
    TreeReader reader(source);
    try {
        reader.ReadLooseValue(v, field, type, place);
        reader.ResolveReferences();
    } catch (const json::exception& e) {
        Log::Error(source + ": " + place + ": " + e.what());
    }
}

bool ReadSceneFile(const std::string& path, Scene& scene) {
    auto doc = ParseFile(path);
    return doc && ReadSceneJson(*doc, path, scene);
}

std::unique_ptr<Entik> ReadPrefabFile(const std::string& path) {
    auto doc = ParseFile(path);
    if (!doc) return nullptr;
    return ReadPrefabJson(*doc, path);
}

// A null root gives the text null, which is itself valid JSON. Ids are numbered afresh from the
// tree's order on each call and are not the ids of a file the tree was loaded from.
std::string WriteEntikJson(Entik* root, int indent) {
    if (!root) return "null";
    TreeWriter writer;
    writer.AssignIds(root);
    return writer.WriteNode(root).dump(indent);
}

}  // namespace engine
