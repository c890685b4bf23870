/*
 * Turns clip files into curve data and poses entiks with it. LoadAnimationClipFile reads the whole
 * file and passes the text to Parse, which sends each entry of "curves" through ReadCurve and
 * stores the good ones with SetCurve. Problems are logged through AnimationFileReader and the load
 * goes on, so the caller gets a clip, possibly an empty one, and not null. SetCurve stretches the
 * clip's length as curves arrive, which is why Parse looks at the file's own "length" last.
 */
#include "engine/animation/AnimationClip.h"

#include <fstream>
#include <sstream>

#include "engine/animation/AnimationFileReader.h"
#include "engine/animation/ClipBinding.h"
#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// The order must match AnimatedProperty exactly: the index found here is cast to the enum, and the
// enum value indexes this table. "localScale.x" stands at index 6, as LocalScaleX does.
constexpr const char* kPropertyNames[] = {
    "localPosition.x",    "localPosition.y",    "localPosition.z",
    "localEulerAngles.x", "localEulerAngles.y", "localEulerAngles.z",
    "localScale.x",       "localScale.y",       "localScale.z",
    "active",
};

// One curve of a clip file; false (after an error line) when the curve must be left out.
bool ReadCurve(const AnimationFileReader& in, const nlohmann::json& c, const std::string& place,
               AnimationClipCurve& out) {
    if (!c.is_object()) {
        in.Error(place, "a curve must be an object");
        return false;
    }
    in.CheckKeys(c, {"path", "property", "interpolation", "keys"}, place);
    out.path = in.String(c, "path", "", place);

    // Looked up by hand because a missing property is an error here, while in.String would quietly
    // give its fallback.
    auto property = c.find("property");
    if (property == c.end() || !property->is_string()) {
        in.Error(AnimationFileReader::Join(place, "property"), "every curve needs a property name");
        return false;
    }
    auto which = AnimatedPropertyFromName(property->get<std::string>());
    if (!which) {
        in.Error(AnimationFileReader::Join(place, "property"),
                 "unknown property '" + property->get<std::string>() + "'");
        return false;
    }
    out.property = *which;

    auto mode = CurveInterpolation::Linear;
    std::string interpolation = in.String(c, "interpolation", "linear", place);
    if (interpolation == "constant") mode = CurveInterpolation::Constant;
    else if (interpolation != "linear")
        in.Error(AnimationFileReader::Join(place, "interpolation"),
                 "expected \"linear\" or \"constant\", not '" + interpolation + "'; linear is used");
    // Done after the spelling check, so a misspelt interpolation on an active curve is still
    // reported, while a plain "linear" is overridden without a message.
    if (out.property == AnimatedProperty::Active) mode = CurveInterpolation::Constant;

    const nlohmann::json* keys = in.List(c, "keys", place);
    if (!keys) {
        // List has already reported a value of the wrong type; only the absent key passes it
        // silently and needs a line here.
        if (!c.contains("keys")) in.Error(AnimationFileReader::Join(place, "keys"), "a curve needs keys");
        return false;
    }
    if (keys->empty()) {
        in.Error(AnimationFileReader::Join(place, "keys"), "a curve needs at least one key");
        return false;
    }
    std::vector<Keyframe> frames;
    for (size_t i = 0; i < keys->size(); ++i) {
        const auto& k = (*keys)[i];
        std::string keyPlace = AnimationFileReader::Join(place, "keys[" + std::to_string(i) + "]");
        // The size test comes first, so k[1] is not touched on a shorter list, and k[0] below is
        // read only when this holds.
        bool valueOk = k.is_array() && k.size() == 2 && (k[1].is_number() || k[1].is_boolean());
        if (!valueOk || !k[0].is_number()) {
            in.Error(keyPlace, "expected [time, value]; the key is left out");
            continue;
        }
        // Booleans become numbers, so [0.5, true] is stored as the value 1 at 0.5 seconds.
        float value = k[1].is_boolean() ? (k[1].get<bool>() ? 1.0f : 0.0f) : k[1].get<float>();
        frames.push_back({k[0].get<float>(), value});
    }
    // Each dropped key has its own error line already, so a curve that lost all of them goes
    // without another.
    if (frames.empty()) return false;
    out.curve = AnimationCurve(std::move(frames), mode);
    return true;
}

}  // namespace

