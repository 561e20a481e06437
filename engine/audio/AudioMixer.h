#pragma once
// Mixing groups: every sound belongs to the music group or the effects group, and each group
// has a volume and a mute switch that apply to every sound of the group in every scene at
// once (sources made later included). The groups are process-wide and outlive scenes, so a
// setting made in one scene holds in the next.
//
// An AudioSource's group is its object's tag: "MUSIC" is music, everything else effects.
// Sounds that belong to no object (button clicks, reward chimes) go through playOneShot().
// Main thread only.
#include "engine/audio/AudioBackend.h"

namespace engine {

enum class AudioGroup { Music, Effects };

namespace audiomixer {

/// The group a source with this object tag plays in.
AudioGroup groupForTag(const std::string& tag);

/// 0..1 (values outside are clamped; NaN counts as 1). Applied at once to every live voice.
void setVolume(AudioGroup g, float volume);
float volume(AudioGroup g);
/// A muted group keeps playing at volume 0, so unmuting picks up where the sound is.
void setMute(AudioGroup g, bool mute);
bool mute(AudioGroup g);
/// volume × (mute ? 0 : 1).
float gain(AudioGroup g);

/// Plays `clip` once at `volume` (0..1) × the group's gain, on no object. Returns the voice
/// (0 when nothing started: no clip, or no free channel).
VoiceId playOneShot(const AudioClipPtr& clip, AudioGroup g = AudioGroup::Effects, float volume = 1.f);

/// The master limiter at the end of every mix (MasterLimiter.h): on unless switched off, which
/// only measurements do (to hear or count what the voices sum to untamed).
void setLimiter(bool on);
bool limiter();

/// Samples of the current backend's output that reached full scale since it started (0 for a
/// backend that mixes nothing, such as the null one).
uint64_t clippedSamples();

/// Both groups back to volume 1, unmuted, the limiter on (tests).
void reset();

/// Something whose voices must follow group changes (AudioSource registers itself).
class Listener {
public:
    virtual ~Listener() = default;
    virtual void groupGainChanged() = 0;
};
void addListener(Listener* l);
void removeListener(Listener* l);

} // namespace audiomixer
} // namespace engine
