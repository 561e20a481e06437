#pragma once
// The game's sound effects. A placeholder: it counts the clips the fighters ask for and plays none.
#include "engine/core/Component.h"

class SoundManager : public engine::Component {
    ENGINE_COMPONENT(SoundManager)
public:
    static inline engine::Ref<SoundManager> Instance;

    void playClip_Dead() { ++deadPlayed; }
    void playClipDame() { ++damePlayed; }

    int deadPlayed = 0; ///< death sounds played
    int damePlayed = 0; ///< hurt sounds played
};
