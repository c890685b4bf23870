/*
 * Copies entik trees in two passes. CopyNode builds the new entiks and components and records
 * which copy stands for which original; CopyTree then copies the fields, when a reference to any
 * copied object can be redirected. Instantiate wraps this for the current runtime: it picks the
 * scene, holds a lifecycle batch open and returns the finished copy.
 */
#include "engine/assets/Instantiate.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TreeCopier.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

struct CopyPlan {
    std::map<Object*, Object*> remap;
    std::vector<std::pair<Component*, Component*>> components;  // original, copy
};

// Builds structure alone: apart from the enabled flag, added components still hold their default
// field values when this returns. The top call chooses parent, scene or detachedOut, in that
// order; the recursion passes the new Transform as parent, so the other two can be null there.
Entik* CopyNode(Entik* original, Transform* parent, Scene* scene, std::unique_ptr<Entik>* detachedOut,
                CopyPlan& plan) {
    Entik* copy;
    if (parent) {
        copy = Entik::Create(original->name(), parent);
    } else if (scene) {
        copy = Entik::CreateInScene(original->name(), scene);
    } else {
        *detachedOut = Entik::CreateDetached(original->name());
        copy = detachedOut->get();
    }
    copy->set_tag(original->tag());
    copy->set_layer(original->layer());
    Transform* from = original->transform();
    Transform* to = copy->transform();
    to->set_localPosition(from->localPosition());
    to->set_localRotation(from->localRotation());
    to->set_localScale(from->localScale());
    plan.remap[original] = copy;
    plan.remap[from] = to;

    auto& registry = ComponentRegistry::Get();
    for (auto& c : original->components()) {
        // The copy already has its own Transform, which was filled and mapped above.
        if (c.get() == from) continue;
        auto fresh = registry.Create(c->TypeName());
        if (!fresh) {
            Log::Error(std::string("Instantiate: component type '") + c->TypeName() + "' on '" + original->name() +
                       "' is not registered and was not copied");
            continue;
        }
        fresh->set_enabled(c->enabled());
        Component* added = copy->AddComponent(std::move(fresh));
        plan.remap[c.get()] = added;
        plan.components.emplace_back(c.get(), added);
    }
    for (size_t i = 0; i < from->childCount(); ++i)
        CopyNode(from->GetChild(i)->entik(), to, nullptr, nullptr, plan);
    // Active flags last, so the whole copy is built before any of it may switch on.
    copy->SetActive(original->activeSelf());
    return copy;
}

}  // namespace

void CopyField(void* dst, const void* src, const TypeDesc& type, const std::map<Object*, Object*>& remap) {
    switch (type.kind) {
        case FieldKind::Record: {
            FieldList to, from;
            type.reflect(dst, to);
            type.reflect(const_cast<void*>(src), from);
            for (size_t i = 0; i < to.fields.size() && i < from.fields.size(); ++i)
                CopyField(to.fields[i].address, from.fields[i].address, *to.fields[i].type, remap);
            return;
        }
        case FieldKind::Array: {
            size_t n = type.size(src);
            type.resize(dst, n);
            for (size_t i = 0; i < n; ++i)
                CopyField(type.at(dst, i), type.at(const_cast<void*>(src), i), *type.element, remap);
            return;
        }
        case FieldKind::Ref: {
            // A target inside the copied tree is swapped for its copy, so a parent's reference to
            // its child leads to the new child. A target without an entry in remap, such as an
            // object outside the tree, is kept and shared with the original.
            Object* target = type.getRef(src);
            auto it = target ? remap.find(target) : remap.end();
            type.setRef(dst, it != remap.end() ? it->second : target);
            return;
        }
        default:
            if (type.copy) type.copy(dst, src);
    }
}

Entik* CopyTree(Entik* original, Transform* parent, Scene* scene, std::unique_ptr<Entik>* detachedOut) {
    CopyPlan plan;
    Entik* copy = CopyNode(original, parent, scene, detachedOut, plan);
    // Both sides are the same registered type, so their reflected fields are paired by index.
    for (auto& [from, to] : plan.components) {
        FieldList src, dst;
        from->Reflect(src);
        to->Reflect(dst);
        for (size_t i = 0; i < dst.fields.size() && i < src.fields.size(); ++i)
            CopyField(dst.fields[i].address, src.fields[i].address, *dst.fields[i].type, plan.remap);
    }
    return copy;
}

Entik* Instantiate(Entik* original, Transform* parent) {
    if (!original) {
        Log::Error("Instantiate: the object to copy is null or destroyed");
        return nullptr;
    }
    auto& rt = Runtime::Current();
    if (parent && !parent->entik()->IsInWorld()) {
        Log::Error("Instantiate: the parent '" + parent->entik()->name() + "' is not in a scene");
        return nullptr;
    }
    Scene* scene = parent ? nullptr : rt.activeScene();
    if (!parent && !scene) scene = rt.CreateScene("Untitled");
    // The batch spans the whole of CopyTree because CopyNode sets active flags before any
    // component field has been copied.
    rt.BeginLifecycleBatch();
    Entik* copy = CopyTree(original, parent, scene, nullptr);
    // The result is read back through a Ref after the batch closes, so a copy destroyed during
    // that step comes back as null and not as a dangling pointer.
    Ref<Entik> alive(copy);
    rt.EndLifecycleBatch();
    return alive.get();
}

Entik* Instantiate(Entik* original, Vector3 position, Quaternion rotation, Transform* parent) {
    auto& rt = Runtime::Current();
    // This outer batch encloses the one in the call below, so position and rotation are set before
    // it ends. It is closed on failure too, when copy is null.
    rt.BeginLifecycleBatch();
    Entik* copy = Instantiate(original, parent);
    if (copy) copy->transform()->SetPositionAndRotation(position, rotation);
    Ref<Entik> alive(copy);
    rt.EndLifecycleBatch();
    return alive.get();
}

}  // namespace engine
