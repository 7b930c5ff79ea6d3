#include "kit/sound/SoundRecipes.h"

#include "engine/audio/AudioSamples.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace kit::sound::recipe {
namespace {

constexpr float kRate = static_cast<float>(engine::AudioSamples::kSampleRate);
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

std::size_t Frames(float seconds) {
    return static_cast<std::size_t>(seconds * kRate);
}

// A small deterministic noise source: every run makes the same sounds.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

// White noise through a one-pole low-pass at `hertz`, run twice round the buffer so that its
// end flows into its start: a loop without a seam.
std::vector<float> LoopedNoise(std::size_t frames, float hertz, std::uint32_t seed) {
    Noise noise(seed);
    std::vector<float> white(frames);
    for (float& s : white) {
        s = noise.Next();
    }
    const float a = 1.0f - std::exp(-kTau * hertz / kRate);
    std::vector<float> out(frames);
    float y = 0.0f;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < frames; ++i) {
            y += a * (white[i] - y);
            out[i] = y;
        }
    }
    return out;
}

// Scales the sound so that its loudest sample sits at `peak`.
std::vector<float> Normalised(std::vector<float> mono, float peak) {
    float loudest = 0.0f;
    for (float s : mono) {
        loudest = std::max(loudest, std::fabs(s));
    }
    const float gain = loudest > 0.0f ? peak / loudest : 0.0f;
    for (float& s : mono) {
        s *= gain;
    }
    return mono;
}

// A frequency nudged to a whole number of cycles in `seconds`, so the loop closes on itself.
float Cycles(float hertz, float seconds) {
    return std::max(1.0f, std::round(hertz * seconds)) / seconds;
}

// The phase of `hertz` at sample `i`, in turns (0..1), exact however long the sound: a loop of
// whole cycles then meets its start on the same value.
float Turns(float hertz, std::size_t i) {
    const double cycles =
        static_cast<double>(hertz) * static_cast<double>(i) / static_cast<double>(kRate);
    return static_cast<float>(cycles - std::floor(cycles));
}

// A struck note: a few partials with an exponential decay and a 5 ms attack (no click).
void AddNote(std::vector<float>& out, float start, float hertz, float seconds, float level,
             float brightness) {
    const std::size_t from = Frames(start);
    const std::size_t count = std::min(Frames(seconds), out.size() - std::min(out.size(), from));
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float envelope = std::min(1.0f, t / 0.005f) * std::exp(-t * 4.0f / seconds);
        float s = std::sin(kTau * hertz * t);
        s += brightness * 0.5f * std::sin(kTau * 2.0f * hertz * t);
        s += brightness * 0.25f * std::sin(kTau * 3.0f * hertz * t);
        out[from + i] += level * envelope * s;
    }
}

} // namespace

std::vector<float> Crash() {
    const std::size_t frames = Frames(0.8f);
    const std::vector<float> crunch = LoopedNoise(frames, 3000.0f, 29u);
    std::vector<float> mono(frames);
    float phase = 0.0f;
    for (std::size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float attack = std::min(1.0f, t / 0.002f);
        // The thump falls from 90 to 45 Hz as the body gives.
        phase += kTau * (45.0f + 45.0f * std::exp(-t * 12.0f)) / kRate;
        float s = 1.2f * std::sin(phase) * std::exp(-t * 9.0f);
        s += 2.5f * crunch[i] * std::exp(-t * 14.0f);
        s += 0.25f * std::sin(kTau * 1370.0f * t) * std::exp(-t * 6.0f);
        s += 0.18f * std::sin(kTau * 2190.0f * t) * std::exp(-t * 7.0f);
        mono[i] = attack * s;
    }
    return Normalised(std::move(mono), 0.9f);
}

std::vector<float> Alarm() {
    constexpr float kSeconds = 2.0f;
    const std::size_t frames = Frames(kSeconds);
    std::vector<float> mono(frames);
    float phase = 0.0f;
    for (std::size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Two sweeps up a second, each from 650 to 1300 Hz; the phase keeps running, and the
        // loop's last sample meets its first at the bottom of a sweep.
        const float sweep = std::fmod(t, 0.5f) / 0.5f;
        phase = std::fmod(phase + kTau * (650.0f + 650.0f * sweep) / kRate, kTau);
        // A soft square: the harsh, carrying tone of a siren without aliasing.
        mono[i] = std::tanh(3.0f * std::sin(phase));
    }
    // Sweep edges jump in pitch, not in level; a short fade at the seam hides the phase step.
    const std::size_t fade = Frames(0.004f);
    for (std::size_t i = 0; i < fade; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(fade);
        mono[i] *= g;
        mono[frames - 1 - i] *= g;
    }
    return Normalised(std::move(mono), 0.6f);
}

