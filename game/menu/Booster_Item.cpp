/*
 * Refreshes the coin label on every enable, in a fixed order: CoinManager::GetCoin first, then
 * showCoin, which only prints CoinManager::coin as it stands.
 */
#include "game/menu/Booster_Item.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/menu/EventAnimBuyCompleted.h"
#include "game/state/CoinManager.h"

#include <string>

ENGINE_REGISTER_COMPONENT(Booster_Item)

void Booster_Item::reflect(engine::Fields& f) {
    f("txtCoin", txtCoin);
    f("eventbuy", eventbuy);
}

void Booster_Item::onEnable() {
    CoinManager::GetCoin();
    showCoin();
}

void Booster_Item::showCoin() {
    if (engine::Text* t = txtCoin.get()) t->text = std::to_string(CoinManager::coin);
}
