/*
 * Scales each frame by one gain shared by its channels, which keeps the stereo balance, and
 * carries that gain from call to call so buffer borders are not heard.
 */
#include "engine/audio/MasterLimiter.h"

#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

MasterLimiter::MasterLimiter(int sampleRate)
    : m_release(1.f - std::exp(-1.f / (kReleaseSeconds * static_cast<float>(std::max(1, sampleRate))))) {}

void MasterLimiter::process(float* samples, size_t frames, int channels) {
    if (!samples || channels <= 0) return;
    const size_t ch = static_cast<size_t>(channels);
    const bool on = audiomixer::limiter();
    for (size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * ch;
        if (on) {
            float peak = 0.f;
            for (size_t c = 0; c < ch; ++c) peak = std::max(peak, std::fabs(frame[c]));
            const float fits = peak > kCeiling ? kCeiling / peak : 1.f;
            // A peak of 1.9 gives 0.95 / 1.9 = 0.5 at once; the next quiet frame regains m_release
            // of the missing 0.5.
            m_gain = std::min(fits, m_gain + (1.f - m_gain) * m_release);
            if (m_gain < 1.f)
                for (size_t c = 0; c < ch; ++c) frame[c] *= m_gain;
        }
        // Written as a negation so that NaN counts too.
        for (size_t c = 0; c < ch; ++c)
            if (!(std::fabs(frame[c]) < 1.f)) ++m_clipped;
    }
}

} // namespace engine
