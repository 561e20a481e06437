#pragma once
// Small building blocks for the clip synthesiser: a local noise generator, band-limited
// wavetables, a one-pole filter and envelope shapes. Internal to engine/audio.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine::synth {

constexpr double kRate = 44100.0;
constexpr double kTwoPi = 6.283185307179586;

/// Deterministic noise: xorshift32 with a fixed seed per sound, never the game's generator.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    uint32_t nextBits() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    /// Uniform in [-1, 1).
    float next() { return static_cast<float>(nextBits() >> 8) * (2.f / 16777216.f) - 1.f; }
};

/// One cycle of a periodic wave, read with linear interpolation. Built from a few harmonics
/// so that nothing aliases at the pitches the game uses.
class Wavetable {
public:
    static constexpr int kSize = 2048;
    /// harmonics[k] is the amplitude of harmonic k + 1 (sine phase).
    template <size_t N> static Wavetable fromHarmonics(const std::array<float, N>& harmonics) {
        Wavetable w;
        float peak = 0.f;
        for (int i = 0; i <= kSize; ++i) {
            double x = kTwoPi * static_cast<double>(i % kSize) / kSize;
            double v = 0.0;
            for (size_t k = 0; k < N; ++k) v += harmonics[k] * std::sin(x * static_cast<double>(k + 1));
            w.m_table[static_cast<size_t>(i)] = static_cast<float>(v);
            peak = std::max(peak, std::fabs(static_cast<float>(v)));
        }
        if (peak > 0.f)
            for (float& v : w.m_table) v /= peak;
        return w;
    }
    /// Value at `phase` cycles (any non-negative value; the fraction is used).
    float at(double phase) const {
        double p = (phase - std::floor(phase)) * kSize;
        int i = static_cast<int>(p);
        float f = static_cast<float>(p - i);
        return m_table[static_cast<size_t>(i)] + f * (m_table[static_cast<size_t>(i) + 1] - m_table[static_cast<size_t>(i)]);
    }

private:
    std::array<float, kSize + 1> m_table{};
};

/// The shared tables, built once.
struct Tables {
    Wavetable sine = Wavetable::fromHarmonics(std::array<float, 1>{1.f});
    Wavetable saw = Wavetable::fromHarmonics(
        std::array<float, 10>{1.f, 1 / 2.f, 1 / 3.f, 1 / 4.f, 1 / 5.f, 1 / 6.f, 1 / 7.f, 1 / 8.f, 1 / 9.f, 1 / 10.f});
    Wavetable square = Wavetable::fromHarmonics(
        std::array<float, 9>{1.f, 0.f, 1 / 3.f, 0.f, 1 / 5.f, 0.f, 1 / 7.f, 0.f, 1 / 9.f});
    Wavetable keys = Wavetable::fromHarmonics(std::array<float, 4>{1.f, 0.35f, 0.12f, 0.05f});
    Wavetable buzz = Wavetable::fromHarmonics(
        std::array<float, 12>{1.f, 0.7f, 0.55f, 0.45f, 0.4f, 0.32f, 0.28f, 0.22f, 0.18f, 0.15f, 0.12f, 0.1f});
    static const Tables& get() {
        static const Tables t;
        return t;
    }
};

/// One-pole low-pass: y += a (x - y).
struct LowPass {
    float y = 0.f;
    float a = 1.f;
    void setCutoff(double hz) { a = static_cast<float>(1.0 - std::exp(-kTwoPi * std::min(hz, kRate * 0.45) / kRate)); }
    float operator()(float x) { return y += a * (x - y); }
};

/// One-pole high-pass (the input minus its low-passed part).
struct HighPass {
    LowPass lp;
    void setCutoff(double hz) { lp.setCutoff(hz); }
    float operator()(float x) { return x - lp(x); }
};

/// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
inline double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

/// Exponential decay with time constant `tau` seconds.
inline float decay(double t, double tau) { return static_cast<float>(std::exp(-t / tau)); }

/// Linear ramp from 0 at t = 0 to 1 at t = `attack`, then 1.
inline float attackRamp(double t, double attack) { return attack <= 0 ? 1.f : static_cast<float>(std::min(1.0, t / attack)); }

inline size_t secondsToFrames(double s) { return static_cast<size_t>(std::llround(s * kRate)); }

/// Scales `samples` so their peak is `target` (silence is left alone).
inline void normalise(std::vector<float>& samples, float target) {
    float peak = 0.f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    if (peak <= 0.f) return;
    float g = target / peak;
    for (float& s : samples) s *= g;
}

/// Short linear fades at both ends, so a clip never starts or stops on a click.
inline void fadeEnds(std::vector<float>& samples, int channels, size_t fadeFrames) {
    size_t frames = samples.size() / static_cast<size_t>(channels);
    fadeFrames = std::min(fadeFrames, frames / 2);
    for (size_t i = 0; i < fadeFrames; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(fadeFrames);
        for (int c = 0; c < channels; ++c) {
            samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] *= g;
            samples[(frames - 1 - i) * static_cast<size_t>(channels) + static_cast<size_t>(c)] *= g;
        }
    }
}

} // namespace engine::synth
