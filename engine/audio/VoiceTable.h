#pragma once
// The voice bookkeeping shared by the backends that mix in software (null and capture): a list
// of live voices with the stop/pause/resume/volume/state rules every backend answers alike.
// `Voice` needs the fields id, volume, loop and paused; the `finished` function tells whether a
// voice has run out (the backends measure play position in different units).
#include "engine/audio/AudioBackend.h"

#include <algorithm>
#include <vector>

namespace engine {

template <class Voice> class VoiceTable {
public:
    using Finished = bool (*)(const Voice&);

    explicit VoiceTable(Finished finished) : m_finished(finished) {}

    Voice& add(Voice v) {
        m_voices.push_back(std::move(v));
        return m_voices.back();
    }
    void stop(VoiceId id) {
        std::erase_if(m_voices, [id](const Voice& v) { return v.id == id; });
    }
    void pause(VoiceId id) {
        for (Voice& v : m_voices)
            if (v.id == id && !m_finished(v)) v.paused = true;
    }
    void resume(VoiceId id) {
        for (Voice& v : m_voices)
            if (v.id == id) v.paused = false;
    }
    void setVolume(VoiceId id, float volume) {
        for (Voice& v : m_voices)
            if (v.id == id) v.volume = std::clamp(volume, 0.f, 1.f);
    }
    VoiceState state(VoiceId id) const {
        for (const Voice& v : m_voices) {
            if (v.id != id) continue;
            if (m_finished(v)) return VoiceState::Stopped;
            return v.paused ? VoiceState::Paused : VoiceState::Playing;
        }
        return VoiceState::Stopped;
    }
    /// The voice while it is live (playing or paused), else nullptr.
    const Voice* live(VoiceId id) const {
        for (const Voice& v : m_voices)
            if (v.id == id && !m_finished(v)) return &v;
        return nullptr;
    }
    void clear() { m_voices.clear(); }
    /// Forgets the voices that have run out.
    void dropFinished() {
        std::erase_if(m_voices, [this](const Voice& v) { return m_finished(v); });
    }

    std::vector<Voice>& voices() { return m_voices; }
    const std::vector<Voice>& voices() const { return m_voices; }

private:
    Finished m_finished;
    std::vector<Voice> m_voices;
};

} // namespace engine
