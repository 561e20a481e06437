/*
 * Opens a coin panel that freezes the game, offers a rewarded advert and pays out when the advert
 * was completed. The click only starts the advert; the payment waits for its callback, which
 * updates the balance first and the displays after it.
 */
#include "game/menu/InAppManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/menu/EventAnimBuyCompleted.h"
#include "game/menu/SelectModeScript.h"
#include "game/services/AdsManager.h"
#include "game/state/BadLogic.h"
#include "game/state/CoinManager.h"

ENGINE_REGISTER_COMPONENT(InAppManager)

void InAppManager::reflect(engine::Fields& f) {
    f("pannelInApp", pannelInApp);
    f("effectAddCoin", effectAddCoin);
    f("txtCoin", txtCoin);
    f.handler("showInApp", &InAppManager::showInApp);
    f.handler("hideInApp", &InAppManager::hideInApp);
    f.handler("ClickGetCoin", &InAppManager::ClickGetCoin);
}

void InAppManager::showInApp() {
    if (engine::GameObject* p = pannelInApp.get()) p->setActive(true);
    if (engine::Text* t = txtCoin.get()) t->text = std::to_string(CoinManager::coin);
    // The time scale and the pause flag are shared by the whole game, so a shown panel needs
    // hideInApp() to set them running again.
    engine::Time::timeScale = 0.f;
    BadLogic::pause = true;
}

void InAppManager::hideInApp() {
    if (engine::GameObject* p = pannelInApp.get()) p->setActive(false);
    engine::Time::timeScale = 1.f;
    BadLogic::pause = false;
}

void InAppManager::ClickGetCoin(int) {
    AdsManager::showRewardedAd(
        this, [this](bool completed, const std::string& a) { CompleteMethod(completed, a); });
}

void InAppManager::CompleteMethod(bool completed, const std::string& advertiser) {
    engine::log::info("Closed rewarded from: {} -> Completed {}", advertiser, completed ? "True" : "False");
    // An advert closed early ends here, with the log line written but no coins paid.
    if (!completed) return;
    // The payment comes before the labels because both of them read CoinManager::coin and would
    // otherwise show the old balance.
    CoinManager::add(200);
    CoinManager::UpCoin();
    if (EventAnimBuyCompleted* e = effectAddCoin.get()) e->setTextCoin("200");
    if (engine::Text* t = txtCoin.get()) t->text = std::to_string(CoinManager::coin);
    if (SelectModeScript::Instance) SelectModeScript::Instance->setCoin(CoinManager::coin);
}
