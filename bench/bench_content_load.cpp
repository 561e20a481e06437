// Load time of content: a scene of 10 fighter-sized prefab instances (15 parts each, 150 objects
// with bodies, box colliders and fixed joints), read from JSON, built, copied and brought to life.
// Target: under 20 ms per load in the release build.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentDir.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/assets/SceneDocuments.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A ragdoll-shaped prefab: a root and 14 parts, each part a body with a box and a weld to the root.
std::string fighterPrefab() {
    std::ostringstream s;
    s << R"({"name": "Fighter", "tag": "Enemy", "layer": "Enemy1", "components": {)"
      << R"("Rigidbody2D": {"mass": 1.2}, "BoxCollider2D": {"size": [0.5, 0.5]}}, "children": [)";
    for (int i = 0; i < 14; ++i) {
        s << (i ? "," : "") << R"({"name": "Part )" << i << R"(", "layer": "Enemy1", "position": [)"
          << (i % 3) * 0.4 << ", " << i * 0.3 << R"(], "components": {"Rigidbody2D": {"mass": 0.5}, )"
          << R"("BoxCollider2D": {"size": [0.3, 0.6]}, "FixedJoint2D": {"connectedBody": "@", "frequency": 8}}})";
    }
    s << "]}";
    return s.str();
}

std::string arenaScene() {
    std::ostringstream s;
    s << R"({"objects": [{"name": "Ground", "tag": "platform", "position": [0, -5], "components": )"
      << R"({"Rigidbody2D": {"bodyType": "Static"}, "BoxCollider2D": {"size": [40, 1]}}})";
    for (int i = 0; i < 10; ++i)
        s << R"(, {"prefab": "fighter", "position": [)" << i * 2 - 9 << ", 0]}";
    s << "]}";
    return s.str();
}

fs::path makeContent() {
    const fs::path dir = fs::temp_directory_path() / "ragfight-bench-content";
    fs::remove_all(dir);
    fs::create_directories(dir / "prefabs");
    fs::create_directories(dir / "scenes");
    fs::copy_file(engine::defaultContentDir() / "physics.json", dir / "physics.json");
    std::ofstream(dir / "prefabs/fighter.json") << fighterPrefab();
    std::ofstream(dir / "scenes/Arena.json") << arenaScene();
    std::ofstream(dir / "scenes/Empty.json") << R"({"objects": []})";
    std::ofstream(dir / "scenes/build.json") << R"({"scenes": ["Empty", "Arena"]})";
    return dir;
}

bool ready(benchmark::State& state) {
    for (const char* t : {"Rigidbody2D", "BoxCollider2D", "FixedJoint2D"})
        if (!engine::ComponentRegistry::instance().contains(t)) {
            state.SkipWithError((std::string(t) + " is not a registered component").c_str());
            return false;
        }
    return true;
}

void run(benchmark::State& state, bool coldTemplates) {
    engine::log::setConsoleLevel(spdlog::level::warn);
    if (!ready(state)) return;
    const fs::path dir = makeContent();
    engine::setContentDir(dir);
    engine::Engine engine;
    engine::registerContentScenes(engine.scenes());
    if (!engine.loadSceneNow("Arena")) {
        state.SkipWithError("the benchmark scene did not load");
        return;
    }
    size_t objects = engine.activeScene().objects().size();
    for (auto _ : state) {
        state.PauseTiming();
        engine.loadSceneNow("Empty");
        if (coldTemplates) engine::PrefabLibrary::instance().clear();
        state.ResumeTiming();
        benchmark::DoNotOptimize(engine.loadSceneNow("Arena"));
    }
    objects = engine.activeScene().objects().size();
    state.counters["objects"] = static_cast<double>(objects);
    engine::PrefabLibrary::instance().clear();
    engine::setContentDir(engine::defaultContentDir());
    fs::remove_all(dir);
}

/// Template read from disk every time: the first load of a level.
void BM_LoadArenaColdTemplates(benchmark::State& state) {
    run(state, true);
}
/// Template already in memory: a reload or the next level using the same fighters.
void BM_LoadArenaWarmTemplates(benchmark::State& state) {
    run(state, false);
}

/// The game's own enemy prefab ten times, with its game components waking and starting.
void BM_LoadTenGameEnemies(benchmark::State& state) {
    engine::log::setConsoleLevel(spdlog::level::err);
    const fs::path dir = fs::temp_directory_path() / "ragfight-bench-game-content";
    fs::remove_all(dir);
    fs::copy(engine::defaultContentDir(), dir, fs::copy_options::recursive);
    if (!fs::exists(dir / "prefabs/fighters/enemy_basic.json")) {
        state.SkipWithError("no fighters/enemy_basic prefab in the content folder");
        return;
    }
    std::ostringstream scene;
    scene << R"({"objects": [)";
    for (int i = 0; i < 10; ++i)
        scene << (i ? ", " : "") << R"({"prefab": "fighters/enemy_basic", "position": [)" << i * 2 - 9
              << ", 0]}";
    scene << "]}";
    std::ofstream(dir / "scenes/ZzBenchEnemies.json") << scene.str();
    std::ofstream(dir / "scenes/ZzBenchEmpty.json") << R"({"objects": []})";
    engine::setContentDir(dir);
    {
        engine::Engine engine;
        engine::registerContentScenes(engine.scenes());
        if (!engine.loadSceneNow("ZzBenchEnemies")) {
            state.SkipWithError("the benchmark scene did not load");
        } else {
            for (auto _ : state) {
                state.PauseTiming();
                engine.loadSceneNow("ZzBenchEmpty");
                state.ResumeTiming();
                engine.loadSceneNow("ZzBenchEnemies");
                engine.frame(); // the first frame runs every start
            }
            state.counters["objects"] = static_cast<double>(engine.activeScene().objects().size());
        }
    }
    engine::PrefabLibrary::instance().clear();
    engine::setContentDir(engine::defaultContentDir());
    fs::remove_all(dir);
}

} // namespace

BENCHMARK(BM_LoadTenGameEnemies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadArenaColdTemplates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadArenaWarmTemplates)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
