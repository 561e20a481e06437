/*
 * Each sound has its own audio source, so restarting one leaves the other playing. Reflected
 * handlers let scene events call the play and stop methods, and Instance is set on enabling so
 * other code can find the manager.
 */
#include "game/menu/MusicManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"

ENGINE_REGISTER_COMPONENT(MusicManager)

void MusicManager::reflect(engine::Fields& f) {
    f("clipsBG", clipsBG);
    f("adCountTime", adCountTime);
    f("admusicBG", admusicBG);
    f.handler("playClipBG", &MusicManager::playClipBG);
    f.handler("stopMusic", &MusicManager::stopMusic);
    f.handler("PlayClip", &MusicManager::PlayClip);
}

void MusicManager::onEnable() {
    Instance = this;
}

int MusicManager::randomIndex(int count) {
    // A draw from 1 to count − 1, less one: the last clip is left out on purpose.
    if (count < 2) return 0;
    // With four clips the draw is 1 to 3, giving index 0 to 2.
    return engine::Random::rangeExclusive(1, count) - 1;
}

void MusicManager::playClipBG() {
    engine::AudioSource* a = admusicBG.get();
    if (!a) return;
    // Stopping comes before the clip checks, so an empty list or empty slot leaves silence, not
    // the old loop.
    a->stop();
    if (clipsBG.empty()) return;
    const engine::AudioClipPtr& clip =
        clipsBG[static_cast<size_t>(randomIndex(static_cast<int>(clipsBG.size())))];
    if (!clip) return;
    a->setClip(clip);
    a->setLoop(true);
    a->play();
}

void MusicManager::stopMusic() {
    if (engine::AudioSource* a = admusicBG.get()) a->stop();
}

void MusicManager::PlayClip() {
    if (engine::AudioSource* a = adCountTime.get()) {
        a->stop();
        a->play();
    }
}
