#include "app/ReplayCommand.h"

#include "app/ContentPaths.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayPlayer.h"
#include "game/match/MatchReplay.h"
#include "game/match/MatchRunner.h"
#include "game/services/AdsManager.h"

#include <charconv>
#include <iostream>

namespace {

constexpr int kUnreadable = 3;

// The advert script the replay was recorded with ("sim.ads" and the rest), else the defaults.
void scriptAdverts(const engine::replay::Header& h) {
    engine::ScriptedAdAnswer interstitial, rewarded;
    if (h.setting("sim.ads") == "none") interstitial.filled = rewarded.filled = false;
    if (h.setting("sim.rewarded") == "close") rewarded.completed = false;
    if (const auto delay = h.setting("sim.adDelay")) {
        double d = 0;
        std::from_chars(delay->data(), delay->data() + delay->size(), d, std::chars_format::hex);
        interstitial.delaySeconds = rewarded.delaySeconds = d;
    }
    AdsManager::useScriptedAds(interstitial, rewarded);
    AdsManager::initialize();
}

} // namespace

int runReplay(const ReplayOptions& options) {
    std::string error;
    const auto file = engine::replay::File::load(options.file, error);
    if (!file) {
        std::cerr << "ragfight replay: " << error << "\n";
        return kUnreadable;
    }
    if (!options.headless) {
        std::cerr << "ragfight replay: " << options.file.string()
                  << ": playing a replay in a window is not built yet; add --headless to play it again "
                     "without one and check it\n";
        return 2;
    }
    const engine::replay::Header& h = file->header;
    const std::string differs = MatchReplay::differences(h, options.contentDir);
    if (!differs.empty())
        std::cerr << "ragfight replay: " << options.file.string() << ": warning: " << differs
                  << "; it plays, but cannot be claimed to verify\n";
    scriptAdverts(h);

    engine::ReplayPlayer player(*file);
    MatchRunOptions run;
    run.scene = h.scene;
    run.contentDir = options.contentDir;
    run.seed = h.seed;
    run.player = &player;
    run.loadContent = loadGameContent;
    if (const auto policy = h.setting("sim.policy"); policy && parsePolicy(*policy)) run.policy = *parsePolicy(*policy);
    MatchResult result = runMatch(run);
    if (result.unknownScene) {
        std::cerr << "ragfight replay: " << options.file.string() << ": its scene \"" << h.scene
                  << "\" is not in this game's content\n";
        return kUnreadable;
    }
    result.replayWarning = differs;
    if (!differs.empty()) result.verified = false;
    std::cout << result.toJsonLine() << std::endl;
    if (!result.ok) return 1;
    return result.verified ? 0 : 1;
}
