/*
 * Plays coin texts through Gos, which start hands to FloatingTextPool::fill and playEffect hands
 * to FloatingTextPool::show, so start must run before the first text. The chime is skipped when
 * there is no SoundManager.
 */
#include "game/fighter/TextCoinManager.h"

#include "engine/core/ComponentRegistry.h"
#include "game/fighter/FloatingTextPool.h"
#include "game/menu/SoundManager.h"

ENGINE_REGISTER_COMPONENT(TextCoinManager)

void TextCoinManager::reflect(engine::Fields& f) {
    f("pref", pref);
    f("maxNum", maxNum);
    f("spacing", spacing);
}

void TextCoinManager::start() {
    Instance = this;
    FloatingTextPool::fill(*this, pref, maxNum, Gos);
}

void TextCoinManager::playEffect(engine::Vec3 pos, const std::string& txt) {
    FloatingTextPool::show(Gos, maxNum, spacing, pos, txt);
    // A coin text means coins were paid: the chime goes with it.
    if (SoundManager::Instance) SoundManager::Instance->playClipCoin();
}
