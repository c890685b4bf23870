/*
 * Turns the JSON text of an animator controller into an AnimatorController that Animator plays by
 * index. The loader reads the file into a string, Parse makes it a document, and ControllerReader
 * walks that document from the top level down to layers, states, transitions and conditions. Names
 * are resolved to indices on the way, so whatever is referred to must be read first: parameters
 * before layers, and a layer's states before its transitions. Problems go to the error log and
 * callers still get a controller, possibly an empty one, never null.
 */
#include "engine/animation/AnimatorController.h"

#include <fstream>
#include <sstream>

#include "engine/animation/AnimationFileReader.h"
#include "engine/animation/NameHash.h"
#include "engine/animation/StateMachineBehaviourRegistry.h"
#include "engine/assets/EntikFile.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using json = nlohmann::json;
using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// Builds the place shown in error lines: Indexed("layers[0]", "states", 2) gives
// "layers[0].states[2]". The number is the entry's position in the file, which differs from its
// index in the controller once an earlier entry has been dropped.
std::string Indexed(const std::string& place, const char* key, size_t i) {
    return AnimationFileReader::Join(place, std::string(key) + "[" + std::to_string(i) + "]");
}

// Reads one file; errors are reported where they are found, and the entry is dropped.
class ControllerReader {
public:
    // Holds references only, so the file reader and the controller must both outlive this object.
    // Results are appended to the controller as they are read.
    ControllerReader(const AnimationFileReader& in, AnimatorController& out) : in_(in), out_(out) {}

    // The order of these calls is fixed by the code, not by the order of keys in the file:
    // conditions and cycle offsets look parameters up in out_, so the parameters must already be
    // there. Unknown keys are reported and reading goes on.
    void Read(const json& doc) {
        in_.CheckKeys(doc, {"parameters", "ikBones", "layers"}, "");
        if (const auto* list = in_.List(doc, "parameters", ""))
            for (size_t i = 0; i < list->size(); ++i) ReadParameter((*list)[i], Indexed("", "parameters", i));
        if (auto it = doc.find("ikBones"); it != doc.end()) ReadIKBones(*it, "ikBones");
        if (const auto* list = in_.List(doc, "layers", ""))
            for (size_t i = 0; i < list->size(); ++i) ReadLayer((*list)[i], Indexed("", "layers", i));
    }

private:
    void ReadParameter(const json& p, const std::string& place) {
        if (!p.is_object()) return in_.Error(place, "a parameter must be an object");
        in_.CheckKeys(p, {"name", "type", "default"}, place);
        AnimatorControllerParameter param;
        param.name = in_.String(p, "name", "", place);
        if (param.name.empty()) return in_.Error(AnimationFileReader::Join(place, "name"), "a parameter needs a name");
        param.nameHash = NameHash(param.name);
        // Duplicates are found by hash, because conditions and FindParameter tell parameters apart
        // by hash alone. Two different names with the same hash would also count as declared
        // twice.
        if (out_.FindParameter(param.nameHash) >= 0)
            return in_.Error(AnimationFileReader::Join(place, "name"),
                             "the parameter '" + param.name + "' is declared twice; the first one is kept");
        std::string type = in_.String(p, "type", "", place);
        std::string defaultPlace = AnimationFileReader::Join(place, "default");
        if (type == "float") {
            param.type = Type::Float;
            param.defaultFloat = in_.Number(p, "default", 0.0f, place);
        } else if (type == "int") {
            param.type = Type::Int;
            auto it = p.find("default");
            // Only a JSON integer is taken: 3 is accepted, while 3.0 or "3" gives an error. The
            // parameter is kept either way, with its initial default.
            if (it != p.end() && it->is_number_integer()) param.defaultInt = it->get<int>();
            else if (it != p.end()) in_.Error(defaultPlace, "expected a whole number");
        } else if (type == "bool") {
            param.type = Type::Bool;
            param.defaultBool = in_.Bool(p, "default", false, place);
        } else if (type == "trigger") {
            param.type = Type::Trigger;
            if (p.contains("default")) in_.Error(defaultPlace, "a trigger starts unset; the default is ignored");
        } else {
            // An unknown type drops the whole parameter, so each transition with a condition on it
            // is dropped later as well.
            return in_.Error(AnimationFileReader::Join(place, "type"),
                             "expected \"float\", \"int\", \"bool\" or \"trigger\", not '" + type + "'");
        }
        // A parameter's index is its position among those accepted: if entry 0 of the file is
        // refused, entry 1 becomes index 0. Conditions and states store these indices, so the list
        // must not be reordered or have entries removed afterwards.
        out_.parameters.push_back(std::move(param));
    }

