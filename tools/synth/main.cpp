// vorro-synth: renders the game's sound effects and its music from code, so every sound can be
// remade, tuned and reviewed like any other source file.
//
//   vorro-synth [output folder]      (default: assets/resources/Audio)
//
// Writes Clear, Combine, Bomb, Knife, Fall, Blocked, Click, Miss, Pencil (mono; Pencil loops
// seamlessly) and Bgm (stereo, loops seamlessly) as 48 kHz 16-bit WAV files and prints each
// one's length and peak level.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/WavFile.h"

namespace {

constexpr int kRate = 48000;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// Levels are set by ear-equivalent loudness rather than by peak alone: a pure whistle is much
// louder than a noise burst of the same peak, so it is mastered lower. Nothing exceeds -1 dBFS.
// The music sits below the effects so they stay clear on top of it.
constexpr double kClearPeakDb = -1.5;
constexpr double kCombinePeakDb = -2.0;
constexpr double kBombPeakDb = -1.2;
constexpr double kKnifePeakDb = -2.5;
constexpr double kFallPeakDb = -7.5;
constexpr double kMusicPeakDb = -4.0;
// The sounds of the hand are quiet: they come often and must never cover the game's own.
constexpr double kBlockedPeakDb = -9.0;
constexpr double kClickPeakDb = -10.0;
constexpr double kMissPeakDb = -8.0;
constexpr double kPencilPeakDb = -15.0;

double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
double DbToGain(double db) { return std::pow(10.0, db / 20.0); }
int Frames(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// Deterministic noise, so every run writes the same files.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    uint32_t state_;
};

// Two-pole state-variable filter (Chamberlin), cutoff settable per sample for sweeps.
class StateVariableFilter {
public:
    struct Out {
        double low, band, high;
    };
    Out Process(double in, double cutoffHz, double q) {
        double f = 2.0 * std::sin(kPi * std::min(cutoffHz, kRate / 6.0) / kRate);
        double damping = 1.0 / q;
        double high = in - low_ - damping * band_;
        band_ += f * high;
        low_ += f * band_;
        return {low_, band_, high};
    }

private:
    double low_ = 0.0, band_ = 0.0;
};

// Attack, then exponential decay with time constant `tau`; always starts from zero.
double AttackDecay(double t, double attack, double tau) {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

// Linear attack, decay to `sustain`, hold until `length`, linear release: ends at exactly zero.
double Adsr(double t, double attack, double decay, double sustain, double release, double length) {
    if (t < 0.0 || t >= length + release) return 0.0;
    double level;
    if (t < attack) level = t / attack;
    else if (t < attack + decay) level = 1.0 - (1.0 - sustain) * (t - attack) / decay;
    else level = sustain;
    if (t > length) {
        double held = Adsr(length, attack, decay, sustain, 0.0, length + 1.0);
        return held * (1.0 - (t - length) / release);
    }
    return level;
}

// Short linear fades at both ends, so no clip starts or stops on a step.
void FadeEdges(std::vector<double>& s, double fadeIn, double fadeOut) {
    int in = std::min<int>(Frames(fadeIn), static_cast<int>(s.size()));
    int out = std::min<int>(Frames(fadeOut), static_cast<int>(s.size()));
    for (int i = 0; i < in; ++i) s[i] *= static_cast<double>(i) / in;
    for (int i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<double>(i) / out;
}

double Peak(const std::vector<double>& s) {
    double p = 0.0;
    for (double v : s) p = std::max(p, std::fabs(v));
    return p;
}

void Normalize(std::vector<double>& s, double peakDb) {
    double p = Peak(s);
    if (p <= 0.0) return;
    double g = DbToGain(peakDb) / p;
    for (double& v : s) v *= g;
}

// Band-limited tone from harmonic amplitudes: harmonics above Nyquist are left out.
double Harmonics(double phase, double hz, const std::vector<double>& amps) {
    double sum = 0.0;
    for (size_t h = 0; h < amps.size(); ++h) {
        double n = static_cast<double>(h + 1);
        if (hz * n >= kRate * 0.45) break;
        sum += amps[h] * std::sin(phase * n);
    }
    return sum;
}

// ---------------------------------------------------------------------------------------------
// Effects

// A short rising fanfare: a quick G-C-E-G run landing on a held C major chord, brass-like
// (bright at the attack, mellowing as it sustains) with a little vibrato on the last chord.
std::vector<double> MakeClear() {
    std::vector<double> out(Frames(1.35), 0.0);
    struct Note {
        double midi, start, length, gain;
    };
    const std::vector<Note> notes = {
        {67, 0.00, 0.09, 0.55}, {72, 0.10, 0.09, 0.60}, {76, 0.20, 0.09, 0.65},
        {79, 0.30, 0.10, 0.70}, {84, 0.42, 0.62, 0.80}, {76, 0.42, 0.62, 0.45}, {79, 0.42, 0.62, 0.45},
    };
    for (const auto& n : notes) {
        double hz = MidiToHz(n.midi);
        double phase = 0.0;
        int begin = Frames(n.start);
        int end = std::min<int>(out.size(), begin + Frames(n.length + 0.25));
        for (int i = begin; i < end; ++i) {
            double t = (i - begin) / static_cast<double>(kRate);
            double vibrato = n.length > 0.3 ? 1.0 + 0.006 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.25) : 1.0;
            phase += kTwoPi * hz * vibrato / kRate;
            // Brightness falls from a brassy attack to a rounder sustain.
            double bright = 0.35 + 0.65 * std::exp(-t / 0.08);
            std::vector<double> amps = {1.0, 0.55 * bright + 0.2, 0.45 * bright, 0.3 * bright, 0.2 * bright,
                                        0.12 * bright, 0.08 * bright};
            double env = Adsr(t, 0.008, 0.06, 0.75, 0.22, n.length);
            out[i] += n.gain * env * Harmonics(phase, hz, amps);
        }
    }
    FadeEdges(out, 0.001, 0.01);
    Normalize(out, kClearPeakDb);
    return out;
}

// A bright two-note chime (A5 then E6): FM bells whose brightness rings off faster than the tone.
std::vector<double> MakeCombine() {
    std::vector<double> out(Frames(1.0), 0.0);
    struct Strike {
        double hz, start, gain;
    };
    const Strike strikes[] = {{MidiToHz(81), 0.0, 0.8}, {MidiToHz(88), 0.07, 1.0}};
    for (const auto& s : strikes) {
        int begin = Frames(s.start);
        for (int i = begin; i < static_cast<int>(out.size()); ++i) {
            double t = (i - begin) / static_cast<double>(kRate);
            double index = 2.2 * std::exp(-t / 0.12);
            double mod = std::sin(kTwoPi * s.hz * 3.5 * t);
            double bell = std::sin(kTwoPi * s.hz * t + index * mod);
            double shimmer = 0.25 * std::sin(kTwoPi * s.hz * 2.0 * 1.003 * t) * std::exp(-t / 0.15);
            out[i] += s.gain * AttackDecay(t, 0.002, 0.28) * (bell + shimmer);
        }
    }
    FadeEdges(out, 0.001, 0.05);
    Normalize(out, kCombinePeakDb);
    return out;
}

// A noise burst: a deep thump that drops in pitch under noise whose low-pass closes from bright
// crackle to a dull rumble.
std::vector<double> MakeBomb() {
    std::vector<double> out(Frames(1.1), 0.0);
    Noise noise(0xB0B0u);
    StateVariableFilter filter;
    double thumpPhase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double cutoff = 150.0 + 5000.0 * std::exp(-t / 0.09);
        double burst = filter.Process(noise.Next(), cutoff, 0.9).low * AttackDecay(t, 0.003, 0.22);
        double thumpHz = 38.0 + 70.0 * std::exp(-t / 0.06);
        thumpPhase += kTwoPi * thumpHz / kRate;
        double thump = std::sin(thumpPhase) * AttackDecay(t, 0.002, 0.16);
        out[i] = 1.2 * burst + 0.9 * thump;
    }
    FadeEdges(out, 0.001, 0.15);
    Normalize(out, kBombPeakDb);
    return out;
}

// A metallic slice: a fast airy swish rising through the highs, then a thin inharmonic ring of
// steel with a slow beat between close partials.
std::vector<double> MakeKnife() {
    std::vector<double> out(Frames(0.6), 0.0);
    Noise noise(0x5EEDu);
    StateVariableFilter swishFilter;
    const double partials[][3] = {
        // hz, gain, decay
        {2490.0, 0.50, 0.16}, {2503.0, 0.35, 0.18}, {3731.0, 0.40, 0.12},
        {5187.0, 0.28, 0.09}, {6842.0, 0.16, 0.07},
    };
    const double ringStart = 0.045;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double sweep = 1800.0 + 6500.0 * std::min(1.0, t / 0.07);
        double swishEnv = t < 0.012 ? t / 0.012 : std::exp(-(t - 0.012) / 0.03);
        double swish = swishFilter.Process(noise.Next(), sweep, 2.5).band * swishEnv;
        double ring = 0.0;
        double tr = t - ringStart;
        if (tr > 0.0)
            for (const auto& p : partials) ring += p[1] * std::sin(kTwoPi * p[0] * tr) * AttackDecay(tr, 0.0015, p[2]);
        out[i] = 0.9 * swish + ring;
    }
    FadeEdges(out, 0.001, 0.04);
    Normalize(out, kKnifePeakDb);
    return out;
}

