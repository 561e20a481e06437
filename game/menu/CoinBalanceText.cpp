/*
 * Compares the balance with the number last shown on each late update, and rewrites the label only
 * when they differ or the text is empty.
 */
#include "game/menu/CoinBalanceText.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/state/CoinManager.h"

#include <string>

ENGINE_REGISTER_COMPONENT(CoinBalanceText)

void CoinBalanceText::reflect(engine::Fields& f) {
    f("txtCoin", txtCoin);
}

void CoinBalanceText::lateUpdate() {
    engine::Text* t = txtCoin.get();
    if (!t || (m_shown == CoinManager::coin && !t->text.empty())) return;
    m_shown = CoinManager::coin;
    t->text = std::to_string(m_shown);
}
