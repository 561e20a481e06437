#include "app/SimCommand.h"

#include "app/ContentPaths.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"

#include <nlohmann/json.hpp>

#include <iostream>

int runSim(const SimOptions& options) {
    engine::AppOptions app;
    app.scene = options.scene;
    app.contentDir = options.contentDir;
    app.dataDir = options.dataDir;
    app.keepSettings = !options.dataDir.empty();
    app.seed = options.seed;
    app.headless = true;
    app.seconds = options.seconds;
    app.loadContent = loadGameContent;
    engine::App runner(app);
    const int code = runner.run();

    nlohmann::json line;
    line["scene"] = runner.startScene().empty() ? options.scene : runner.startScene();
    line["seed"] = engine::Random::currentSeed();
    line["autoplay"] = options.autoplay;
    line["frames"] = runner.framesRun();
    line["seconds"] = static_cast<double>(runner.framesRun()) / 60.0;
    line["ok"] = code == 0;
    std::cout << line.dump() << std::endl;
    return code;
}
