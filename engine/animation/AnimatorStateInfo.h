#pragma once
// Where one layer of an animator stands: which state, and how far through it.
#include <string_view>

namespace engine {

struct AnimatorStateInfo {
    int shortNameHash = 0;   // Animator::StringToHash("Idle")
    int fullPathHash = 0;    // Animator::StringToHash("Base Layer.Idle")
    // Loops played so far plus the fraction of the current one, cycle offset included:
    // 2.25 is a quarter into the third loop.
    float normalizedTime = 0.0f;
    float length = 0.0f;     // seconds of the state's clip (0 without one)
    float speed = 1.0f;      // the state's own speed
    bool loop = false;

    // True for the state's short name ("Idle") or its full path ("Base Layer.Idle").
    bool IsName(std::string_view name) const;
};

}  // namespace engine
