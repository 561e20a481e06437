#include "game/fighter/TextCoinManager.h"

#include "engine/core/ComponentRegistry.h"
#include "game/menu/SoundManager.h"

ENGINE_REGISTER_COMPONENT(TextCoinManager)

void TextCoinManager::start() {
    Instance = this;
    FloatingTextPoolComponent::start();
}

void TextCoinManager::playEffect(engine::Vec3 pos, const std::string& txt) {
    show(pos, txt);
    // A coin text means coins were paid: the chime goes with it.
    if (SoundManager::Instance) SoundManager::Instance->playClipCoin();
}
