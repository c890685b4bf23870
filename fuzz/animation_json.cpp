// Animation clip and controller files.
#include <string>

#include "FuzzSupport.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Runtime.h"

namespace {

engine::Runtime* runtime = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vorro_fuzz::Quiet();
    // Created once and never deleted, so the inputs of a run all share this one runtime.
    runtime = new engine::Runtime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = vorro_fuzz::Text(data, size);
    // The same text goes through both parsers, whichever kind of file it resembles; a clip that
    // fails to parse is simply not asked for its length.
    auto clip = engine::AnimationClip::Parse(text, "fuzz.anim.json");
    if (clip) clip->length();
    engine::AnimatorController::Parse(text, "fuzz.controller.json");
    return 0;
}
