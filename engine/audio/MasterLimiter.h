#pragma once
// The last stage of every mix before it reaches the speaker or a recording: a peak limiter that
// keeps the summed voices under full scale, and a count of the samples that still reached it.
//
// The limiter follows the loudest channel of each frame: when a frame would go past the ceiling
// its gain drops at once to just what fits, and it recovers towards 1 over a short release, so a
// pile of loud hits at once gets quieter for a moment instead of clipping. Below the ceiling the
// sound passes untouched. A sample at or beyond full scale (|x| >= 1) after this stage counts as
// clipped; with the limiter on none can.
#include <cstddef>
#include <cstdint>

namespace engine {

class MasterLimiter {
public:
    /// Peak level the limiter holds the mix under (full scale is 1).
    static constexpr float kCeiling = 0.95f;
    /// Seconds for the gain to come most of the way back after a loud burst.
    static constexpr float kReleaseSeconds = 0.15f;

    explicit MasterLimiter(int sampleRate = 44100);

    /// Limits `frames` frames of interleaved float samples (`channels` a frame) in place, when
    /// on, and counts the clipped samples of the result.
    void process(float* samples, size_t frames, int channels);

    /// Samples at or beyond full scale since creation (or reset).
    uint64_t clippedSamples() const { return m_clipped; }
    void resetCount() { m_clipped = 0; }
    /// The gain applied to the last frame (1: untouched).
    float gain() const { return m_gain; }

private:
    float m_release; ///< per-frame share of the way back to a gain of 1
    float m_gain = 1.f;
    uint64_t m_clipped = 0;
};

} // namespace engine
