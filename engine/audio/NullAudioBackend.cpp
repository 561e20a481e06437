/*
 * Voices live in a list that play() appends to and update() ages by the clock it is given; a voice
 * leaves the list when stopped or when its clip has run out. Start counts are kept apart from the
 * list, so they outlast the voices. Calls with an unknown id change nothing, and state() reports
 * such a voice as Stopped.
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
    m_voices.push_back(std::move(v));
    auto it = m_starts.find(clip->name());
    if (it == m_starts.end()) it = m_starts.emplace(clip->name(), 0).first;
    ++it->second;
    return m_voices.back().id;
}

void NullAudioBackend::stop(VoiceId voice) {
    std::erase_if(m_voices, [voice](const VoiceInfo& v) { return v.id == voice; });
}

void NullAudioBackend::pause(VoiceId voice) {
    for (VoiceInfo& v : m_voices)
        if (v.id == voice && !finished(v)) v.paused = true;
}

void NullAudioBackend::resume(VoiceId voice) {
    for (VoiceInfo& v : m_voices)
        if (v.id == voice) v.paused = false;
}

void NullAudioBackend::setVolume(VoiceId voice, float volume) {
    for (VoiceInfo& v : m_voices)
        if (v.id == voice) v.volume = std::clamp(volume, 0.f, 1.f);
}

// A looping voice never finishes. A clip of zero length is finished as soon as it is played, yet
// stays listed until the next update(), which is why the queries test this too.
bool NullAudioBackend::finished(const VoiceInfo& v) const { return !v.loop && v.position >= v.clip->length(); }

VoiceState NullAudioBackend::state(VoiceId voice) const {
    for (const VoiceInfo& v : m_voices) {
        if (v.id != voice) continue;
        if (finished(v)) return VoiceState::Stopped;
        return v.paused ? VoiceState::Paused : VoiceState::Playing;
    }
    return VoiceState::Stopped;
}

void NullAudioBackend::stopAll() { m_voices.clear(); }

void NullAudioBackend::update(double realSeconds) {
    // Calls with 10.0, 10.5 and 2.0 advance the voices by 0, 0.5 and 0 seconds.
    double dt = m_now ? std::max(0.0, realSeconds - *m_now) : 0.0;
    m_now = realSeconds; // time running backwards (a fresh engine) starts the count again
    for (VoiceInfo& v : m_voices)
        if (!v.paused) v.position += dt;
    std::erase_if(m_voices, [this](const VoiceInfo& v) { return finished(v); });
}

std::optional<NullAudioBackend::VoiceInfo> NullAudioBackend::voice(VoiceId id) const {
    for (const VoiceInfo& v : m_voices)
        if (v.id == id && !finished(v)) return v;
    return std::nullopt;
}

int NullAudioBackend::startCount(std::string_view clipName) const {
    auto it = m_starts.find(clipName);
    return it == m_starts.end() ? 0 : it->second;
}

} // namespace engine
