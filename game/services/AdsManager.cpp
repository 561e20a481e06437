/*
 * Forwards the game's advert requests and its state of play to whichever service
 * engine::adService() returns, and words the log lines for closed adverts. useHouseAds() and
 * useScriptedAds() replace that service, and later requests go to the new one. The only state kept
 * here is whether initialize() has run.
 */
#include "game/services/AdsManager.h"

#include "engine/assets/HouseAdContent.h"
#include "engine/services/HouseAdService.h"

#include <memory>
#include <utility>

void AdsManager::initialize() {
    static bool done = false;
    // The flag belongs to the process and not to the service, so the service has to be installed
    // before the first call: one installed later is not initialised from here.
    if (done) return;
    done = true;
    engine::adService().initialize();
}

bool AdsManager::showInterstitialAd(const engine::Component* requester,
                                    engine::AdService::OnClosed onClosed) {
    return engine::adService().showInterstitial(requester, std::move(onClosed));
}

bool AdsManager::showRewardedAd(const engine::Component* requester, engine::AdService::OnResult onResult) {
    return engine::adService().showRewarded(requester, std::move(onResult));
}

void AdsManager::fightBegan() {
    engine::adService().noteRoundBegan();
}

void AdsManager::setFightRunning(bool running) {
    engine::adService().setRoundRunning(running);
}

void AdsManager::setModeHasBoosters(bool has) {
    if (has)
        engine::adService().setMissingFeatures({});
    else
        engine::adService().setMissingFeatures({kBoosters});
}

void AdsManager::showBannerAd() {
    engine::adService().showBanner();
}

void AdsManager::hideBannerAd() {
    engine::adService().hideBanner();
}

void AdsManager::useHouseAds() {
    engine::setAdService(
        std::make_unique<engine::HouseAdService>([] { return engine::loadHouseAdContent(); }));
}

engine::ScriptedAdService& AdsManager::useScriptedAds(engine::ScriptedAdAnswer interstitial,
                                                      engine::ScriptedAdAnswer rewarded) {
    auto service = std::make_unique<engine::ScriptedAdService>(interstitial, rewarded);
    // Taken before the move, which leaves the pointer null. The object itself does not move, so
    // the reference stays good.
    engine::ScriptedAdService& ref = *service;
    engine::setAdService(std::move(service));
    return ref;
}

std::string AdsManager::interstitialClosedLine(const std::string& advertiser) {
    return "Interstitial closed from: " + advertiser + " -> Resume Game ";
}

std::string AdsManager::rewardedClosedLine(bool completed, const std::string& advertiser) {
    // The flag is written the way the game has always written it: True / False.
    return "Closed rewarded from: " + advertiser + " -> Completed " + (completed ? "True" : "False");
}
