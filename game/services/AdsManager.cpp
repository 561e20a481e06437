#include "game/services/AdsManager.h"

#include <utility>

void AdsManager::initialize() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::adService().initialize();
}

void AdsManager::showInterstitialAd(const engine::Component* requester, engine::AdService::OnClosed onClosed) {
    engine::adService().showInterstitial(requester, std::move(onClosed));
}

void AdsManager::showRewardedAd(const engine::Component* requester, engine::AdService::OnResult onResult) {
    engine::adService().showRewarded(requester, std::move(onResult));
}

void AdsManager::showBannerAd() {
    engine::adService().showBanner();
}

void AdsManager::hideBannerAd() {
    engine::adService().hideBanner();
}
