#pragma once
// The sound-effect player every scene's calls reach: the hurt sound of a blow, the hit sound of
// a clash, a fighter's death, the coin chime of a reward, and the jingle of a won or lost match.
//
// Its object survives scene loads. Each scene that carries one brings a new copy; the first
// copy stays the live one and any later copy removes itself at once, so visiting the menu again
// and again never piles up players.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}

class SoundManager : public engine::Component {
    ENGINE_COMPONENT(SoundManager)
public:
    static inline engine::Ref<SoundManager> Instance;

    void reflect(engine::Fields& f) override;
    void awake() override;
    void start() override;

    engine::Ref<engine::AudioSource> Audio_Dame; ///< hurt and death sounds
    engine::Ref<engine::AudioSource> Audio_Hit;  ///< the clash sound
    engine::AudioClipPtr clipHit, clipDame, clipDead_Player;
    engine::AudioClipPtr clipCoin; ///< the reward chime
    float volumeCoin = 0.8f;       ///< the chime's volume (0..1)
    engine::Ref<engine::AudioSource> Audio_Result; ///< the result jingles
    engine::AudioClipPtr clipWin, clipLose;

    /// Restarts the hurt sound (every damage taken).
    void playClipDame();
    /// Plays the hit sound unless one is still sounding.
    void playClipHit();
    /// Plays the death sound over whatever the hurt source is playing.
    void playClip_Dead();
    /// Plays the coin chime once.
    void playClipCoin();
    /// The jingle of a won match (also a two-player match's winner), when the result shows.
    void playClipWin();
    /// The jingle of a lost match, when the result shows.
    void playClipLose();

private:
    bool m_duplicate = false; ///< a later copy that is on its way out
};
