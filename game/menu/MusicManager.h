#pragma once
// The background music of a scene and the pre-fight countdown sound.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <vector>

namespace engine {
class AudioSource;
}

class MusicManager : public engine::Component {
    ENGINE_COMPONENT(MusicManager)
public:
    static inline engine::Ref<MusicManager> Instance;

    void reflect(engine::Fields& f) override;
    void onEnable() override;

    std::vector<engine::AudioClipPtr> clipsBG;    ///< background loops to choose from
    engine::Ref<engine::AudioSource> adCountTime; ///< plays the countdown sound
    engine::Ref<engine::AudioSource> admusicBG;   ///< plays the background loop

    /// Starts a background loop chosen at random (never the last of clipsBG when there are
    /// several); with no clips it plays nothing.
    void playClipBG();
    void stopMusic();
    /// Restarts the countdown sound.
    void PlayClip();

    /// The clip index playClipBG draws: 0 to count − 2, or 0 with fewer than two clips.
    static int randomIndex(int count);
};