// A falling whistle: a pure tone gliding from high to low with a slight flutter, fading as it
// drops away.
std::vector<double> MakeFall() {
    const double length = 1.0;
    std::vector<double> out(Frames(length), 0.0);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double glide = 1500.0 * std::pow(330.0 / 1500.0, t / length);  // even pitch fall
        double flutter = 1.0 + 0.012 * std::sin(kTwoPi * 7.0 * t);
        double hz = glide * flutter;
        phase += kTwoPi * hz / kRate;
        double tone = std::sin(phase) + 0.12 * std::sin(2.0 * phase);
        double env = std::min(1.0, t / 0.03) * (1.0 - 0.55 * t / length) * std::min(1.0, (length - t) / 0.12);
        out[i] = tone * env;
    }
    FadeEdges(out, 0.001, 0.005);
    Normalize(out, kFallPeakDb);
    return out;
}

// A soft "no": a short, low wooden knock that drops a little in pitch, over a muffled thud.
std::vector<double> MakeBlocked() {
    std::vector<double> out(Frames(0.16), 0.0);
    Noise noise(0xB10Cu);
    StateVariableFilter filter;
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double hz = 220.0 + 60.0 * std::exp(-t / 0.02);
        phase += kTwoPi * hz / kRate;
        double knock = (std::sin(phase) + 0.3 * std::sin(2.0 * phase)) * AttackDecay(t, 0.002, 0.035);
        double thud = filter.Process(noise.Next(), 700.0, 0.8).low * AttackDecay(t, 0.001, 0.015);
        out[i] = knock + 0.6 * thud;
    }
    FadeEdges(out, 0.001, 0.02);
    Normalize(out, kBlockedPeakDb);
    return out;
}

