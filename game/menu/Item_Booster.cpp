/*
 * Stock is loaded whenever the object is enabled, while start finds the parent shop, fills in the
 * price and disables the button of an item that is not sold. A purchase runs in one pass: check
 * the sale and the balance, take the coins, refresh the shop, then store the raised stock. The
 * label and the stored count are both written from the value field.
 */
#include "game/menu/Item_Booster.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menu/Booster_Item.h"
#include "game/menu/EventAnimBuyCompleted.h"
#include "game/menu/InAppManager.h"
#include "game/state/CoinManager.h"
#include "game/state/StoredCount.h"

#include <string>

ENGINE_REGISTER_COMPONENT(Item_Booster)

void Item_Booster::reflect(engine::Fields& f) {
    f("txtValue", txtValue);
    f("key_Booster", key_Booster);
    f("keyUI", keyUI);
    f("price", price);
    f("btnBuy", btnBuy);
    f("txtPrice", txtPrice);
    f.handler("OnClickBuy", &Item_Booster::OnClickBuy);
}

void Item_Booster::onEnable() {
    value = key_Booster.empty() ? 0 : StoredCount::read(key_Booster);
    setValueText(value);
}

void Item_Booster::start() {
    booster_item = getComponentInParent<Booster_Item>();
    if (engine::Text* t = txtPrice.get()) t->text = std::to_string(price);
    if (!onSale() && !m_reported) {
        m_reported = true;
        engine::log::warn("Booster \"{}\" ({}) has {}; it is not sold", keyUI, gameObject().name(),
                          key_Booster.empty() ? "no stored key"
                                              : "a negative price " + std::to_string(price));
    }
    if (engine::Button* b = btnBuy.get()) {
        b->onClick.addListener([this] { OnClickBuy(); });
        // The disabled button is not the only guard: OnClickBuy is also a named handler, so it
        // checks onSale again.
        if (!onSale()) b->interactable = false;
    }
}

void Item_Booster::OnClickBuy() {
    if (!onSale()) return;
    if (price > CoinManager::coin) {
        engine::log::info("Khong du tien");
        // Too few coins: the panel that earns more opens, as the character shop's coins tab does.
        if (InAppManager* coins = engine::Engine::current().findObjectOfType<InAppManager>())
            coins->showInAppNeeding(price);
        return;
    }
    // The balance covers the price here, and onSale has ruled out a negative price, which would
    // add coins. With 250 coins and a price of 100, 150 remain; a balance equal to the price is
    // enough.
    CoinManager::add(-price);
    CoinManager::UpCoin();
    if (booster_item) {
        booster_item->showCoin();
        if (EventAnimBuyCompleted* popup = booster_item->eventbuy.get()) popup->setText(keyUI);
    }
    UpdateBooster();
}

void Item_Booster::UpdateBooster() {
    // Counts up from the stock last loaded, not from a fresh read.
    value = StoredCount::add(value, 1);
    engine::SettingsStore& store = engine::SettingsStore::instance();
    store.setInt(key_Booster, value);
    store.save();
    setValueText(value);
}

void Item_Booster::setValueText(int val) {
    if (engine::Text* t = txtValue.get()) t->text = "X " + std::to_string(val);
}
