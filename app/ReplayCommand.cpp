#include "app/ReplayCommand.h"

#include "app/ContentPaths.h"
#include "engine/replay/ReplayFile.h"
#include "game/match/MatchReplay.h"
#include "game/match/MatchRunner.h"

#include <iostream>

namespace {
constexpr int kUnreadable = 3;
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
    MatchRunOptions run;
    run.contentDir = options.contentDir;
    run.loadContent = loadGameContent;
    const MatchResult result = MatchReplay::playBack(*file, run);
    if (result.unknownScene) {
        std::cerr << "ragfight replay: " << options.file.string() << ": its scene \"" << h.scene
                  << "\" is not in this game's content\n";
        return kUnreadable;
    }
    std::cout << result.toJsonLine() << std::endl;
    if (!result.ok) return 1;
    return result.verified ? 0 : 1;
}
