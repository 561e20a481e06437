#include "app/SimCommand.h"

#include "app/ContentPaths.h"
#include "game/match/MatchRunner.h"

#include <iostream>

int runSim(const SimOptions& options) {
    MatchRunOptions run;
    run.scene = options.scene;
    run.contentDir = options.contentDir;
    run.dataDir = options.dataDir;
    run.seed = options.seed;
    run.autoplay = options.autoplay;
    run.seconds = options.seconds;
    run.loadContent = loadGameContent;
    const MatchResult result = runMatch(run);
    std::cout << result.toJsonLine() << std::endl;
    return result.ok ? 0 : 1;
}
