/*
 * Keeps the shop page in step with one selected character index. Enabling the page or switching
 * tabs puts the selection back on character 0, while a click on a cell moves it. ChangePrice
 * records the index with its price, and the ownership, in-use and buying steps read them from
 * there. Buying writes the ownership flag and then runs the same steps as choosing an owned
 * character.
 */
#include "game/menu/ShopManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/ChangeSkills.h"
#include "game/state/CoinManager.h"
#include "game/state/SavedProgress.h"

ENGINE_REGISTER_COMPONENT(ShopManager)

using engine::SettingsStore;

void ShopManager::reflect(engine::Fields& f) {
    f("onoff", onoff);
    f("btnShop", btnShop);
    f("typeShop", typeShop);
    f("khungchon", khungchon);
    f("inused", inused);
    f("listPriceCharater", listPriceCharater);
    f("price", price);
    f("nameCharater", nameCharater);
    f("namePreview", namePreview);
    f("listSkils", listSkils);
    f("skils", skils);
    f("btnBuySkill", btnBuySkill);
    f("totalCoint", totalCoint);
    f("ownedMark", ownedMark);
    f("priceRow", priceRow);
    f.handler("ClickBtnShop", &ShopManager::ClickBtnShop);
    f.handler("ClickChooseCharater", &ShopManager::ClickChooseCharater);
    f.handler("BuySkill", &ShopManager::BuySkill);
}

void ShopManager::onEnable() {
    UpdateTotalCoint();
    ClickBtnShop(0);
    TypeShop(0);
    selectOnly(0);
    ChangeName(0);
    ChangePrice(0);
    ChangeSkill(0);
    CheckUnlockSkill();
    // The stored number is one above the index, so 3 turns on inused[2]. 0, also the default when
    // nothing is stored, leaves the markers as they are.
    const int k = SettingsStore::instance().getInt("KEYUSECHARECTOR", 0);
    if (k > static_cast<int>(inused.size())) {
        engine::log::info("Stored character {} is past the {} characters of the shop; no marker moves", k,
                          inused.size());
    } else if (k > 0) {
        for (size_t i = 0; i < inused.size(); ++i)
            if (engine::GameObject* g = inused[i].get()) g->setActive(static_cast<int>(i) + 1 == k);
    }
}

void ShopManager::UpdateTotalCoint() {
    if (engine::Text* t = totalCoint.get()) t->text = std::to_string(CoinManager::coin);
}

void ShopManager::ClickBtnShop(int index) {
    for (auto& b : btnShop)
        if (engine::Button* btn = b.get())
            if (auto* img = btn->getComponent<engine::Image>(); img && onoff.size() > 1) {
                img->sprite = onoff[1];
                img->setNativeSize();
            }
    // An index outside the list, such as -1, marks no tab, and -1 also makes TypeShop hide every
    // page.
    if (index >= 0 && index < static_cast<int>(btnShop.size()) && !onoff.empty())
        if (engine::Button* btn = btnShop[static_cast<size_t>(index)].get())
            if (auto* img = btn->getComponent<engine::Image>()) {
                img->sprite = onoff[0];
                img->setNativeSize();
            }
    TypeShop(index);
    // A tab switch drops the earlier choice. ChangePrice(0) has to come before CheckUnlockSkill,
    // which judges the character in indexSkill.
    selectOnly(0);
    ChangeName(0);
    ChangePrice(0);
    ChangeSkill(0);
    CheckUnlockSkill();
}

void ShopManager::TypeShop(int index) {
    for (size_t i = 0; i < typeShop.size(); ++i)
        if (engine::GameObject* g = typeShop[i].get()) g->setActive(static_cast<int>(i) == index);
}

// Read back from the pages' active flags, so there is no separate tab number to keep in step with
// TypeShop.
int ShopManager::shownTab() const {
    for (size_t i = 0; i < typeShop.size(); ++i)
        if (engine::GameObject* g = typeShop[i].get(); g && g->activeSelf()) return static_cast<int>(i);
    return -1;
}

void ShopManager::selectOnly(int index) {
    for (size_t i = 0; i < khungchon.size(); ++i)
        if (engine::GameObject* g = khungchon[i].get()) g->setActive(static_cast<int>(i) == index);
}

