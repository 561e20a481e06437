#pragma once
// A backend that makes no sound but keeps time like a real one: a voice is Playing for its
// clip's length of real time fed through update() (a looping voice until stopped), so
// headless runs and tests see the same isPlaying answers a player would hear.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/VoiceTable.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class NullAudioBackend final : public AudioBackend {
public:
    /// What the backend knows about one live voice (for tests and debug views).
    struct VoiceInfo {
        VoiceId id = 0;
        AudioClipPtr clip;
        float volume = 0.f;
        bool loop = false;
        bool paused = false;
        double position = 0.0; ///< seconds played so far (keeps growing when looping)
    };

    std::string_view name() const override { return "null"; }
    VoiceId play(const AudioClipPtr& clip, float volume, bool loop) override;
    void stop(VoiceId voice) override;
    void pause(VoiceId voice) override;
    void resume(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    VoiceState state(VoiceId voice) const override;
    void stopAll() override;
    /// Advances every playing voice by the real time since the previous call; the first call
    /// only sets the starting point.
    void update(double realSeconds) override;

    /// The voice, while it is live (playing or paused).
    std::optional<VoiceInfo> voice(VoiceId id) const;
    /// Live voices, oldest first.
    const std::vector<VoiceInfo>& voices() const { return m_voices.voices(); }
    /// How many voices of the clip called `clipName` were started since creation (or reset).
    int startCount(std::string_view clipName) const;
    /// Forgets the start counts.
    void resetCounts() { m_starts.clear(); }

private:
    static bool finished(const VoiceInfo& v);

    VoiceTable<VoiceInfo> m_voices{&finished};
    std::map<std::string, int, std::less<>> m_starts;
    std::optional<double> m_now;
};

} // namespace engine
