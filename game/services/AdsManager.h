#pragma once
// The game's wrapper around the advertising service: the four requests the game makes and the
// start-up step. Each caller passes itself, so that an advert closing after its scene was
// unloaded calls nobody.
#include "engine/services/AdService.h"

namespace engine {
class Component;
}

struct AdsManager {
    /// Start-up: the ads SDK first (not awaited), then the service; later calls do nothing.
    static void initialize();
    static void showInterstitialAd(const engine::Component* requester, engine::AdService::OnClosed onClosed);
    static void showRewardedAd(const engine::Component* requester, engine::AdService::OnResult onResult);
    static void showBannerAd();
    static void hideBannerAd();
};
