/*
 * Drives one main voice and a list of one-shots through the current backend, holding them by voice
 * id. Playing, stopping, pausing and isPlaying() sync the audio clock first, so voice states are
 * judged at this frame's time. Volumes come from effectiveVolume() and are sent again whenever the
 * source or, through the listener hook, its group changes. onEnable() registers the source with
 * the mixer, and onDisable() takes it out and ends its voices.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/ClipLibrary.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(engine::AudioSource)

namespace engine {

void syncAudioClock() { audioBackend().update(Time::realtimeSinceStartup); }

// Voice ids, one-shots and the paused flag stay at their defaults: with a copied id, the copy's
// destructor would stop the original's sound.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o), m_clip(o.m_clip), m_volume(o.m_volume), m_mute(o.m_mute), m_loop(o.m_loop),
      m_playOnAwake(o.m_playOnAwake) {}

AudioSource::~AudioSource() {
    // The mixer holds a raw pointer and would call a dead object at the next group change.
    // Removing a source that is not registered does nothing.
    audiomixer::removeListener(this);
    stopVoices();
}

void AudioSource::reflect(Fields& f) {
    f("clip", m_clip);
    f("volume", m_volume);
    f("loop", m_loop);
    f("mute", m_mute);
    f("playOnAwake", m_playOnAwake);
}

void AudioSource::setClip(const std::string& name) {
    m_clip = ClipLibrary::instance().find(name);
    if (!m_clip && !name.empty()) log::warn("AudioSource: no audio clip called '{}'", name);
}

const std::string& AudioSource::tag() const {
    static const std::string none;
    return hasGameObject() ? gameObject().tag() : none;
}

float AudioSource::effectiveVolume(float scale) const {
    if (m_mute) return 0.f;
    // The clamp comes before the group gain: volume 0.5 at scale 4 is held to 1, and a group at
    // 0.5 then gives 0.5, not 1.
    return std::clamp(m_volume * std::max(0.f, scale), 0.f, 1.f) * audiomixer::gain(group());
}

void AudioSource::setVolume(float v) {
    m_volume = std::clamp(v, 0.f, 1.f);
    AudioBackend& b = audioBackend();
    b.setVolume(m_main, effectiveVolume(1.f));
    for (const OneShot& s : m_oneShots) b.setVolume(s.id, effectiveVolume(s.scale));
}

void AudioSource::setMute(bool m) {
    m_mute = m;
    // Re-sends every volume with the new flag; m_volume itself is unchanged, so unmuting restores
    // it.
    setVolume(m_volume);
}

bool AudioSource::canPlay(const char* what) const {
    if (hasGameObject() && isActiveAndEnabled()) return true;
    log::debug("AudioSource: cannot {} on '{}': the source is disabled or its object inactive", what,
               hasGameObject() ? gameObject().name() : std::string("?"));
    return false;
}

void AudioSource::prune() const {
    const AudioBackend& b = audioBackend();
    std::erase_if(m_oneShots, [&](const OneShot& s) { return b.state(s.id) == VoiceState::Stopped; });
}

void AudioSource::play() {
    syncAudioClock();
    // Tested before the clip, so a clip set during the pause does not start here: the held voices
    // resume, one-shots included.
    if (m_paused) {
        unPause();
        return;
    }
    if (!m_clip || !canPlay("play")) return;
    AudioBackend& b = audioBackend();
    // m_main is about to be overwritten, and without its id the old voice could no longer be
    // stopped.
    b.stop(m_main);
    m_main = b.play(m_clip, effectiveVolume(1.f), m_loop);
}

void AudioSource::playOneShot(const AudioClipPtr& clip, float volumeScale) {
    syncAudioClock();
    if (!clip || !canPlay("play a one-shot")) return;
    prune();
    volumeScale = std::max(0.f, volumeScale);
    VoiceId id = audioBackend().play(clip, effectiveVolume(volumeScale), false);
    if (id == 0) return;
    // Held like the other voices, so that it is first heard at unPause().
    if (m_paused) audioBackend().pause(id);
    m_oneShots.push_back({id, volumeScale});
}

void AudioSource::stopVoices() {
    AudioBackend& b = audioBackend();
    b.stop(m_main);
    for (const OneShot& s : m_oneShots) b.stop(s.id);
    m_main = 0;
    m_oneShots.clear();
    // Left set, this would make the next play() resume voices that are gone instead of starting
    // the clip.
    m_paused = false;
}

void AudioSource::stop() {
    syncAudioClock();
    stopVoices();
}

void AudioSource::pause() {
    syncAudioClock();
    if (m_paused || !isPlaying()) return; // nothing to hold: a later play() starts afresh
    AudioBackend& b = audioBackend();
    b.pause(m_main);
    for (const OneShot& s : m_oneShots) b.pause(s.id);
    m_paused = true;
}

void AudioSource::unPause() {
    syncAudioClock();
    if (!m_paused) return;
    AudioBackend& b = audioBackend();
    b.resume(m_main);
    for (const OneShot& s : m_oneShots) b.resume(s.id);
    m_paused = false;
}

bool AudioSource::isPlaying() const {
    syncAudioClock();
    if (m_paused) return false;
    prune();
    const AudioBackend& b = audioBackend();
    return b.state(m_main) == VoiceState::Playing ||
           std::any_of(m_oneShots.begin(), m_oneShots.end(),
                       [&](const OneShot& s) { return b.state(s.id) == VoiceState::Playing; });
}

void AudioSource::onEnable() {
    // Group changes made while the source was disabled need no catching up, since play() reads the
    // current gain.
    audiomixer::addListener(this);
    if (m_playOnAwake && m_clip) play();
}

void AudioSource::onDisable() {
    audiomixer::removeListener(this);
    stopVoices();
}

} // namespace engine
