#pragma once
// Applies the MUSIC and SOUND switches: every audio source under its object is muted by its
// kind (tagged "MUSIC" = music, any other = sound), and the engine's music and effects mixing
// groups follow the same switches, so sounds outside this object — the persistent sound player,
// button clicks, a fight scene's music — obey them in every scene. Also reads the VIBRATION switch.
#include "engine/core/Component.h"

#include <vector>

namespace engine {
class AudioSource;
}

class MusicAndSoundMan : public engine::Component {
    ENGINE_COMPONENT(MusicAndSoundMan)
public:
    static inline engine::Ref<MusicAndSoundMan> Instance;

    void reflect(engine::Fields& f) override;
    /// Takes the Instance, collects the sources and applies the stored switches.
    void onEnable() override;

    std::vector<engine::Ref<engine::AudioSource>> AD;
    bool isMusic = true;
    bool isSound = true;

    /// Reads the stored switches and applies them.
    void changeInfo();
};
