#pragma once
// The game's wrapper around the advertising service: the four requests the game makes and the
// start-up step. Each caller passes itself, so that an advert closing after its scene was
// unloaded calls nobody.
//
// Which service answers is chosen once at start-up: the house adverts when playing
// (useHouseAds), the scripted one in simulations, tests and benchmarks (useScriptedAds).
#include "engine/services/AdService.h"
#include "engine/services/ScriptedAdService.h"

#include <string>

namespace engine {
class Component;
}

struct AdsManager {
    /// Start-up: the ads SDK first (not awaited), then the service; later calls do nothing.
    static void initialize();
    /// Each returns whether an advert was ready (false: nothing shown, no callback ever).
    static bool showInterstitialAd(const engine::Component* requester, engine::AdService::OnClosed onClosed);
    static bool showRewardedAd(const engine::Component* requester, engine::AdService::OnResult onResult);
    static void showBannerAd();
    static void hideBannerAd();

    /// What the advertising service is told of play, so that interstitials keep their pace (none
    /// over a countdown or a fight, a fight between two of them) and no advert shows what the
    /// mode in play does not have.
    static void fightBegan();
    static void setFightRunning(bool running);
    /// The word for the boosters, as the adverts that show them name it.
    static constexpr const char* kBoosters = "boosters";
    static void setModeHasBoosters(bool has);

    /// Installs the house adverts, their settings and adverts read from the content's ads.json on
    /// first use.
    static void useHouseAds();
    /// Installs the scripted service with these answers and returns it (valid until another
    /// service is installed).
    static engine::ScriptedAdService& useScriptedAds(engine::ScriptedAdAnswer interstitial = {},
                                                     engine::ScriptedAdAnswer rewarded = {});

    /// The callers' log lines, word for word: "Interstitial closed from: <advertiser> -> Resume Game "
    /// and "Closed rewarded from: <advertiser> -> Completed True|False".
    static std::string interstitialClosedLine(const std::string& advertiser);
    static std::string rewardedClosedLine(bool completed, const std::string& advertiser);
};