    void ReadIKBones(const json& b, const std::string& place) {
        if (!b.is_object()) return in_.Error(place, "expected an object of bone paths");
        static constexpr const char* kGoals[] = {"leftFoot", "rightFoot", "leftHand", "rightHand"};
        in_.CheckKeys(b, {kGoals[0], kGoals[1], kGoals[2], kGoals[3], "head"}, place);
        // The position in kGoals is the slot in ikBones.goals, from 0 for leftFoot to 3 for
        // rightHand, so reordering the names would give a limb another limb's bone path. A bone
        // that is not listed gets an empty path.
        for (int i = 0; i < 4; ++i) out_.ikBones.goals[i] = in_.String(b, kGoals[i], "", place);
        out_.ikBones.head = in_.String(b, "head", "", place);
    }

    void ReadLayer(const json& l, const std::string& place) {
        if (!l.is_object()) return in_.Error(place, "a layer must be an object");
        in_.CheckKeys(l, {"name", "ikPass", "defaultState", "states", "transitions"}, place);
        AnimatorControllerLayer layer;
        // The fallback name counts accepted layers: the first is "Base Layer", the next unnamed
        // one "Layer 1". The name must be set before the states are read, because it goes into
        // their full path hashes.
        layer.name = in_.String(l, "name", out_.layers.empty() ? "Base Layer" : "Layer " + std::to_string(out_.layers.size()), place);
        layer.ikPass = in_.Bool(l, "ikPass", false, place);
        if (const auto* list = in_.List(l, "states", place))
            for (size_t i = 0; i < list->size(); ++i) ReadState((*list)[i], Indexed(place, "states", i), layer);
        // Looked up after the states are read, so the default may be any state of the layer,
        // wherever it stands in the list. An absent key is no error and leaves the layer's initial
        // default in place.
        if (l.contains("defaultState")) {
            std::string name = in_.String(l, "defaultState", "", place);
            int index = StateIndex(layer, name);
            if (index >= 0) layer.defaultState = index;
            else in_.Error(AnimationFileReader::Join(place, "defaultState"),
                           "no state is named '" + name + "'; the first state is the default");
        }
        if (const auto* list = in_.List(l, "transitions", place))
            for (size_t i = 0; i < list->size(); ++i)
                ReadTransition((*list)[i], Indexed(place, "transitions", i), layer);
        // The layer is built in a local and added only when complete, so an exception halfway
        // through leaves no partial layer in the controller.
        out_.layers.push_back(std::move(layer));
    }

    void ReadState(const json& s, const std::string& place, AnimatorControllerLayer& layer) {
        if (!s.is_object()) return in_.Error(place, "a state must be an object");
        in_.CheckKeys(s, {"name", "clip", "speed", "loop", "cycleOffset", "behaviours"}, place);
        AnimatorState state;
        state.name = in_.String(s, "name", "", place);
        if (state.name.empty()) return in_.Error(AnimationFileReader::Join(place, "name"), "a state needs a name");
        if (StateIndex(layer, state.name) >= 0)
            return in_.Error(AnimationFileReader::Join(place, "name"),
                             "the state '" + state.name + "' is declared twice; the first one is kept");
        state.nameHash = NameHash(state.name);
        // The second hash covers the name qualified by its layer, such as "Base Layer.Idle", which
        // tells apart states of the same name in different layers. FindState accepts either hash.
        state.fullPathHash = NameHash(layer.name + "." + state.name);
        std::string clip = in_.String(s, "clip", "", place);
        if (!clip.empty()) {
            state.clip = Resources::Load<AnimationClip>(clip);
            // A missing clip does not drop the state: it stays with a null clip, so transitions
            // can still name it and keep their meaning.
            if (!state.clip)
                in_.Error(AnimationFileReader::Join(place, "clip"), "no clip is named '" + clip + "'; the state animates nothing");
        }
        state.speed = in_.Number(s, "speed", 1.0f, place);
        // The clip must be loaded before this line, since its own loop flag is the fallback. A
        // "loop" in the state overrides the clip, and a state without a clip falls back to false.
        state.loop = in_.Bool(s, "loop", state.clip && state.clip->loop(), place);
        // The offset is either a fixed number or the name of a float parameter, stored as an index
        // so that its value can be read at run time. An int parameter is refused even though it is
        // a number. After any error the state is kept.
        if (auto it = s.find("cycleOffset"); it != s.end()) {
            if (it->is_number()) {
                state.cycleOffset = it->get<float>();
            } else if (it->is_string()) {
                int p = out_.FindParameter(NameHash(it->get<std::string>()));
                if (p >= 0 && out_.parameters[p].type == Type::Float) state.cycleOffsetParameter = p;
                else in_.Error(AnimationFileReader::Join(place, "cycleOffset"),
                               "no float parameter is named '" + it->get<std::string>() + "'; the offset is 0");
            } else {
                in_.Error(AnimationFileReader::Join(place, "cycleOffset"), "expected a number or a float parameter's name");
            }
        }
        if (const auto* list = in_.List(s, "behaviours", place))
            for (size_t i = 0; i < list->size(); ++i)
                if (auto b = ReadBehaviour((*list)[i], Indexed(place, "behaviours", i))) state.behaviours.push_back(std::move(b));
        layer.states.push_back(std::move(state));
    }

