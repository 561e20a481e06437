#include "game/menu/SoundManager.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

ENGINE_REGISTER_COMPONENT(SoundManager)

void SoundManager::reflect(engine::Fields& f) {
    f("Audio_Dame", Audio_Dame);
    f("Audio_Hit", Audio_Hit);
    f("clipHit", clipHit);
    f("clipDame", clipDame);
    f("clipDead_Player", clipDead_Player);
    f("clipCoin", clipCoin);
    f("volumeCoin", volumeCoin);
    f("Audio_Result", Audio_Result);
    f("clipWin", clipWin);
    f("clipLose", clipLose);
    f.handler("playClipDame", &SoundManager::playClipDame);
    f.handler("playClipHit", &SoundManager::playClipHit);
    f.handler("playClip_Dead", &SoundManager::playClip_Dead);
    f.handler("playClipCoin", &SoundManager::playClipCoin);
    f.handler("playClipWin", &SoundManager::playClipWin);
    f.handler("playClipLose", &SoundManager::playClipLose);
}

void SoundManager::awake() {
    // One live player for the whole run: a copy arriving with a later scene goes away again.
    if (Instance && Instance.get() != this) {
        m_duplicate = true;
        engine::destroy(gameObject());
        return;
    }
    Instance = this;
    engine::GameObject* root = &gameObject();
    while (root->transform().parent())
        root = &root->transform().parent()->gameObject();
    engine::Engine::current().dontDestroyOnLoad(*root);
}

void SoundManager::start() {
    if (!m_duplicate) Instance = this;
}

void SoundManager::playClipDame() {
    engine::AudioSource* a = Audio_Dame.get();
    if (!a || !clipDame) return;
    a->stop();
    a->playOneShot(clipDame);
}

void SoundManager::playClipHit() {
    engine::AudioSource* a = Audio_Hit.get();
    if (!a || !clipHit || a->isPlaying()) return;
    a->playOneShot(clipHit);
}

void SoundManager::playClip_Dead() {
    if (engine::AudioSource* a = Audio_Dame.get(); a && clipDead_Player) a->playOneShot(clipDead_Player);
}

void SoundManager::playClipCoin() {
    // On no source, so that the chime never holds back a hit sound; the effects group's switch
    // still mutes it.
    if (clipCoin) engine::audiomixer::playOneShot(clipCoin, engine::AudioGroup::Effects, volumeCoin);
}

namespace {
/// A result jingle replaces one still sounding (a revived player may lose twice).
void playResult(engine::AudioSource* a, const engine::AudioClipPtr& clip) {
    if (!a || !clip) return;
    a->stop();
    a->playOneShot(clip);
}
} // namespace

void SoundManager::playClipWin() {
    playResult(Audio_Result.get(), clipWin);
}

void SoundManager::playClipLose() {
    playResult(Audio_Result.get(), clipLose);
}
