#pragma once
// The game's vibration switch, with one call per feedback pattern. The patterns go to the
// haptic gateway only while the switch is on; before Setup vibration counts as off.
#include <memory>

#include "engine/reactive/ReactiveProperty.h"
#include "game/core/Singleton.h"

namespace ZoLib {

class VibeHelper : public Singleton<VibeHelper> {
public:
    // Creates the switch with `initialValue`. A second call replaces it: listeners of the old
    // one hear nothing more.
    void Setup(bool initialValue);
    static bool GetEnable();
    static void SetEnable(bool flg);
    static void Toggle();
    // The switch, for the settings button; null before Setup.
    const engine::IReadOnlyReactiveProperty<bool>* ObservableEnable() const { return _mEnable.get(); }

    static void Heavy();
    static void Midium();
    static void Light();
    static void Success();
    static void Warning();
    static void Error();
    static void Selection();

private:
    friend class Singleton<VibeHelper>;
    VibeHelper() = default;

    std::unique_ptr<engine::ReactiveProperty<bool>> _mEnable;
};

}  // namespace ZoLib
