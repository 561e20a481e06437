/*
 * Keeps a gift's unlocked flag and roll count in the settings store and pays coins for its rolls.
 * awake restores both values, and choxemvideo unlocks the gift and starts a fresh count. From
 * there OnCLickQua opens the panel, OnFinishVideo starts the roll's animation through
 * PanelWatchVideo, and randomCoin counts and pays a roll. The two show methods redraw from the
 * fields and not from the store, so they must run after a field changes.
 */
#include "game/menu/WatchVideoGetCoin.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/menu/EventAnimBuyCompleted.h"
#include "game/menu/PanelWatchVideo.h"
#include "game/state/CoinManager.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(WatchVideoGetCoin)

using engine::SettingsStore;

void WatchVideoGetCoin::reflect(engine::Fields& f) {
    f("countVideo", countVideo);
    f("goPanel", goPanel);
    f("txtCoin", txtCoin);
    f("blockClick", blockClick);
    f("blockQua", blockQua);
    f("effetQua", effetQua);
    f("buy", buy);
    f("txtCount", txtCount);
    f("videoTime", videoTime);
    f("btnRoll", btnRoll);
    f("spentRollAlpha", spentRollAlpha);
    f.handler("OnCLickQua", &WatchVideoGetCoin::OnCLickQua);
    f.handler("clickBack", &WatchVideoGetCoin::clickBack);
    f.handler("OnFinishVideo", &WatchVideoGetCoin::OnFinishVideo);
}

void WatchVideoGetCoin::awake() {
    Instance = engine::Ref<WatchVideoGetCoin>(this);
    SettingsStore& s = SettingsStore::instance();
    watchVideo = s.getInt("WATCHVIDEO", 0) == 1;
    countVideo = s.getInt("COUNTVIDEO", 0);
    showLock();
    showRollsLeft();
}

void WatchVideoGetCoin::start() {
    if (engine::GameObject* p = goPanel.get()) p->setActive(false);
}

// The blockers and the glow are exact opposites, both driven by watchVideo.
void WatchVideoGetCoin::showLock() {
    if (engine::GameObject* g = blockClick.get()) g->setActive(!watchVideo);
    if (engine::GameObject* g = blockQua.get()) g->setActive(!watchVideo);
    if (engine::GameObject* g = effetQua.get()) g->setActive(watchVideo);
}

void WatchVideoGetCoin::choxemvideo() {
    watchVideo = true;
    SettingsStore& s = SettingsStore::instance();
    s.setInt("WATCHVIDEO", 1);
    s.setInt("COUNTVIDEO", 0);
    s.save();
    // Reset before showRollsLeft reads it: a count left at 3 of 3 would show 0 rolls and a dead
    // button on a newly unlocked gift.
    countVideo = 0;
    showLock();
    showRollsLeft();
}

void WatchVideoGetCoin::OnCLickQua() {
    if (!watchVideo) return; // the blocker covers the gift button while it is locked
    if (engine::GameObject* p = goPanel.get()) p->setActive(true);
    showRollsLeft();
    CoinManager::GetCoin();
    setCoinText();
}

void WatchVideoGetCoin::clickBack() {
    if (engine::GameObject* p = goPanel.get()) p->setActive(false);
}

void WatchVideoGetCoin::OnFinishVideo() {
    if (countVideo >= videoTime) return; // no rolls left (a second tap after the last roll)
    if (PanelWatchVideo::Instance) PanelWatchVideo::Instance->StartAnim();
}

// Does not check for remaining rolls itself; that test is in OnFinishVideo, before the animation
// starts.
void WatchVideoGetCoin::randomCoin(int coin) {
    ++countVideo;
    showRollsLeft();
    CoinManager::GetCoin();
    CoinManager::add(coin);
    CoinManager::UpCoin();
    setCoinText();
    SettingsStore& s = SettingsStore::instance();
    // The last roll locks the gift but leaves countVideo at videoTime, so the panel, still open,
    // shows 0 and its roll button stays off.
    if (countVideo >= videoTime) {
        watchVideo = false;
        showLock();
        s.setInt("WATCHVIDEO", 0);
        s.save();
    }
    // Stored after each roll, so a restart cannot give rolls back: after two of three, awake reads
    // 2 and shows 1 left.
    s.setInt("COUNTVIDEO", countVideo);
    s.save();
    if (EventAnimBuyCompleted* b = buy.get()) b->setTextCoin("+ " + std::to_string(coin));
}

void WatchVideoGetCoin::showRollsLeft() {
    if (engine::Text* t = txtCount.get()) t->text = std::to_string(videoTime - countVideo);
    engine::Button* b = btnRoll.get();
    if (!b) return;
    const bool left = countVideo < videoTime;
    b->interactable = left;
    if (auto* group = b->getComponent<engine::CanvasGroup>())
        group->alpha = left ? 1.f : std::clamp(spentRollAlpha, 0.f, 1.f);
}

void WatchVideoGetCoin::setCoinText() {
    if (engine::Text* t = txtCoin.get()) t->text = std::to_string(CoinManager::coin);
}
