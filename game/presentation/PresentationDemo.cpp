/*
 * Runs the presentation helpers and the advert calls from button handlers and, with autoplay, from
 * one timed coroutine that reuses most of the same methods. Scene references are tested before
 * use, so an unset one skips its step while the waits in show() keep their length. Advert results
 * arrive later through callbacks that end in say(), which logs the line and copies it to the
 * status text.
 */
#include "game/presentation/PresentationDemo.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedPlay.h"
#include "engine/ui/Text.h"
#include "game/presentation/CoroutineUtil.h"
#include "game/presentation/EffectFadeCamera.h"
#include "game/presentation/FadeScript.h"
#include "game/presentation/OldTVScript.h"
#include "game/presentation/ScrollSnapRect.h"
#include "game/services/AdsManager.h"

ENGINE_REGISTER_COMPONENT(PresentationDemo)

void PresentationDemo::reflect(engine::Fields& f) {
    f("fade", fade);
    f("oldTV", oldTV);
    f("swoop", swoop);
    f("pager", pager);
    f("stripPanel", stripPanel);
    f("status", status);
    f("autoplay", autoplay);
    f.handler("playFade", &PresentationDemo::playFade);
    f.handler("playOldTV", &PresentationDemo::playOldTV);
    f.handler("playSwoop", &PresentationDemo::playSwoop);
    f.handler("showInterstitial", &PresentationDemo::showInterstitial);
    f.handler("showRewarded", &PresentationDemo::showRewarded);
    f.handler("toggleBanner", &PresentationDemo::toggleBanner);
}

void PresentationDemo::start() {
    // This fade takes 1.0 s and show() first waits 1.5 s, so the first page turn comes after the
    // screen has cleared.
    if (fade) fade->loadIn(1.0f);
    if (autoplay) startRoutine(show());
}

void PresentationDemo::say(const std::string& line) {
    engine::log::info("{}", line);
    if (status) status->text = line;
}

engine::Routine PresentationDemo::fadeOutAndIn() {
    if (!fade) co_return;
    fade->loadOut(0.5f);
    // loadOut() only starts the fade. The wait is 0.2 s longer than its 0.5 s, so the screen stays
    // covered for a moment before the fade-in begins.
    co_await CoroutineUtil::WaitForRealSeconds(0.7f);
    fade->loadIn(0.5f);
}

void PresentationDemo::playFade() {
    startRoutine(fadeOutAndIn());
}

void PresentationDemo::playOldTV() {
    if (oldTV) oldTV->PlayOldTV();
}

void PresentationDemo::playSwoop() {
    if (swoop) swoop->PlayEffect(0);
}

void PresentationDemo::showInterstitial() {
    // The callback can only come when this returns true; on false the line below is the only
    // message.
    const bool ready = AdsManager::showInterstitialAd(
        this, [this](const std::string& advertiser) { say(AdsManager::interstitialClosedLine(advertiser)); });
    if (!ready) say("No interstitial ready (the adverts keep their pace)");
}

void PresentationDemo::showRewarded() {
    const bool ready = AdsManager::showRewardedAd(this, [this](bool completed, const std::string& advertiser) {
        say(AdsManager::rewardedClosedLine(completed, advertiser));
    });
    if (!ready) say("No rewarded video ready");
}

void PresentationDemo::toggleBanner() {
    // The service's own state decides, so the button also works on a banner that show() put up.
    if (engine::adService().isShowingBanner())
        AdsManager::hideBannerAd();
    else
        AdsManager::showBannerAd();
}

// The show: every helper once, in real seconds from the start of the scene.
engine::Routine PresentationDemo::show() {
    co_await CoroutineUtil::WaitForRealSeconds(1.5f);
    if (pager) pager->NextScreen();
    co_await CoroutineUtil::WaitForRealSeconds(1.0f);
    playSwoop();
    co_await CoroutineUtil::WaitForRealSeconds(0.5f);
    playOldTV();
    co_await CoroutineUtil::WaitForRealSeconds(0.5f);
    // The show stands for a round played, so that the interstitials' pace lets its advert through.
    AdsManager::fightBegan();
    showInterstitial();
    co_await CoroutineUtil::WaitForRealSeconds(2.4f);
    engine::scripted::press("/HouseAds/Panel/Close");
    co_await CoroutineUtil::WaitForRealSeconds(0.7f);
    if (pager) pager->NextScreen();
    co_await CoroutineUtil::WaitForRealSeconds(0.5f);
    // Asks first because the toggle button may already have put the banner up; toggleBanner() here
    // would then take it down.
    if (!engine::adService().isShowingBanner()) AdsManager::showBannerAd();
    co_await CoroutineUtil::WaitForRealSeconds(1.2f);
    if (stripPanel) stripPanel->anchoredPosition.x -= 200; // as if flicked: it snaps to the nearest level
    co_await CoroutineUtil::WaitForRealSeconds(2.5f);
    showRewarded();
}