// A button: a tiny bright tick, a short high partial over a soft body, like a light switch.
std::vector<double> MakeClick() {
    std::vector<double> out(Frames(0.05), 0.0);
    Noise noise(0xC11Cu);
    StateVariableFilter filter;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double tick = filter.Process(noise.Next(), 4500.0, 1.5).band * AttackDecay(t, 0.0005, 0.004);
        double body = std::sin(kTwoPi * 1650.0 * t) * AttackDecay(t, 0.0008, 0.008);
        out[i] = tick + 0.7 * body;
    }
    FadeEdges(out, 0.0005, 0.01);
    Normalize(out, kClickPeakDb);
    return out;
}

// A lost try: two soft mallet notes stepping down (E5 to B4), rounder and shorter than the clear.
std::vector<double> MakeMiss() {
    std::vector<double> out(Frames(0.55), 0.0);
    struct Note {
        double midi, start, gain;
    };
    const Note notes[] = {{76, 0.0, 0.8}, {71, 0.13, 1.0}};
    for (const auto& n : notes) {
        double hz = MidiToHz(n.midi);
        int begin = Frames(n.start);
        for (int i = begin; i < static_cast<int>(out.size()); ++i) {
            double t = (i - begin) / static_cast<double>(kRate);
            double v = std::sin(kTwoPi * hz * t) + 0.2 * std::sin(kTwoPi * hz * 2.0 * t) * std::exp(-t / 0.05);
            out[i] += n.gain * AttackDecay(t, 0.004, 0.12) * v;
        }
    }
    FadeEdges(out, 0.001, 0.08);
    Normalize(out, kMissPeakDb);
    return out;
}

