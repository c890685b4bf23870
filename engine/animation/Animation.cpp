/*
 * Plays one clip at a time on an entik. The component joins AnimationSystem while enabled; Play
 * and OnEnable pick a clip through Start, and each Evaluate call moves time_ forward and samples
 * that clip through a binding kept per clip. A null playing_ means stopped, which a clip that does
 * not loop reaches by itself at its end.
 */
#include "engine/animation/Animation.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Matches the full name or the part after the last slash: "A/B/Pop" answers to "A/B/Pop" and
// "Pop", but not to "B/Pop".
bool HasName(const AnimationClip& clip, std::string_view name) {
    std::string_view full = clip.name();
    auto slash = full.rfind('/');
    return full == name || (slash != std::string_view::npos && full.substr(slash + 1) == name);
}

}  // namespace

void Animation::Reflect(Reflector& r) {
    r("clip", clip);
    r("clips", clips);
    r("playAutomatically", playAutomatically);
    r("wrapMode", wrapMode);
}

void Animation::OnEnable() {
    Runtime::Current().Module<AnimationSystem>().Add(this);
    if (playAutomatically && clip) {
        playing_ = nullptr;  // from the start, even if it was playing when disabled
        Start(clip);
    }
}

void Animation::OnDisable() {
    // The module may be absent here, so it is looked up with FindModule and tested.
    if (auto* system = Runtime::Current().FindModule<AnimationSystem>()) system->Remove(this);
}

// The list wins over the default clip when both match, and its null entries are skipped.
std::shared_ptr<AnimationClip> Animation::GetClip(std::string_view name) const {
    for (const auto& c : clips)
        if (c && HasName(*c, name)) return c;
    if (clip && HasName(*clip, name)) return clip;
    return nullptr;
}

bool Animation::Play() {
    if (!clip) {
        Log::Error("Animation.Play: '" + entik()->name() + "' has no default clip");
        return false;
    }
    Start(clip);
    return true;
}

bool Animation::Play(std::string_view name) {
    auto found = GetClip(name);
    if (!found) {
        Log::Error("Animation.Play: '" + entik()->name() + "' has no clip named '" + std::string(name) + "'");
        return false;
    }
    Start(found);
    return true;
}

void Animation::Start(std::shared_ptr<AnimationClip> playing) {
    // Playing the current clip again keeps its time; a restart needs playing_ cleared first, as
    // Stop and OnEnable do.
    if (playing_ == playing) return;
    playing_ = std::move(playing);
    time_ = 0.0f;
}

void Animation::Stop() {
    playing_ = nullptr;
    time_ = 0.0f;
}

void Animation::Stop(std::string_view name) {
    if (IsPlaying(name)) Stop();
}

bool Animation::IsPlaying(std::string_view name) const { return playing_ && HasName(*playing_, name); }

// Default mode reads playing_, so it must not be null; Evaluate checks that first.
bool Animation::Loops() const {
    return wrapMode == WrapMode::Loop || (wrapMode == WrapMode::Default && playing_->loop());
}

void Animation::Evaluate(float deltaTime) {
    if (!playing_) return;
    // Keep the clip alive and the binding reachable even if sampling ends in a Play of another.
    auto playing = playing_;
    time_ += deltaTime;
    float length = playing->length();
    float at = time_;
    bool finished = false;
    if (Loops() && length > 0.0f) {
        // time_ itself is not wrapped: with length 2 and time_ 5 the clip is sampled at 1.
        at = Mathf::Repeat(time_, length);
    } else if (time_ >= length) {
        // The last pose is still sampled before the stop below. A looping clip of zero length also
        // ends here.
        at = length;
        finished = true;
    }
    auto it = bindings_.find(playing.get());
    if (it == bindings_.end())
        it = bindings_.emplace(playing.get(), ClipBinding(playing, transform(), "Animation on '" + entik()->name() + "'")).first;
    // Becomes false if sampling destroys this component, so it is tested before any member is read
    // again.
    Ref<Animation> self(this);
    it->second.Sample(at);
    // Sampling may switch entiks on or off, whose hooks may destroy this or start another clip.
    if (self && finished && playing_ == playing) Stop();
}

}  // namespace engine
