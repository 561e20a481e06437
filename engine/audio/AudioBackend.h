#pragma once
// Where sound goes: a small interface with an SDL_mixer backend for real output and a null
// backend that plays nothing but keeps time, so headless runs and tests can ask what is playing.
//
// A voice is one playing instance of a clip. Voice ids are unique for the whole run, across
// backends, so an id kept from an old backend never names a voice of a new one.
// All calls happen on the main thread.
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {

using VoiceId = uint64_t; ///< 0 never names a voice

enum class VoiceState { Stopped, Playing, Paused };

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// Short name for log lines ("sdl_mixer", "null").
    virtual std::string_view name() const = 0;

    /// Starts `clip` from its beginning at `volume` (0..1; mute is volume 0). A looping voice
    /// plays until stopped. Returns 0 when nothing could be started (no clip, no free channel).
    virtual VoiceId play(const AudioClipPtr& clip, float volume, bool loop) = 0;
    /// Ends a voice at once. Unknown or finished ids are ignored.
    virtual void stop(VoiceId voice) = 0;
    /// Holds a playing voice where it is; resume() continues from there.
    virtual void pause(VoiceId voice) = 0;
    virtual void resume(VoiceId voice) = 0;
    /// Changes a live voice's volume (0..1).
    virtual void setVolume(VoiceId voice, float volume) = 0;
    /// Playing until its clip has run out (never, when looping), Paused while held,
    /// Stopped once finished, stopped, or unknown.
    virtual VoiceState state(VoiceId voice) const = 0;
    /// Ends every voice.
    virtual void stopAll() = 0;
    /// Called once a frame with the real time since start-up in seconds (never decreasing).
    /// The null backend advances its voices by it; the mixer one forgets finished voices.
    virtual void update(double realSeconds) = 0;
    /// Samples of the mixed output at or beyond full scale so far (after the master limiter,
    /// MasterLimiter.h). A backend that mixes nothing reports 0.
    virtual uint64_t clippedSamples() const { return 0; }

protected:
    /// A fresh id, unique for the run.
    static VoiceId newVoiceId();
};

/// The backend audio sources play through: a null backend until the app sets another.
AudioBackend& audioBackend();
/// Makes `backend` the current one (not owned; it must outlive its use). nullptr restores the
/// built-in null backend. Voices of the previous backend are left to it.
void setAudioBackend(AudioBackend* backend);

/// Tries to open the sound device through SDL_mixer; when that fails, logs why and returns a
/// null backend, so the game runs silently instead of failing. `wantDevice` false (headless runs)
/// goes straight to the null backend.
std::unique_ptr<AudioBackend> createAudioBackend(bool wantDevice);

} // namespace engine