// Graphite on paper: band-limited noise whose grain comes and goes with the strokes of a hand
// (a few a second, uneven). The loop's last 0.1 s are blended into its first, so it repeats
// without a seam for as long as a line is drawn.
std::vector<double> MakePencil() {
    const double length = 1.2, blend = 0.1;
    std::vector<double> raw(Frames(length + blend), 0.0);
    Noise noise(0x9E7Cu), grain(0x51DEu);
    StateVariableFilter body, hiss;
    double level = 0.5, target = 0.5;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (i % static_cast<size_t>(Frames(0.07)) == 0) target = 0.35 + 0.65 * std::fabs(grain.Next());
        level += (target - level) * 0.0008;
        double n = noise.Next();
        double scratch = body.Process(n, 2600.0, 1.2).band + 0.5 * hiss.Process(n, 7000.0, 0.9).high;
        raw[i] = level * scratch;
    }
    std::vector<double> out(Frames(length));
    int fade = Frames(blend);
    for (size_t i = 0; i < out.size(); ++i) out[i] = raw[i];
    for (int i = 0; i < fade; ++i) {
        double w = static_cast<double>(i) / fade;  // the tail fades out as the head fades in
        out[i] = raw[i] * w + raw[out.size() + i] * (1.0 - w);
    }
    Normalize(out, kPencilPeakDb);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Music: 16 s, 120 beats a minute, eight bars of C G Am F / C G F G. The last bar leads back into
// the first, and the loop is cut from the middle of three played-through passes, so note tails
// and echoes that cross the seam are already in the first bar: it loops without a click.

constexpr double kBeat = 0.5;
constexpr int kBars = 8;
constexpr double kLoopSeconds = kBars * 4 * kBeat;

struct Stereo {
    std::vector<double> left, right;
    explicit Stereo(size_t n) : left(n, 0.0), right(n, 0.0) {}
    void Add(size_t i, double v, double pan) {  // pan -1..1, equal power
        if (i >= left.size()) return;
        double a = (pan + 1.0) * kPi / 4.0;
        left[i] += v * std::cos(a);
        right[i] += v * std::sin(a);
    }
};

struct Chord {
    int bass;
    int tones[3];
};
const Chord kChords[kBars] = {
    {48, {60, 64, 67}}, {43, {59, 62, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}},
    {48, {60, 64, 67}}, {43, {59, 62, 67}}, {41, {60, 65, 69}}, {43, {59, 62, 65}},
};

struct MelodyNote {
    int bar;
    double beat, length;
    int midi;
};
const MelodyNote kMelody[] = {
    {0, 0, 1, 72}, {0, 1, 1, 76}, {0, 2, 1.5, 79}, {0, 3.5, 0.5, 76},
    {1, 0, 1, 74}, {1, 1, 1, 71}, {1, 2, 2, 74},
    {2, 0, 1, 76}, {2, 1, 0.5, 72}, {2, 1.5, 0.5, 74}, {2, 2, 1, 76}, {2, 3, 1, 79},
    {3, 0, 1.5, 77}, {3, 1.5, 0.5, 76}, {3, 2, 2, 74},
    {4, 0, 1, 72}, {4, 1, 1, 76}, {4, 2, 1, 79}, {4, 3, 1, 84},
    {5, 0, 1.5, 83}, {5, 1.5, 0.5, 79}, {5, 2, 2, 74},
    {6, 0, 1, 81}, {6, 1, 1, 77}, {6, 2, 1, 76}, {6, 3, 1, 74},
    {7, 0, 1, 71}, {7, 1, 1, 74}, {7, 2, 2, 67},
};

// A soft mallet: a sine with a quickly fading bright partial at four times the pitch.
void Mallet(Stereo& mix, double start, int midi, double gain, double pan) {
    double hz = MidiToHz(midi);
    int begin = Frames(start);
    int n = Frames(0.9);
    for (int k = 0; k < n; ++k) {
        double t = k / static_cast<double>(kRate);
        double v = std::sin(kTwoPi * hz * t) + 0.35 * std::sin(kTwoPi * hz * 4.0 * t) * std::exp(-t / 0.025);
        double env = AttackDecay(t, 0.003, 0.22) * std::min(1.0, (0.9 - t) / 0.1);
        mix.Add(begin + k, gain * env * v, pan);
    }
}

