/*
 * Turns a SimOptions into one headless run, its printed outcome and an exit code. The scripted
 * adverts are installed first, then control splits: a menu playthrough prints one line per level
 * as it goes and returns at once, while a single match is described in a MatchRunOptions, run, and
 * reported afterwards. Callbacks in those options fill local variables during the match, and the
 * code after runMatch reads them. Results go to standard output and trouble to standard error.
 */
#include "app/SimCommand.h"

#include "app/ContentPaths.h"
#include "game/match/CustomLevelPlay.h"
#include "game/match/MatchRunner.h"
#include "game/menu/MenuPlaythrough.h"
#include "game/services/AdsManager.h"
#include "engine/replay/ReplayRecorder.h"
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
        // Bot alone gives true, so Chase would come out the same as Idle here; main.cpp refuses
        // chase with --from-menu before calling.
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
    std::string levelProblems;
    if (!options.levelFile.empty()) {
        run.scene = CustomLevelPlay::kSceneName;
        // The lambda holds options and levelProblems by reference, so both must outlive runMatch.
        // The && keeps the level from being chosen when the content did not load.
        run.loadContent = [&](engine::Engine& e, const std::filesystem::path& dir) {
            return loadGameContent(e, dir) && CustomLevelPlay::chooseFile(options.levelFile, levelProblems);
        };
    }
    std::vector<std::string> buttons;
    // The paths are collected while the engine still exists and kept until the JSON line has been
    // printed.
    if (options.listButtons) run.atEnd = [&](engine::Engine&) { buttons = engine::scripted::pressablePaths(); };
    engine::ReplayRecorder recorder;
    if (!options.recordPath.empty()) {
        run.recorder = &recorder;
        run.recordSettings = {{"sim.policy", policyName(options.policy)},
                              {"sim.ads", options.adsFill ? "fill" : "none"},
                              {"sim.rewarded", options.rewardedComplete ? "complete" : "close"},
                              {"sim.adDelay", std::to_string(options.adDelay)}};
    }
    MatchResult result = runMatch(run);
    if (!options.levelFile.empty()) {
        // The level is known by its file; a file the check refused says why, one problem a line.
        result.scene = options.levelFile.filename().string();
        if (!levelProblems.empty()) {
            std::cerr << levelProblems << "\n";
            result.error = "the level file did not pass the level check";
        }
    }
    std::cout << result.toJsonLine() << std::endl;
    if (!options.recordPath.empty()) {
        std::string error;
        const auto replay = recorder.finish();
        if (!replay) {
            std::cerr << "ragfight sim: no replay written to " << options.recordPath.string()
                      << ": the match did not run a frame\n";
            // A failing match keeps its own status; only 0 is raised to 1, so a run without its
            // replay does not pass as a success.
            return result.exitStatus() == 0 ? 1 : result.exitStatus();
        }
        if (!replay->save(options.recordPath, error)) {
            std::cerr << "ragfight sim: " << error << "\n";
            return result.exitStatus() == 0 ? 1 : result.exitStatus();
        }
    }
    for (const std::string& path : buttons)
        std::cout << path << "\n";
    std::cout.flush();
    return result.exitStatus();
}
