#include "game/fighter/SawBladeScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/storage/SettingsStore.h"

ENGINE_REGISTER_COMPONENT(SawBladeScript)

void SawBladeScript::reflect(engine::Fields& f) {
    f("ads", ads);
}

void SawBladeScript::start() {
    if (engine::AudioSource* a = ads.get(); a && engine::SettingsStore::instance().getInt("SOUND") != 1)
        a->setMute(true);
}

void SawBladeScript::onCollisionEnter(const engine::Collision2D&) {
    // One sound at a time: a burst of touches plays the clip once until it ends.
    if (engine::AudioSource* a = ads.get(); a && !a->isPlaying()) a->playOneShot(a->clip());
}
