#include "app/SimCommand.h"

#include "app/ContentPaths.h"
#include "game/match/MatchRunner.h"
#include "game/services/AdsManager.h"

#include <iostream>

int runSim(const SimOptions& options) {
    // Simulations answer adverts from the script, never from the house adverts on screen.
    engine::ScriptedAdAnswer interstitial{options.adsFill, true, options.adDelay};
    engine::ScriptedAdAnswer rewarded{options.adsFill, options.rewardedComplete, options.adDelay};
    AdsManager::useScriptedAds(interstitial, rewarded);
    AdsManager::initialize();
    MatchRunOptions run;
    run.scene = options.scene;
    run.contentDir = options.contentDir;
    run.dataDir = options.dataDir;
    run.seed = options.seed;
    run.autoplay = options.autoplay;
    run.revive = options.revive;
    run.seconds = options.seconds;
    run.loadContent = loadGameContent;
    const MatchResult result = runMatch(run);
    std::cout << result.toJsonLine() << std::endl;
    return result.ok ? 0 : 1;
}
