#pragma once
// A sound held in memory: interleaved float PCM, mono or stereo, with a name.
//
// Clips are immutable once made and shared (AudioClipPtr), so a voice that is still
// sounding keeps its samples alive even if the library or a component lets go.
#include "engine/core/Fields.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    /// The rate every synthesised clip uses, and the one the mixer is opened at.
    static constexpr int kSampleRate = 44100;

    /// `samples` are interleaved frames (L R L R ... for stereo), nominally in [-1, 1].
    /// `channels` must be 1 or 2 and `sampleRate` positive; a trailing partial frame is dropped.
    AudioClip(std::string name, int channels, std::vector<float> samples, int sampleRate = kSampleRate);

    const std::string& name() const { return m_name; }
    int channels() const { return m_channels; }
    int sampleRate() const { return m_sampleRate; }
    /// Number of frames (samples per channel).
    size_t frames() const { return m_samples.size() / static_cast<size_t>(m_channels); }
    /// Length in seconds.
    double length() const { return static_cast<double>(frames()) / m_sampleRate; }
    /// Interleaved samples.
    std::span<const float> samples() const { return m_samples; }
    /// Largest absolute sample value.
    float peak() const;
    /// The samples as interleaved signed 16-bit PCM (clamped to [-1, 1] first).
    std::vector<int16_t> toInt16() const;

private:
    std::string m_name;
    int m_channels;
    int m_sampleRate;
    std::vector<float> m_samples;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

namespace detail {
std::string audioClipAssetName(const void* field);
void setAudioClipByName(void* field, const std::string& name);
} // namespace detail

/// A clip field in `reflect` is an asset named by its clip name ("punch", "music_menu").
/// Setting it resolves the name through ClipLibrary::instance(); an unknown name leaves it as is.
template <> struct FieldTraits<AudioClipPtr> {
    static const FieldType& type() {
        static const FieldType t = [] {
            FieldType f{FieldKind::Asset, "AudioClip"};
            f.getAssetName = &detail::audioClipAssetName;
            f.setAssetName = &detail::setAudioClipByName;
            return f;
        }();
        return t;
    }
};

} // namespace engine
