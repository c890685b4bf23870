/*
 * Drives the emission colour of the renderer's materials through one tween sequence, which waits,
 * switches the keyword on and then raises the glow. A new Flash kills the sequence before it, so
 * two never write the colour at once.
 */
#include "game/stage/EmissionEffect.h"

#include "engine/tween/ValueTweens.h"

namespace App::Core {

namespace {
const char* kKeyword = "_EMISSION";
const char* kColor = "_EmissionColor";
}  // namespace

void EmissionEffect::KillSequence() {
    if (!_hasSequence) return;
    _mSequence.Kill(false);
    _hasSequence = false;
}

void EmissionEffect::SetEmission(float glow) {
    if (!_mRenderer) return;
    for (auto& m : _mRenderer->materials())
        if (m) m->SetColor(kColor, engine::Color::white() * glow);
}

void EmissionEffect::Flash(float duration, float delay) {
    if (!_mRenderer) return;
    KillSequence();
    _mSequence = engine::Sequence::Create();
    _mSequence.AppendInterval(delay);
    // Runs only after the delay, and sets black straight away so that the rise starts from zero.
    _mSequence.AppendCallback([this] {
        if (!_mRenderer) return;
        for (auto& m : _mRenderer->materials())
            if (m) m->EnableKeyword(kKeyword);
        SetEmission(0.0f);
    });
    _mSequence.Append(engine::DoValue(0.0f, _Intensity, duration, [this](float v) { SetEmission(v); }));
    _mSequence.SetLink(this);
    _hasSequence = true;
}

void EmissionEffect::Cancel() {
    // _hasSequence stays true after the rise has ended, so a glow that is merely holding can still
    // be cancelled.
    if (!_mRenderer || !_hasSequence) return;
    KillSequence();
    auto materials = _mRenderer->materials();
    if (materials.empty() || !materials[0]) return;
    materials[0]->DisableKeyword(kKeyword);
    materials[0]->SetColor(kColor, engine::Color::white() * 0.0f);
}

}  // namespace App::Core
