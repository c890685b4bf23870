#pragma once
// Base of the manager components that live on a scene object, are reached through T::I() and
// survive every later scene change. The first one found keeps its scene object for the life of
// the process; a second copy in a later scene removes itself when it is created.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"

namespace ZoLib {

template <class T>
class SingletonScenoid : public engine::Component {
public:
    // The instance. When none is held (or the held one was destroyed), the first component of
    // type T on an active scene object of the loaded scenes, remembered; null when there is none.
    static T* I() {
        if (T* held = _mInstance.get()) return held;
        for (T* found : engine::Entik::FindObjectsOfType<T>()) {
            if (found->IsDestroying()) continue;
            _mInstance = engine::Ref<T>(found);
            return found;
        }
        return nullptr;
    }

    // The creation hook: keep this one, or remove it as a duplicate.
    void Awake() override {
        T* instance = I();
        if (instance == this) {
            engine::DontDestroyOnLoad(entik());
            return;
        }
        engine::Object::Destroy(this);
        std::string holder = instance ? instance->entik()->name() : std::string();
        engine::Log::Error(std::string(FullTypeName()) +
                           " は既に他のEntikにアタッチされているため、コンポーネントを破棄しました. "
                           "アタッチされているEntikは " +
                           holder + " です.");
    }

    // Set-up step for subclasses; their owners call it when the time comes, the base never does.
    virtual void Setup() {}

protected:
    SingletonScenoid() = default;

private:
    static inline engine::Ref<T> _mInstance;
};

}  // namespace ZoLib
