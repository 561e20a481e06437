/*
 * Stands in for a sound device by adding elapsed time to each voice's position. play() puts a
 * voice in the table, update() moves the unpaused ones on and then drops those that ended, and the
 * start counts outlive the voices they count.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>

namespace engine {

VoiceId NullAudioBackend::play(const AudioClipPtr& clip, float volume, bool loop) {
    if (!clip) return 0;
    VoiceInfo v;
    v.id = newVoiceId();
    v.clip = clip;
    v.volume = std::clamp(volume, 0.f, 1.f);
    v.loop = loop;
    const VoiceId id = m_voices.add(std::move(v)).id;
    auto it = m_starts.find(clip->name());
    if (it == m_starts.end()) it = m_starts.emplace(clip->name(), 0).first;
    ++it->second;
    return id;
}

void NullAudioBackend::stop(VoiceId voice) {
    m_voices.stop(voice);
}
void NullAudioBackend::pause(VoiceId voice) {
    m_voices.pause(voice);
}
void NullAudioBackend::resume(VoiceId voice) {
    m_voices.resume(voice);
}
void NullAudioBackend::setVolume(VoiceId voice, float volume) {
    m_voices.setVolume(voice, volume);
}
VoiceState NullAudioBackend::state(VoiceId voice) const {
    return m_voices.state(voice);
}
void NullAudioBackend::stopAll() {
    m_voices.clear();
}

// Handed to the voice table as its test for an ended voice; a looping one does not end however far
// its position grows.
bool NullAudioBackend::finished(const VoiceInfo& v) {
    return !v.loop && v.position >= v.clip->length();
}

void NullAudioBackend::update(double realSeconds) {
    // With calls at 10.0, 10.5 and 2.0 the steps are 0, 0.5 and 0.
    double dt = m_now ? std::max(0.0, realSeconds - *m_now) : 0.0;
    m_now = realSeconds; // time running backwards (a fresh engine) starts the count again
    for (VoiceInfo& v : m_voices.voices())
        if (!v.paused) v.position += dt;
    m_voices.dropFinished();
}

std::optional<NullAudioBackend::VoiceInfo> NullAudioBackend::voice(VoiceId id) const {
    if (const VoiceInfo* v = m_voices.live(id)) return *v;
    return std::nullopt;
}

int NullAudioBackend::startCount(std::string_view clipName) const {
    auto it = m_starts.find(clipName);
    return it == m_starts.end() ? 0 : it->second;
}

} // namespace engine
