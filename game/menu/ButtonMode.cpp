/*
 * Fills one entry of the mode list from a MODEINFO and handles opening and buying that mode.
 * _SETUP comes first: it copies the entry, reads the stored lock flag and stars, and sets texts,
 * buttons and title colour from them. A press on the unlock button then leads to the coin panel,
 * to ConfirmUnlock, or straight to unlockNow, which pays, stores the flag and updates the entry.
 * The balance is shared through CoinManager.
 */
#include "game/menu/ButtonMode.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/ConfirmUnlock.h"
#include "game/menu/InAppManager.h"
#include "game/menu/LevelManager.h"
#include "game/menu/SelectModeScript.h"
#include "game/menu/StartManager.h"
#include "game/state/CoinManager.h"
#include "game/state/RAMMode.h"
#include "game/state/SavedProgress.h"

ENGINE_REGISTER_COMPONENT(ButtonMode)

using engine::SettingsStore;

void ButtonMode::reflect(engine::Fields& f) {
    f("key", key);
    f("info", info);
    f("numStarActive", numStarActive);
    f("bttnMode", bttnMode);
    f("bttnUnlock", bttnUnlock);
    f("txtPriceUnlock", txtPriceUnlock);
    f("imgUnlock", imgUnlock);
    f("priceUnlock", priceUnlock);
    f("colors", colors);
    f("txtTitle", txtTitle);
    f("imageMap", imageMap);
    f.handler("OnClickButton", &ButtonMode::OnClickButton);
    f.handler("onClick_bttnUnlock", &ButtonMode::onClick_bttnUnlock);
}

void ButtonMode::awake() {
    // The listening flag keeps a repeated awake from adding a second listener, which would handle
    // one press twice.
    if (engine::Button* b = bttnUnlock.get(); b && !listening) {
        listening = true;
        b->onClick.addListener([this] { onClick_bttnUnlock(); });
    }
}

void ButtonMode::_SETUP(const MODEINFO& entry) {
    CURmodeInfo = entry;
    // Set before the star count and the lock flag are read below, because both are looked up by
    // this key.
    key = entry.keyMode;
    if (engine::Image* img = imageMap.get(); img && !entry.imageMode.empty())
        if (engine::SpritePtr s = engine::SpriteLibrary::instance().findOrLoad(entry.imageMode))
            img->sprite = s;
    // A negative price would pay the player for the unlock: the mode is free instead.
    priceUnlock = entry.price;
    if (priceUnlock < 0) {
        engine::log::warn("Mode \"{}\" has a negative price ({}): unlocked for 0 coins", entry.keyMode, priceUnlock);
        priceUnlock = 0;
    }
    maxLevel = entry.maxLevel;
    nameUI = entry.nameUI;
    if (engine::Text* t = txtPriceUnlock.get()) t->text = std::to_string(priceUnlock);
    const int stars = getTotalNumStarMode(maxLevel);
    // Three stars are possible per level, so 7 stars over 10 levels read "7/30". 3LL makes the
    // product 64-bit, so a large maxLevel cannot overflow it.
    if (engine::Text* t = info.get()) t->text = std::to_string(stars) + "/" + std::to_string(3LL * maxLevel);
    // Only a stored 1 means unlocked. A missing value reads as 0, so even a mode priced 0 stays
    // locked until its unlock button is used.
    unlocked = SettingsStore::instance().getInt(key + "unlocked", 0) == 1;
    SetStatus(unlocked);
    if (engine::Text* t = txtTitle.get()) t->text = nameUI;
    setTitleColor(unlocked ? 0 : 1);
}

int ButtonMode::getTotalNumStarMode(int level) {
    MODEINFO m;
    m.keyMode = key;
    m.maxLevel = level;
    numStarActive = SavedProgress::modeStars(m);
    return numStarActive;
}

// Changes only what is shown and pressable; the unlocked field is the caller's to keep in step, as
// unlockNow does.
void ButtonMode::SetStatus(bool statusUnlock) {
    if (engine::Button* b = bttnMode.get()) b->interactable = statusUnlock;
    if (engine::Button* b = bttnUnlock.get()) b->gameObject().setActive(!statusUnlock);
    if (engine::Text* t = txtPriceUnlock.get()) t->gameObject().setActive(!statusUnlock);
    if (engine::GameObject* g = imgUnlock.get()) g->setActive(!statusUnlock);
}

// Compares price and balance and does not look at the unlocked field; a price of 500 with exactly
// 500 coins passes.
bool ButtonMode::checkUnlocked() const {
    return priceUnlock <= CoinManager::coin;
}

void ButtonMode::OnClickButton() {
    if (!unlocked) return; // a locked mode's button is disabled; a click from code does nothing either
    RAMMode::maxlevel = maxLevel;
    // The level list is given its mode before StartManager opens it on the next line.
    if (LevelManager::Instance) LevelManager::Instance->_setInfo(CURmodeInfo);
    if (StartManager::Instance) StartManager::Instance->activeLevelManager();
}

void ButtonMode::onClick_bttnUnlock() {
    if (unlocked) return;
    if (!checkUnlocked()) {
        engine::log::info("Khong du tien unlock mode");
        // Too few coins: the panel that earns more opens and says how many are missing.
        if (InAppManager* coins = engine::findObjectOfType<InAppManager>()) coins->showInAppNeeding(priceUnlock);
        return;
    }
    // Coins are spent only after the player says yes to the question naming mode and price.
    if (ConfirmUnlock* ask = engine::Engine::current().findObjectOfType<ConfirmUnlock>()) {
        ask->ask(*this);
        return;
    }
    unlockNow();
}

void ButtonMode::unlockNow() {
    // Tested again because the balance or the lock may have changed while the question was open;
    // paying regardless could overdraw the balance or charge twice.
    if (unlocked || !checkUnlocked()) return;
    CoinManager::add(-priceUnlock);
    CoinManager::UpCoin();
    if (SelectModeScript::Instance) SelectModeScript::Instance->setCoin(CoinManager::coin);
    SettingsStore& s = SettingsStore::instance();
    s.setInt(key + "unlocked", 1);
    // Level 1 is stored as 4, open but not won, so it adds nothing to the star count.
    s.setInt(SavedProgress::levelKey(key, 1), 4);
    s.save();
    unlocked = true;
    setTitleColor(0);
    SetStatus(true);
}

void ButtonMode::setTitleColor(size_t index) {
    // With fewer colours than the index needs, the title keeps the colour it has.
    if (engine::Text* t = txtTitle.get(); t && index < colors.size()) t->color = colors[index];
}