    // Creates a behaviour by its registered type name and fills its fields from the same JSON
    // object. Returns null after an error, and ReadState then skips this behaviour but keeps the
    // state and its other behaviours.
    std::unique_ptr<StateMachineBehaviour> ReadBehaviour(const json& b, const std::string& place) {
        auto type = b.is_object() ? b.find("type") : b.end();
        if (!b.is_object() || type == b.end() || !type->is_string()) {
            in_.Error(place, "a behaviour must be an object with a \"type\"");
            return nullptr;
        }
        auto behaviour = StateMachineBehaviourRegistry::Get().Create(type->get<std::string>());
        if (!behaviour) {
            in_.Error(AnimationFileReader::Join(place, "type"),
                      "no state behaviour is registered as '" + type->get<std::string>() + "'");
            return nullptr;
        }
        // Works on a copy because the document is const. "type" is taken out since it only selects
        // the class, leaving ReadValueJson just the entries meant for the behaviour's fields.
        json fields = b;
        fields.erase("type");
        ReadValueJson(fields, behaviour.get(), StateMachineBehaviour::FieldsType(), in_.source(), place);
        return behaviour;
    }

    void ReadTransition(const json& t, const std::string& place, AnimatorControllerLayer& layer) {
        if (!t.is_object()) return in_.Error(place, "a transition must be an object");
        in_.CheckKeys(t, {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "canTransitionToSelf"},
                      place);
        AnimatorStateTransition transition;
        std::string from = in_.String(t, "from", "any", place);
        // An absent "from" means the same as "any": transition.from keeps its initial value and no
        // state is looked up. Any other name must be a state of this same layer.
        if (from != "any") {
            transition.from = StateIndex(layer, from);
            if (transition.from < 0)
                return in_.Error(AnimationFileReader::Join(place, "from"),
                                 "no state is named '" + from + "'; the transition is dropped");
        }
        std::string to = in_.String(t, "to", "", place);
        transition.to = StateIndex(layer, to);
        if (transition.to < 0)
            return in_.Error(AnimationFileReader::Join(place, "to"), "no state is named '" + to + "'; the transition is dropped");
        transition.hasExitTime = in_.Bool(t, "hasExitTime", false, place);
        transition.exitTime = in_.Number(t, "exitTime", 1.0f, place);
        transition.duration = in_.Number(t, "duration", 0.0f, place);
        transition.canTransitionToSelf = in_.Bool(t, "canTransitionToSelf", false, place);
        if (const auto* list = in_.List(t, "conditions", place))
            for (size_t i = 0; i < list->size(); ++i) {
                AnimatorCondition condition;
                // A transition with a condition it cannot check must never fire.
                if (!ReadCondition((*list)[i], Indexed(place, "conditions", i), condition)) return;
                transition.conditions.push_back(condition);
            }
        // A transition with neither would have nothing to decide when it fires. One with
        // "hasExitTime" true and no conditions is accepted.
        if (transition.conditions.empty() && !transition.hasExitTime)
            return in_.Error(place, "a transition needs a condition or an exit time; it is dropped");
        layer.transitions.push_back(std::move(transition));
    }

