/*
 * Runs one daily reward card through its three looks: covered, open and collected. _Start gives it
 * a day and an amount, _blockButton and showCollected set the look, and check__ loads the stored
 * state into coinGeted. A click relies on that flag alone, so check__ has to run before a click
 * can know of an earlier collection. Paying stores the day, adds the coins, changes the look and
 * tells DailyManager, then a routine closes the panel.
 */
#include "game/menu/ButtonGetCoin.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/DailyManager.h"
#include "game/state/CoinManager.h"

#include <charconv>

ENGINE_REGISTER_COMPONENT(ButtonGetCoin)

using engine::SettingsStore;

void ButtonGetCoin::reflect(engine::Fields& f) {
    f("day", day);
    f("coin", coin);
    f("txtTitle", txtTitle);
    f("txtCoin", txtCoin);
    f("iconcoin", iconcoin);
    f("btn", btn);
    f("block", block);
    f("collectedMark", collectedMark);
    f.handler("onClickBtn", &ButtonGetCoin::onClickBtn);
}

void ButtonGetCoin::_Start(const std::string& nameDay, int _coin) {
    day = nameDay;
    coin = std::to_string(_coin);
    // The listener is added once per card; a second _Start would otherwise make one tap call
    // onClickBtn twice.
    if (engine::Button* b = btn.get(); b && !listening) {
        listening = true;
        b->onClick.addListener([this] { onClickBtn(); });
    }
    if (engine::Text* t = txtCoin.get()) t->text = coin;
    if (engine::Text* t = txtTitle.get()) t->text = day;
}

void ButtonGetCoin::_blockButton(bool state) {
    // The tick goes down in both states, which is why showCollected calls this first and raises
    // the tick afterwards.
    if (engine::GameObject* g = collectedMark.get()) g->setActive(false);
    if (engine::GameObject* g = block.get()) g->setActive(state);
    // The overlay sits on the button itself, so the button is also switched off while covered.
    if (engine::Button* b = btn.get()) b->interactable = !state;
    const engine::Color label = state ? engine::Color{1, 1, 1, 1} : engine::Color{1, 1, 0, 1};
    if (engine::Text* t = txtTitle.get()) t->color = label;
    if (engine::Text* t = txtCoin.get()) t->color = label;
    if (engine::Image* i = iconcoin.get()) i->setAlpha(state ? 0.7f : 1.f);
}

void ButtonGetCoin::showCollected() {
    _blockButton(false);
    if (engine::GameObject* g = collectedMark.get()) g->setActive(true);
    // Switched off like a covered day, but without the cover: the lit card and its tick say
    // "collected", where the cover says "not today".
    if (engine::Button* b = btn.get()) b->interactable = false;
}

bool ButtonGetCoin::check__() {
    // A day never stored reads as 0, hence not collected; only a stored 1 counts.
    coinGeted = SettingsStore::instance().getInt(day, 0) == 1;
    return coinGeted;
}

void ButtonGetCoin::onClickBtn() {
    if (coinGeted) return;
    // Set before any other work, so a further tap during the closing delay returns at the top.
    coinGeted = true;
    SettingsStore& s = SettingsStore::instance();
    // The day is stored and saved ahead of the coins, so a run cut off between the two does not
    // find it unpaid.
    s.setInt(day, 1);
    s.save();
    if (DailyManager::Instance) DailyManager::Instance->resetAlldayly(day);
    int amount = 0;
    // Text that is not a number, or is too large for an int, leaves amount at 0; "50" gives 50.
    std::from_chars(coin.data(), coin.data() + coin.size(), amount);
    CoinManager::add(amount);
    CoinManager::UpCoin();
    if (DailyManager::Instance) DailyManager::Instance->showTextCoinEffect();
    showCollected();
    if (DailyManager::Instance) DailyManager::Instance->collectedToday();
    startRoutine(delay());
}

engine::Routine ButtonGetCoin::delay() {
    co_await engine::waitRealSeconds(1.5f);
    if (DailyManager::Instance) DailyManager::Instance->clickBackDaily();
}