std::vector<float> Finish() {
    std::vector<float> mono(Frames(2.0f), 0.0f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int n = 0; n < 4; ++n) {
        AddNote(mono, 0.12f * static_cast<float>(n), notes[n], n == 3 ? 1.6f : 0.5f, 1.0f, 0.6f);
    }
    AddNote(mono, 0.36f, 1318.5f, 1.4f, 0.4f, 0.2f);
    return Normalised(std::move(mono), 0.8f);
}

std::vector<float> Failure() {
    std::vector<float> mono(Frames(2.0f), 0.0f);
    const float notes[] = {392.0f, 349.23f, 311.13f, 261.63f};
    for (int n = 0; n < 4; ++n) {
        AddNote(mono, 0.22f * static_cast<float>(n), notes[n], n == 3 ? 1.3f : 0.45f, 1.0f, 0.15f);
    }
    return Normalised(std::move(mono), 0.75f);
}

std::vector<float> Coin() {
    std::vector<float> mono(Frames(0.5f), 0.0f);
    AddNote(mono, 0.0f, 987.77f, 0.12f, 0.8f, 0.3f);
    AddNote(mono, 0.08f, 1318.5f, 0.42f, 1.0f, 0.3f);
    return Normalised(std::move(mono), 0.7f);
}

std::vector<float> Refusal() {
    std::vector<float> mono(Frames(0.4f), 0.0f);
    AddNote(mono, 0.0f, 155.56f, 0.15f, 1.0f, 1.0f);
    AddNote(mono, 0.18f, 146.83f, 0.2f, 1.0f, 1.0f);
    return Normalised(std::move(mono), 0.6f);
}

std::vector<float> TownAmbience() {
    constexpr float kSeconds = 8.0f;
    const std::size_t frames = Frames(kSeconds);
    std::vector<float> mono = LoopedNoise(frames, 220.0f, 37u);
    const float swell = Cycles(0.25f, kSeconds);
    for (std::size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / kRate;
        mono[i] *= 2.0f * (0.7f + 0.3f * std::sin(kTau * swell * t));
    }
    // Birds, far off: short falling chirps at a few moments of the loop, all well inside it.
    Noise when(41u);
    for (int bird = 0; bird < 9; ++bird) {
        const float start = 0.3f + 7.0f * (0.5f + 0.5f * when.Next());
        const float pitch = 3200.0f + 900.0f * when.Next();
        for (int chirp = 0; chirp < 3; ++chirp) {
            const std::size_t from = Frames(start + 0.11f * static_cast<float>(chirp));
            const std::size_t count = std::min(Frames(0.07f), frames - std::min(frames, from));
            float phase = 0.0f;
            for (std::size_t i = 0; i < count; ++i) {
                const float u = static_cast<float>(i) / static_cast<float>(count);
                phase += kTau * pitch * (1.25f - 0.4f * u) / kRate;
                mono[from + i] += 0.06f * std::sin(kTau * 0.5f * u) * std::sin(phase);
            }
        }
    }
    return Normalised(std::move(mono), 0.5f);
}

std::vector<float> Purr() {
    constexpr float kSeconds = 4.0f;
    const std::size_t frames = Frames(kSeconds);
    // The rattle's colour: noise between about 60 and 400 Hz (two low-passes apart).
    const std::vector<float> low = LoopedNoise(frames, 60.0f, 47u);
    const std::vector<float> high = LoopedNoise(frames, 400.0f, 43u);
    // Two breaths in the loop, each breath a whole number of rattle pulses.
    const float breathing = Cycles(0.5f, kSeconds);
    const float pulses = Cycles(26.0f, kSeconds);
    std::vector<float> mono(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const float b = Turns(breathing, i);
        // Out-breath (the first 60 %) is fuller than the in-breath; a short hush between.
        const float level = b < 0.6f ? std::sin(engine::Mathf::Pi * b / 0.6f)
                                     : 0.6f * std::sin(engine::Mathf::Pi * (b - 0.6f) / 0.4f);
        // Each pulse is a sharp rise and a slower fall: the larynx opening and closing.
        const float p = Turns(pulses, i);
        const float pulse = std::exp(-6.0f * p) * std::min(1.0f, p * 40.0f);
        mono[i] = level * (pulse * (high[i] - low[i]) + 0.02f * std::sin(kTau * p));
    }
    return Normalised(std::move(mono), 0.6f);
}