    // Fills `out` and returns true only if the parameter exists and the mode suits its type. On
    // false an error has been logged, `out` may be half filled, and the caller must discard the
    // whole transition.
    bool ReadCondition(const json& c, const std::string& place, AnimatorCondition& out) {
        if (!c.is_object()) {
            in_.Error(place, "a condition must be an object; the transition is dropped");
            return false;
        }
        in_.CheckKeys(c, {"parameter", "mode", "threshold"}, place);
        std::string name = in_.String(c, "parameter", "", place);
        out.parameter = out_.FindParameter(NameHash(name));
        if (out.parameter < 0) {
            in_.Error(AnimationFileReader::Join(place, "parameter"),
                      "no parameter is named '" + name + "'; the transition is dropped");
            return false;
        }
        Type type = out_.parameters[out.parameter].type;
        bool flag = type == Type::Bool || type == Type::Trigger;
        std::string mode = in_.String(c, "mode", "", place);
        static const std::pair<const char*, Mode> kModes[] = {{"if", Mode::If},         {"ifNot", Mode::IfNot},
                                                              {"greater", Mode::Greater}, {"less", Mode::Less},
                                                              {"equals", Mode::Equals},   {"notEqual", Mode::NotEqual}};
        bool known = false;
        for (auto& [spelling, value] : kModes)
            if (mode == spelling) {
                out.mode = value;
                known = true;
            }
        // Modes fall into two groups: "if" and "ifNot" test bools and triggers, the other four
        // test floats and ints. Parameter and mode must be on the same side: "greater" on a bool
        // gives flag true and flagMode false, so it is refused, as is "if" on an int.
        bool flagMode = out.mode == Mode::If || out.mode == Mode::IfNot;
        if (!known || flag != flagMode) {
            in_.Error(AnimationFileReader::Join(place, "mode"),
                      "'" + mode + "' cannot test the " + (flag ? "bool or trigger" : "number") + " parameter '" + name +
                          "'; the transition is dropped");
            return false;
        }
        out.threshold = in_.Number(c, "threshold", 0.0f, place);
        return true;
    }

    // Compares whole names, not hashes, within one layer. The index is valid for the layer's final
    // list because states are only ever appended.
    static int StateIndex(const AnimatorControllerLayer& layer, const std::string& name) {
        for (size_t i = 0; i < layer.states.size(); ++i)
            if (layer.states[i].name == name) return static_cast<int>(i);
        return -1;
    }

    const AnimationFileReader& in_;
    AnimatorController& out_;
};

}  // namespace

// Returns the index of the first parameter with this hash, or -1. The reader also uses it to
// detect duplicates while the list is still growing.
int AnimatorController::FindParameter(int nameHash) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

// An out-of-range layer gives -1, the same answer as an unknown state, so callers need not check
// the layer first. The first state matching by short or full path hash wins.
int AnimatorController::FindState(int layer, int nameHash) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& states = layers[layer].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == nameHash || states[i].fullPathHash == nameHash) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view text, const std::string& source) {
    auto controller = std::make_shared<AnimatorController>();
    AnimationFileReader in(source);
    auto doc = in.Parse(text);
    if (!doc) return controller;
    if (!doc->is_object()) {
        in.Error("", "a controller file must be an object");
        return controller;
    }
    // Layers and parameters added before the exception stay in the controller. Only JSON
    // exceptions are caught here; others pass on to the caller.
    try {
        ControllerReader(in, *controller).Read(*doc);
    } catch (const nlohmann::json::exception& e) {
        // A guard: a value the reader did not expect ends this file, never the program.
        in.Error("", std::string(e.what()) + "; the rest of the file is left out");
    }
    return controller;
}

// The path doubles as the file's name in error lines, and the second argument is not used. A file
// that cannot be opened gives an error and an empty controller, while an empty file goes on to
// Parse and is reported there as malformed.
std::shared_ptr<Asset> LoadAnimatorControllerFile(const std::string& path, const std::string&) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error(path + ": the file cannot be opened");
        return std::make_shared<AnimatorController>();
    }
    std::stringstream text;
    text << file.rdbuf();
    return AnimatorController::Parse(text.str(), path);
}

}  // namespace engine