void ShopManager::ChangeName(int index) {
    if (!valid(index)) return;
    if (engine::Text* t = namePreview.get()) t->text = nameCharater[static_cast<size_t>(index)];
}

// The one place in this class where the selection moves: indexSkill and curPrice change together,
// so a purchase charges the price of the character it unlocks. An index without a name or a price
// leaves both untouched.
void ShopManager::ChangePrice(int index) {
    if (!valid(index) || index >= static_cast<int>(listPriceCharater.size())) return;
    curPrice = listPriceCharater[static_cast<size_t>(index)];
    indexSkill = index;
    if (engine::Text* t = price.get()) t->text = std::to_string(curPrice);
}

void ShopManager::ChangeSkill(int index) {
    if (index < 0 || index >= static_cast<int>(listSkils.size())) return;
    if (engine::Image* img = skils.get()) img->sprite = listSkils[static_cast<size_t>(index)];
}

bool ShopManager::owns(int index) const {
    if (!valid(index)) return false;
    // A character that costs nothing (the first one) is everyone's from the start: it offers no
    // BUY button at a price of 0.
    const size_t i = static_cast<size_t>(index);
    if (i < listPriceCharater.size() && listPriceCharater[i] <= 0) return true;
    // A name that was never stored reads as 0, and nothing but exactly 1 counts as bought.
    return SettingsStore::instance().getInt(nameCharater[i], 0) == 1;
}

void ShopManager::CheckUnlockSkill() {
    const bool owned = owns(indexSkill);
    if (engine::Button* b = btnBuySkill.get()) b->gameObject().setActive(!owned);
    if (engine::GameObject* g = ownedMark.get()) g->setActive(owned);
    if (engine::GameObject* g = priceRow.get()) g->setActive(!owned);
}

// ChangePrice has to run before the last two calls, as both read indexSkill. An owned character
// goes into use on this click; one not owned is just previewed and the stored choice stays.
void ShopManager::ClickChooseCharater(int index) {
    if (!valid(index)) return;
    selectOnly(index);
    ChangeName(index);
    ChangeSkill(index);
    ChangePrice(index);
    CheckUnlockSkill();
    CheckCharacterInUse();
}

void ShopManager::CheckCharacterInUse() {
    if (!owns(indexSkill)) return;
    for (size_t i = 0; i < inused.size(); ++i)
        if (engine::GameObject* g = inused[i].get()) g->setActive(static_cast<int>(i) == indexSkill);
    SettingsStore::instance().setInt("KEYUSECHARECTOR", indexSkill + 1);
    // BuySkill calls no save itself, so the ownership flag it has just set is written out here
    // too.
    SettingsStore::instance().save();
    // The menu's fighter changes clothes at once.
    for (ChangeSkills* c : engine::Engine::current().findObjectsOfType<ChangeSkills>())
        c->refresh();
}

void ShopManager::BuySkill() {
    if (!valid(indexSkill) || curPrice < 0) return; // a negative price would pay for the purchase
    const std::string& key = nameCharater[static_cast<size_t>(indexSkill)];
    if (SavedProgress::isReservedKey(key)) {
        // Its ownership flag would overwrite one of the game's own stored values.
        engine::log::error("Character \"{}\" is stored under a key the game keeps for itself: not sold", key);
        return;
    }
    // Having exactly the price is enough. With 300 coins and a price of 500 nothing is charged;
    // tab 2 opens instead, and the selection falls back to character 0.
    if (CoinManager::coin < curPrice) {
        TypeShop(2);
        ClickBtnShop(2);
        return;
    }
    CoinManager::add(-curPrice);
    CoinManager::UpCoin();
    UpdateTotalCoint();
    // Has to come before the two checks below: owns() reads this flag, and without it a character
    // with a price would keep its BUY button and CheckCharacterInUse would return early.
    SettingsStore::instance().setInt(nameCharater[static_cast<size_t>(indexSkill)], 1);
    // The preview turns to the owned look at once: no BUY, no price, the owned mark.
    CheckUnlockSkill();
    CheckCharacterInUse();
}
