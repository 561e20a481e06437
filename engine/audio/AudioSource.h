#pragma once
// A sound emitter on a scene object: one main voice for its clip (play/stop/pause, looping)
// and any number of overlapping one-shots, all through the current audio backend.
//
// - play() restarts the clip from the top; on a paused source it resumes instead.
// - playOneShot() starts an extra voice that neither cancels nor is cancelled by play().
// - stop() and pause() act on the main voice and every one-shot.
// - isPlaying() is true while the main voice or any one-shot sounds (false while paused).
// - mute keeps everything running at volume 0, so unmuting picks up where the sound is.
// - A disabled source, or one on an inactive object, does not start sounds; disabling or
//   destroying it stops what it plays.
// - playOnAwake plays the clip each time the source becomes enabled on an active object.
// The source's tag is its object's tag: sources tagged "MUSIC" count as music and play in the
// music mixing group, all others in the effects group (AudioMixer.h); the group's volume and
// mute multiply the source's own.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine {

class AudioSource : public Component, private audiomixer::Listener {
    ENGINE_COMPONENT(AudioSource)
public:
    AudioSource() = default;
    /// A copy takes the settings, never the voices.
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    void reflect(Fields& f) override;

    const AudioClipPtr& clip() const { return m_clip; }
    /// Changes the clip for the next play(); what is sounding goes on.
    void setClip(AudioClipPtr clip) { m_clip = std::move(clip); }
    /// Looks `name` up in ClipLibrary::instance(); an unknown name clears the clip and logs.
    void setClip(const std::string& name);

    /// 0..1, applied at once to every voice of this source.
    float volume() const { return m_volume; }
    void setVolume(float v);
    bool mute() const { return m_mute; }
    void setMute(bool m);
    /// Whether play() loops; takes effect at the next play().
    bool loop() const { return m_loop; }
    void setLoop(bool l) { m_loop = l; }
    bool playOnAwake() const { return m_playOnAwake; }
    void setPlayOnAwake(bool p) { m_playOnAwake = p; }
    /// The object's tag.
    const std::string& tag() const;

    /// Plays the clip from its start (or resumes a paused source). No clip: nothing happens.
    void play();
    /// Plays `clip` once over whatever is sounding, at volume × volumeScale (negative counts as 0).
    void playOneShot(const AudioClipPtr& clip, float volumeScale = 1.f);
    void stop();
    void pause();
    /// Resumes after pause(); does nothing on a source that is not paused.
    void unPause();
    bool isPlaying() const;
    bool isPaused() const { return m_paused; }
    /// The mixing group this source plays in (from its tag).
    AudioGroup group() const { return audiomixer::groupForTag(tag()); }

    void onEnable() override;
    void onDisable() override;

private:
    void groupGainChanged() override { setVolume(m_volume); }
    struct OneShot {
        VoiceId id;
        float scale;
    };
    float effectiveVolume(float scale) const;
    bool canPlay(const char* what) const;
    void prune() const;
    void stopVoices();

    AudioClipPtr m_clip;
    float m_volume = 1.f;
    bool m_mute = false;
    bool m_loop = false;
    bool m_playOnAwake = true;

    bool m_paused = false;
    VoiceId m_main = 0;
    mutable std::vector<OneShot> m_oneShots;
};

/// Feeds the current frame's real time to the current backend (once per call; repeats in
/// the same frame are harmless). AudioSource calls it before every query, so null-backend
/// timing needs no other wiring; the app may also call it each frame.
void syncAudioClock();

} // namespace engine