// A round bass: fundamental and a little second harmonic, plucked.
void Bass(Stereo& mix, double start, double length, int midi, double gain) {
    double hz = MidiToHz(midi);
    int begin = Frames(start);
    int n = Frames(length + 0.08);
    for (int k = 0; k < n; ++k) {
        double t = k / static_cast<double>(kRate);
        double v = std::sin(kTwoPi * hz * t) + 0.25 * std::sin(kTwoPi * hz * 2.0 * t);
        double env = Adsr(t, 0.006, 0.25, 0.55, 0.08, length);
        mix.Add(begin + k, gain * env * v, 0.0);
    }
}

// The tune: a flute-like tone (few harmonics) with a late, gentle vibrato.
void Lead(Stereo& mix, double start, double length, int midi, double gain) {
    double hz = MidiToHz(midi);
    int begin = Frames(start);
    int n = Frames(length + 0.12);
    double phase = 0.0;
    for (int k = 0; k < n; ++k) {
        double t = k / static_cast<double>(kRate);
        double vib = 1.0 + 0.004 * std::sin(kTwoPi * 5.0 * t) * std::clamp((t - 0.15) / 0.2, 0.0, 1.0);
        phase += kTwoPi * hz * vib / kRate;
        double v = std::sin(phase) + 0.28 * std::sin(2.0 * phase) + 0.08 * std::sin(3.0 * phase);
        double env = Adsr(t, 0.015, 0.12, 0.7, 0.12, length * 0.92);
        mix.Add(begin + k, gain * env * v, 0.1);
    }
}

void Kick(Stereo& mix, double start, double gain) {
    int begin = Frames(start);
    int n = Frames(0.25);
    double phase = 0.0;
    for (int k = 0; k < n; ++k) {
        double t = k / static_cast<double>(kRate);
        phase += kTwoPi * (48.0 + 80.0 * std::exp(-t / 0.03)) / kRate;
        double env = AttackDecay(t, 0.002, 0.07) * std::min(1.0, (0.25 - t) / 0.05);
        mix.Add(begin + k, gain * env * std::sin(phase), 0.0);
    }
}

void Shaker(Stereo& mix, double start, double gain, Noise& noise) {
    int begin = Frames(start);
    int n = Frames(0.09);
    StateVariableFilter filter;
    for (int k = 0; k < n; ++k) {
        double t = k / static_cast<double>(kRate);
        double v = filter.Process(noise.Next(), 7000.0, 0.8).high;
        double env = AttackDecay(t, 0.004, 0.018) * std::min(1.0, (0.09 - t) / 0.02);
        mix.Add(begin + k, gain * env * v, 0.35);
    }
}

// A ping-pong echo of the melodic parts (a dotted eighth apart), fed back softly.
void PingPong(Stereo& mix, double delaySeconds, double feedback, double wet) {
    size_t d = static_cast<size_t>(Frames(delaySeconds));
    std::vector<double> l(mix.left.size(), 0.0), r(mix.right.size(), 0.0);
    for (size_t i = d; i < l.size(); ++i) {
        l[i] = mix.right[i - d] * wet + r[i - d] * feedback;
        r[i] = mix.left[i - d] * wet + l[i - d] * feedback;
    }
    for (size_t i = 0; i < l.size(); ++i) {
        mix.left[i] += l[i];
        mix.right[i] += r[i];
    }
}

