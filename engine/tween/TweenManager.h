#pragma once
// Plays the tweens of the current runtime: each frame, in the tween step (after routines
// resume), every playing tween advances by its frame time.
#include <memory>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Object;

class TweenManager : public EngineModule {
public:
    // The manager of the current runtime.
    static TweenManager& Get();

    // Starts playing a new tween; it first advances on the next frame.
    void Add(std::shared_ptr<detail::TweenCore> tween);

    // Kills every playing tween (optionally completing each first); returns how many.
    int KillAll(bool complete = false);
    // Kills the playing tweens that write to or are linked to `object`.
    int Kill(const Object* object, bool complete = false);
    // Tweens playing on their own (not counting the members of sequences).
    size_t playingCount() const;

    void OnAfterUpdate() override;

private:
    void Prune();

    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
};

}  // namespace engine
