/*
 * Shows the player's coin balance on start and lets other code refresh the label through Instance.
 */
#include "game/menu/SelectModeScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/state/CoinManager.h"

#include <string>

ENGINE_REGISTER_COMPONENT(SelectModeScript)

void SelectModeScript::reflect(engine::Fields& f) {
    f("txtCoin", txtCoin);
}

void SelectModeScript::onEnable() {
    // The first one enabled keeps Instance while that reference holds.
    if (!Instance) Instance = engine::Ref<SelectModeScript>(this);
}

void SelectModeScript::start() {
    // Called before the shared balance is read for the label.
    CoinManager::GetCoin();
    setCoin(CoinManager::coin);
}

void SelectModeScript::setCoin(int coin) {
    if (engine::Text* t = txtCoin.get()) t->text = std::to_string(coin);
}
