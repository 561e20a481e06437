#pragma once
// A backend that plays into memory instead of a device: every voice is mixed, at its volume,
// into a stereo 44100 Hz track as the run's clock advances (the virtual clock in headless
// runs), and the track can be written as a 16-bit WAV file. It answers isPlaying like a device
// would, so a headless match sounds exactly as it would have played, and the file can be
// listened to or measured afterwards. The mix goes through the same master limiter as the
// device's (MasterLimiter.h), which also counts clipped samples; a capture that keeps no track
// (0 seconds) still mixes, so a headless run can count what a player would have heard clip.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/MasterLimiter.h"
#include "engine/audio/VoiceTable.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class CaptureAudioBackend final : public AudioBackend {
public:
    /// Keeps at most `maxSeconds` of sound; later sound is mixed and counted but not kept (with
    /// one log line, unless nothing was to be kept at all).
    explicit CaptureAudioBackend(double maxSeconds = 600.0);

    std::string_view name() const override { return "capture"; }
    VoiceId play(const AudioClipPtr& clip, float volume, bool loop) override;
    void stop(VoiceId voice) override;
    void pause(VoiceId voice) override;
    void resume(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    VoiceState state(VoiceId voice) const override;
    void stopAll() override;
    /// Mixes the voices up to `realSeconds` into the track; the first call only sets the start.
    void update(double realSeconds) override;
    uint64_t clippedSamples() const override { return m_limiter.clippedSamples(); }
    /// Seconds mixed so far, kept or not.
    double mixedSeconds() const { return static_cast<double>(m_mixedFrames) / AudioClip::kSampleRate; }

    /// The track so far: interleaved stereo floats (L R L R ...), 44100 frames a second.
    const std::vector<float>& track() const { return m_track; }
    double seconds() const { return static_cast<double>(m_track.size() / 2) / AudioClip::kSampleRate; }
    /// Writes the track as a 16-bit stereo PCM WAV. False (with `error` set) when the file
    /// cannot be written.
    bool writeWav(const std::filesystem::path& path, std::string* error = nullptr) const;

private:
    struct Voice {
        VoiceId id = 0;
        AudioClipPtr clip;
        float volume = 0.f;
        bool loop = false;
        bool paused = false;
        double frame = 0.0; ///< read position in the clip's own frames
    };
    static bool finished(const Voice& v);

    VoiceTable<Voice> m_voices{&finished};
    std::vector<float> m_track;
    std::vector<float> m_chunk; ///< the frames mixed by one update, reused
    MasterLimiter m_limiter{AudioClip::kSampleRate};
    size_t m_mixedFrames = 0;
    std::optional<double> m_start;
    size_t m_maxFrames;
    bool m_full = false;
};

} // namespace engine