std::vector<float> Meow() {
    const std::size_t frames = Frames(0.85f);
    std::vector<float> mono(frames);
    Noise air(53u);
    float phase = 0.0f;
    // Resonances of the mouth: a bright "i" opening into "a" and closing to "u".
    struct Resonance {
        float from, middle, to, level;
    };
    const Resonance resonances[] = {{400.0f, 900.0f, 450.0f, 1.0f},
                                    {2300.0f, 1500.0f, 900.0f, 0.6f},
                                    {3200.0f, 2700.0f, 2400.0f, 0.25f}};
    for (std::size_t i = 0; i < frames; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(frames);
        // The pitch rises from 560 to 780 Hz and falls to 480 Hz.
        const float pitch =
            u < 0.35f ? 560.0f + 220.0f * (u / 0.35f) : 780.0f - 300.0f * ((u - 0.35f) / 0.65f);
        const float vibrato = 1.0f + 0.012f * std::sin(kTau * 6.0f * static_cast<float>(i) / kRate);
        phase += kTau * pitch * vibrato / kRate;
        const float envelope = std::min(1.0f, u / 0.06f) * std::pow(1.0f - u, 0.7f);
        float s = 0.0f;
        for (int h = 1; h <= 12; ++h) {
            const float hertz = pitch * static_cast<float>(h);
            float gain = 0.0f;
            for (const Resonance& r : resonances) {
                const float centre = u < 0.4f ? r.from + (r.middle - r.from) * (u / 0.4f)
                                              : r.middle + (r.to - r.middle) * ((u - 0.4f) / 0.6f);
                const float width = 0.25f * centre;
                gain += r.level *
                        std::exp(-0.5f * (hertz - centre) * (hertz - centre) / (width * width));
            }
            s += gain * std::sin(static_cast<float>(h) * phase) / std::sqrt(static_cast<float>(h));
        }
        mono[i] = envelope * (s + 0.05f * air.Next());
    }
    return Normalised(std::move(mono), 0.7f);
}

std::vector<float> Click() {
    const std::size_t frames = Frames(0.05f);
    std::vector<float> mono(frames);
    Noise tick(59u);
    for (std::size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // A damped knock at 1.9 kHz with a breath of noise at its start.
        const float attack = std::min(1.0f, t / 0.0005f);
        mono[i] = attack * (std::sin(kTau * 1900.0f * t) * std::exp(-t * 160.0f) +
                            0.4f * std::sin(kTau * 3700.0f * t) * std::exp(-t * 260.0f) +
                            0.3f * tick.Next() * std::exp(-t * 900.0f));
    }
    return Normalised(std::move(mono), 0.5f);
}

float EngineLayerRpm(float rpm) {
    // A four-stroke turns its crank twice per cycle: 120 rpm is one cycle a second.
    return std::max(1.0f, std::round(std::max(rpm, 120.0f) / 120.0f)) * 120.0f;
}