Stereo MakeBgm() {
    const int passes = 3;
    Stereo melodic(Frames(kLoopSeconds * passes));
    Stereo rhythm(Frames(kLoopSeconds * passes));
    Noise noise(0xC0FFEEu);
    for (int pass = 0; pass < passes; ++pass) {
        double passStart = pass * kLoopSeconds;
        for (int bar = 0; bar < kBars; ++bar) {
            double barStart = passStart + bar * 4 * kBeat;
            const Chord& c = kChords[bar];
            // Mallet arpeggio in eighths over the chord, its top note an octave up.
            const int pattern[8] = {0, 1, 2, 1, 3, 2, 1, 2};
            for (int e = 0; e < 8; ++e) {
                int idx = pattern[e];
                int midi = idx == 3 ? c.tones[0] + 12 : c.tones[idx];
                Mallet(melodic, barStart + e * kBeat / 2, midi, e % 2 ? 0.16 : 0.2, e % 2 ? 0.35 : -0.35);
            }
            Bass(rhythm, barStart, 1.5 * kBeat, c.bass, 0.42);
            Bass(rhythm, barStart + 2 * kBeat, 1.5 * kBeat, c.bass + (bar % 2 ? 7 : 12), 0.34);
            Kick(rhythm, barStart, 0.35);
            Kick(rhythm, barStart + 2 * kBeat, 0.28);
            for (int e = 0; e < 8; ++e) Shaker(rhythm, barStart + e * kBeat / 2, e % 2 ? 0.10 : 0.05, noise);
        }
        for (const auto& m : kMelody)
            Lead(melodic, passStart + (m.bar * 4 + m.beat) * kBeat, m.length * kBeat, m.midi, 0.3);
    }
    PingPong(melodic, 0.75 * kBeat, 0.3, 0.22);
    // Keep the middle pass: everything that rings across the seam is in it from both sides.
    Stereo loop(Frames(kLoopSeconds));
    size_t offset = static_cast<size_t>(Frames(kLoopSeconds));
    for (size_t i = 0; i < loop.left.size(); ++i) {
        loop.left[i] = melodic.left[offset + i] + rhythm.left[offset + i];
        loop.right[i] = melodic.right[offset + i] + rhythm.right[offset + i];
    }
    double p = std::max(Peak(loop.left), Peak(loop.right));
    double g = DbToGain(kMusicPeakDb) / p;
    for (size_t i = 0; i < loop.left.size(); ++i) {
        loop.left[i] *= g;
        loop.right[i] *= g;
    }
    return loop;
}

// ---------------------------------------------------------------------------------------------

std::vector<float> ToFloat(const std::vector<double>& s) { return std::vector<float>(s.begin(), s.end()); }

bool Write(const std::filesystem::path& folder, const std::string& name, const std::vector<float>& samples,
           int channels) {
    auto path = folder / (name + ".wav");
    if (!engine::WriteWavFile(path.string(), samples, channels, kRate)) {
        std::fprintf(stderr, "vorro-synth: cannot write %s\n", path.string().c_str());
        return false;
    }
    float peak = 0.0f;
    for (float v : samples) peak = std::max(peak, std::fabs(v));
    double seconds = static_cast<double>(samples.size()) / channels / kRate;
    std::printf("%-8s %6.3f s  %d ch  peak %.3f (%.2f dBFS)\n", name.c_str(), seconds, channels, peak,
                20.0 * std::log10(std::max(peak, 1e-9f)));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path folder = argc > 1 ? argv[1] : std::string(VORRO_ASSET_DIR) + "/resources/Audio";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    bool ok = true;
    ok &= Write(folder, "Clear", ToFloat(MakeClear()), 1);
    ok &= Write(folder, "Combine", ToFloat(MakeCombine()), 1);
    ok &= Write(folder, "Bomb", ToFloat(MakeBomb()), 1);
    ok &= Write(folder, "Knife", ToFloat(MakeKnife()), 1);
    ok &= Write(folder, "Fall", ToFloat(MakeFall()), 1);
    ok &= Write(folder, "Blocked", ToFloat(MakeBlocked()), 1);
    ok &= Write(folder, "Click", ToFloat(MakeClick()), 1);
    ok &= Write(folder, "Miss", ToFloat(MakeMiss()), 1);
    ok &= Write(folder, "Pencil", ToFloat(MakePencil()), 1);
    Stereo bgm = MakeBgm();
    std::vector<float> interleaved(bgm.left.size() * 2);
    for (size_t i = 0; i < bgm.left.size(); ++i) {
        interleaved[2 * i] = static_cast<float>(bgm.left[i]);
        interleaved[2 * i + 1] = static_cast<float>(bgm.right[i]);
    }
    ok &= Write(folder, "Bgm", interleaved, 2);
    return ok ? 0 : 1;
}
