#include "app/SimCommand.h"

#include "app/ContentPaths.h"
#include "game/match/MatchRunner.h"
#include "game/menu/MenuPlaythrough.h"
#include "game/services/AdsManager.h"
#include "engine/ui/ScriptedPlay.h"

#include <iostream>

int runSim(const SimOptions& options) {
    // Simulations answer adverts from the script, never from the house adverts on screen.
    engine::ScriptedAdAnswer interstitial{options.adsFill, true, options.adDelay};
    engine::ScriptedAdAnswer rewarded{options.adsFill, options.rewardedComplete, options.adDelay};
    AdsManager::useScriptedAds(interstitial, rewarded);
    AdsManager::initialize();
    if (options.fromMenu) {
        PlaythroughOptions play;
        play.contentDir = options.contentDir;
        play.dataDir = options.dataDir;
        play.seed = options.seed;
        play.levels = options.levels;
        play.autoplay = options.policy == MatchPolicy::Bot;
        play.loadContent = loadGameContent;
        const PlaythroughResult r =
            playFromMenu(play, [](const PlayedLevel& l) { std::cout << l.toJsonLine() << std::endl; });
        if (!r.ok) std::cerr << "ragfight sim --from-menu: " << r.error << " (seed " << r.seed << ")\n";
        return r.ok ? 0 : 1;
    }
    MatchRunOptions run;
    run.scene = options.scene;
    run.contentDir = options.contentDir;
    run.dataDir = options.dataDir;
    run.seed = options.seed;
    run.policy = options.policy;
    run.revive = options.revive;
    run.seconds = options.seconds;
    run.loadContent = loadGameContent;
    std::vector<std::string> buttons;
    if (options.listButtons) run.atEnd = [&](engine::Engine&) { buttons = engine::scripted::pressablePaths(); };
    const MatchResult result = runMatch(run);
    std::cout << result.toJsonLine() << std::endl;
    for (const std::string& path : buttons)
        std::cout << path << "\n";
    std::cout.flush();
    return result.exitStatus();
}
