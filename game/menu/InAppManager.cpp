/*
 * Opening the coin panel freezes play through timeScale and BadLogic::pause, and hiding it
 * releases both. A press for coins passes a callback to AdsManager, and the payment happens in
 * that callback, not in the press. Each scene reference is tested before use, so a missing label
 * or popup skips its own update without blocking the payment.
 */
#include "game/menu/InAppManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/menu/EventAnimBuyCompleted.h"
#include "game/menu/SelectModeScript.h"
#include "game/presentation/NoticeText.h"
#include "game/services/AdsManager.h"
#include "game/state/BadLogic.h"
#include "game/state/CoinManager.h"

ENGINE_REGISTER_COMPONENT(InAppManager)

void InAppManager::reflect(engine::Fields& f) {
    f("pannelInApp", pannelInApp);
    f("effectAddCoin", effectAddCoin);
    f("txtCoin", txtCoin);
    f("notice", notice);
    f("noVideoMessage", noVideoMessage);
    f("needCoinsMessage", needCoinsMessage);
    f.handler("showInApp", &InAppManager::showInApp);
    f.handler("hideInApp", &InAppManager::hideInApp);
    f.handler("ClickGetCoin", &InAppManager::ClickGetCoin);
}

void InAppManager::showInApp() {
    if (engine::GameObject* p = pannelInApp.get()) p->setActive(true);
    if (engine::Text* t = txtCoin.get()) t->text = std::to_string(CoinManager::coin);
    engine::Time::timeScale = 0.f;
    BadLogic::pause = true;
}

void InAppManager::hideInApp() {
    if (engine::GameObject* p = pannelInApp.get()) p->setActive(false);
    // Sets normal speed outright instead of restoring the value held before showInApp.
    engine::Time::timeScale = 1.f;
    BadLogic::pause = false;
}

// The panel opens even when nothing is missing; only the notice is skipped then. At a price of 500
// with 320 coins held, the first "{n}" becomes 180, and a message without that mark is shown
// unchanged.
void InAppManager::showInAppNeeding(long long price) {
    showInApp();
    const long long missing = price - static_cast<long long>(CoinManager::coin);
    if (missing <= 0 || !notice) return;
    std::string text = needCoinsMessage;
    if (const size_t at = text.find("{n}"); at != std::string::npos) text.replace(at, 3, std::to_string(missing));
    notice->show(text);
}

void InAppManager::ClickGetCoin(int) {
    const bool ready = AdsManager::showRewardedAd(
        this, [this](bool completed, const std::string& a) { CompleteMethod(completed, a); });
    if (!ready && notice) notice->show(noVideoMessage);
}

void InAppManager::CompleteMethod(bool completed, const std::string& advertiser) {
    engine::log::info("Closed rewarded from: {} -> Completed {}", advertiser, completed ? "True" : "False");
    // An ad that was not completed is logged but pays nothing.
    if (!completed) return;
    CoinManager::add(200);
    CoinManager::UpCoin();
    if (EventAnimBuyCompleted* e = effectAddCoin.get()) e->setTextCoin("200");
    if (engine::Text* t = txtCoin.get()) t->text = std::to_string(CoinManager::coin);
    if (SelectModeScript::Instance) SelectModeScript::Instance->setCoin(CoinManager::coin);
}
