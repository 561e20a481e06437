#pragma once
// Real sound output through SDL2_mixer. Each voice plays on one mixer channel; a few channels
// are kept for looping voices (music, whirrs) so a burst of one-shots can never take them.
// Clips are converted to the device's format the first time they play and kept while the
// clip is alive. Only one of these may be open at a time (SDL_mixer is process-wide).
// The mixer works in 32-bit float, so voices that sum past full scale are not cut off on the way;
// the finished mix goes through the master limiter (MasterLimiter.h) on the sound thread, which
// also counts any clipped samples, before SDL hands it to the device.
#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>

namespace engine {

class SdlMixerBackend final : public AudioBackend {
public:
    struct Options {
        int channels = 32;    ///< mixer channels in all
        int loopChannels = 4; ///< of those, kept for looping voices
        int bufferFrames = 1024;
        /// SDL audio driver to use ("dummy" for a silent device that still runs); empty for SDL's
        /// choice. Only applies when SDL's audio is not started yet.
        std::string driver;
    };

    SdlMixerBackend();
    ~SdlMixerBackend() override; ///< Stops every voice and closes the device.
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    /// Opens the sound device at 44100 Hz. Returns false when it cannot (no device, unknown
    /// driver, another backend already open); lastError() then says why. Nothing plays until open.
    bool open(const Options& options);
    bool open() { return open(Options{}); }
    bool isOpen() const;
    const std::string& lastError() const;

    std::string_view name() const override { return "sdl_mixer"; }
    VoiceId play(const AudioClipPtr& clip, float volume, bool loop) override;
    void stop(VoiceId voice) override;
    void pause(VoiceId voice) override;
    void resume(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    VoiceState state(VoiceId voice) const override;
    void stopAll() override;
    /// Forgets finished voices and releases converted clips nobody holds any more.
    void update(double realSeconds) override;
    uint64_t clippedSamples() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