std::optional<AnimatedProperty> AnimatedPropertyFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(kPropertyNames); ++i)
        if (name == kPropertyNames[i]) return static_cast<AnimatedProperty>(i);
    return std::nullopt;
}

// There is no range check: the argument must be one of the enumerators.
const char* AnimatedPropertyName(AnimatedProperty property) { return kPropertyNames[static_cast<int>(property)]; }

void AnimationClip::SetCurve(std::string path, AnimatedProperty property, AnimationCurve curve) {
    // Curves built in code may arrive as linear, and blending a flag would give values between 0
    // and 1, so the same keys are wrapped in a step curve.
    if (property == AnimatedProperty::Active && curve.interpolation() != CurveInterpolation::Constant)
        curve = AnimationCurve(curve.keys(), CurveInterpolation::Constant);
    // Read before the moves below empty the curve. The length only grows: replacing a curve that
    // ends at 2 s with one that ends at 1 s leaves it at 2.
    length_ = std::max(length_, curve.duration());
    for (auto& existing : curves_)
        if (existing.path == path && existing.property == property) {
            existing.curve = std::move(curve);
            return;
        }
    curves_.push_back({std::move(path), property, std::move(curve)});
}

void AnimationClip::SampleAnimation(Entik* root, float time) const {
    if (!root) return;
    // A one-off binding that does not own the clip: the clip outlives this call.
    std::shared_ptr<const AnimationClip> self(std::shared_ptr<const AnimationClip>(), this);
    ClipBinding(self, root->transform(), "AnimationClip.SampleAnimation").Sample(time);
}

std::shared_ptr<AnimationClip> AnimationClip::Parse(std::string_view text, const std::string& source) {
    auto clip = std::make_shared<AnimationClip>();
    AnimationFileReader in(source);
    auto doc = in.Parse(text);
    if (!doc) return clip;
    if (!doc->is_object()) {
        in.Error("", "a clip file must be an object");
        return clip;
    }
    try {
        in.CheckKeys(*doc, {"length", "loop", "curves"}, "");
        clip->set_loop(in.Bool(*doc, "loop", false, ""));
        if (const auto* curves = in.List(*doc, "curves", ""))
            for (size_t i = 0; i < curves->size(); ++i) {
                AnimationClipCurve curve;
                // A rejected curve is skipped and the loop goes on. Two entries with the same path
                // and property end as one, the later.
                if (ReadCurve(in, (*curves)[i], "curves[" + std::to_string(i) + "]", curve))
                    clip->SetCurve(std::move(curve.path), curve.property, std::move(curve.curve));
            }
        // The stated length wins over the one grown from the keys, in both directions: with a last
        // key at 1.0, a "length" of 1.5 holds the end for half a second and 0.5 cuts the clip
        // short. A value that is not a number falls back to the grown length.
        if (doc->contains("length")) {
            float length = in.Number(*doc, "length", clip->length(), "");
            if (length < 0.0f) in.Error("length", "a length cannot be negative; the last key's time is used");
            else clip->set_length(length);
        }
    } catch (const nlohmann::json::exception& e) {
        // A guard: a value the reader did not expect ends this file, never the program.
        in.Error("", std::string(e.what()) + "; the rest of the file is left out");
    }
    return clip;
}

std::shared_ptr<Asset> LoadAnimationClipFile(const std::string& path, const std::string&) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error(path + ": the file cannot be opened");
        return std::make_shared<AnimationClip>();
    }
    std::stringstream text;
    text << file.rdbuf();
    return AnimationClip::Parse(text.str(), path);
}

}  // namespace engine
