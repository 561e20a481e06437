/*
 * Holds decoded sound as interleaved float samples, measures and converts them, and links clip
 * fields to the clip library by name.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/ClipLibrary.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples, int sampleRate)
    : m_name(std::move(name)), m_channels(std::clamp(channels, 1, 2)), m_sampleRate(std::max(1, sampleRate)),
      m_samples(std::move(samples)) {
    // Drops an incomplete last frame, using the clamped channel count: 5 samples in stereo become
    // 4.
    m_samples.resize(m_samples.size() - m_samples.size() % static_cast<size_t>(m_channels));
}

float AudioClip::peak() const {
    float p = 0.f;
    for (float s : m_samples) p = std::max(p, std::fabs(s));
    return p;
}

std::vector<int16_t> AudioClip::toInt16() const {
    std::vector<int16_t> out(m_samples.size());
    for (size_t i = 0; i < m_samples.size(); ++i) {
        float s = std::clamp(m_samples[i], -1.f, 1.f);
        // Clamping first keeps the result within 16 bits: 1 gives 32767, -1 gives -32767, and 0.5
        // gives 16383.5, rounded to 16384.
        out[i] = static_cast<int16_t>(std::lround(s * 32767.f));
    }
    return out;
}

namespace detail {

std::string audioClipAssetName(const void* field) {
    const auto& clip = *static_cast<const AudioClipPtr*>(field);
    return clip ? clip->name() : std::string();
}

void setAudioClipByName(void* field, const std::string& name) {
    auto& clip = *static_cast<AudioClipPtr*>(field);
    if (name.empty()) {
        clip.reset();
        return;
    }
    // A name the library does not find leaves the present clip in place.
    if (AudioClipPtr found = ClipLibrary::instance().find(name)) clip = std::move(found);
}

} // namespace detail
} // namespace engine