std::vector<float> EngineAt(const EngineLayout& layout, float rpm) {
    constexpr float kSeconds = 1.0f;
    const std::size_t frames = Frames(kSeconds);
    const int cylinders = std::clamp(layout.cylinders, 1, 16);
    const float rasp = std::clamp(layout.rasp, 0.0f, 1.0f);
    const float uneven = std::clamp(layout.unevenness, 0.0f, 1.0f);
    const float chorus = std::clamp(layout.chorus, 0.0f, 1.0f);
    // Whole cycles a second, so every order of it below closes the loop too.
    const float cycle = EngineLayerRpm(rpm) / 120.0f;
    const float firing = cycle * static_cast<float>(cylinders);
    const std::vector<float> grit =
        LoopedNoise(frames, 2500.0f, 7u + static_cast<std::uint32_t>(cylinders));
    std::vector<float> mono(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        float s = 0.0f;
        // Harmonics of the firing frequency, falling off more slowly for a raspy engine; none
        // above 9 kHz, which the resampler would fold back when the layer is pitched up.
        for (int h = 1; h <= 8; ++h) {
            const float order = static_cast<float>(h);
            if (firing * order > 9000.0f) {
                break;
            }
            const float weight = std::pow(order, -(1.6f - rasp));
            s += weight * std::sin(kTau * Turns(firing * order, i) + 0.7f * order);
            // The other bank, 2 Hz apart (whole cycles a second, so the loop still closes).
            s += chorus * 0.5f * weight *
                 std::sin(kTau * Turns(firing * order + 2.0f, i) + 1.9f * order);
        }
        // Uneven firing shows as orders of the cycle between the firing ones: the burble.
        s += uneven * 0.6f * std::sin(kTau * Turns(cycle, i));
        s += uneven * 0.4f * std::sin(kTau * Turns(3.0f * cycle, i) + 1.3f);
        // Combustion noise, in pulses with each firing.
        const float pulse = 0.5f + 0.5f * std::cos(kTau * Turns(firing, i));
        s += (0.25f + 0.35f * rasp) * pulse * pulse * grit[i] * 4.0f;
        mono[i] = s;
    }
    return Normalised(std::move(mono), 0.8f);
}

std::vector<float> EngineLoad(const EngineLayout& layout) {
    constexpr float kSeconds = 1.0f;
    const std::size_t frames = Frames(kSeconds);
    const float cycle = EngineLayerRpm(kEngineLoadRpm) / 120.0f;
    const float firing = cycle * static_cast<float>(std::clamp(layout.cylinders, 1, 16));
    const std::vector<float> roar = LoopedNoise(frames, 700.0f, 31u);
    std::vector<float> mono(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const float pulse = 0.35f + 0.65f * (0.5f + 0.5f * std::sin(kTau * Turns(firing, i)));
        // The undertone is the cycle's own order: half the firing rate would leave an odd
        // engine half a period short at the seam.
        mono[i] = roar[i] * pulse + 0.15f * std::sin(kTau * Turns(cycle, i));
    }
    return Normalised(std::move(mono), 0.7f);
}

std::vector<float> TyreScreech() {
    constexpr float kSeconds = 1.0f;
    const std::size_t frames = Frames(kSeconds);
    const std::vector<float> hiss = LoopedNoise(frames, 4000.0f, 11u);
    const float wobble = Cycles(5.0f, kSeconds);
    const float squeal[] = {Cycles(1150.0f, kSeconds), Cycles(1730.0f, kSeconds),
                            Cycles(2310.0f, kSeconds)};
    std::vector<float> mono(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        // The squeal wavers: its phase is swung by a slow sine of whole cycles.
        const float vibrato = 0.8f * std::sin(kTau * Turns(wobble, i));
        float s = std::sin(kTau * Turns(squeal[0], i) + 3.0f * vibrato);
        s += 0.6f * std::sin(kTau * Turns(squeal[1], i) + 4.0f * vibrato);
        s += 0.3f * std::sin(kTau * Turns(squeal[2], i) - 2.0f * vibrato);
        mono[i] = 0.6f * s + 1.5f * hiss[i];
    }
    return Normalised(std::move(mono), 0.7f);
}

std::vector<float> Wind() {
    constexpr float kSeconds = 2.0f;
    const std::size_t frames = Frames(kSeconds);
    std::vector<float> low = LoopedNoise(frames, 400.0f, 13u);
    const std::vector<float> high = LoopedNoise(frames, 1800.0f, 17u);
    const float gust = Cycles(0.5f, kSeconds);
    for (std::size_t i = 0; i < frames; ++i) {
        low[i] = low[i] * (0.8f + 0.2f * std::sin(kTau * Turns(gust, i))) + 0.3f * high[i];
    }
    return Normalised(std::move(low), 0.7f);
}

std::vector<float> RoadRoar() {
    const std::size_t frames = Frames(1.0f);
    std::vector<float> rumble = LoopedNoise(frames, 160.0f, 19u);
    const std::vector<float> texture = LoopedNoise(frames, 900.0f, 23u);
    for (std::size_t i = 0; i < frames; ++i) {
        rumble[i] += 0.15f * texture[i];
    }
    return Normalised(std::move(rumble), 0.7f);
}

} // namespace kit::sound::recipe
