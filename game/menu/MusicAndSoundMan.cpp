/*
 * Applies the stored music, sound and vibration switches to the running game. Enabling gathers the
 * audio sources of the object and its children, and changeInfo() then mutes them and both mixer
 * groups; call it again after a switch changes.
 */
#include "game/menu/MusicAndSoundMan.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "game/menu/StoredOptions.h"
#include "game/state/BadLogic.h"

ENGINE_REGISTER_COMPONENT(MusicAndSoundMan)

void MusicAndSoundMan::reflect(engine::Fields& f) {
    f("isMusic", isMusic);
    f("isSound", isSound);
    f.handler("changeInfo", &MusicAndSoundMan::changeInfo);
}

void MusicAndSoundMan::onEnable() {
    Instance = this;
    // Cleared first, so enabling again does not list a source twice.
    AD.clear();
    for (engine::AudioSource* a : getComponentsInChildren<engine::AudioSource>(true))
        AD.emplace_back(a);
    changeInfo();
}

void MusicAndSoundMan::changeInfo() {
    isMusic = StoredOptions::toggle("MUSIC") == 1;
    isSound = StoredOptions::toggle("SOUND") == 1;
    for (const auto& ref : AD) {
        engine::AudioSource* a = ref.get();
        if (!a) continue;
        // Sources tagged "MUSIC" follow the music switch, and all others follow the sound switch.
        a->setMute(a->tag() == "MUSIC" ? !isMusic : !isSound);
    }
    engine::audiomixer::setMute(engine::AudioGroup::Music, !isMusic);
    engine::audiomixer::setMute(engine::AudioGroup::Effects, !isSound);
    BadLogic::isVibration = StoredOptions::toggle("VIBRATION") == 1;
}
