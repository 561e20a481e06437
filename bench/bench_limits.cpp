// How building and leaving a scene grow with its size, where a hostile level could make them
// quadratic: a scene of N collider objects left before its first physics step (with and without
// a rigid body on each), and one object carrying N colliders, loaded and then left. Each must
// grow in proportion to N: the 40,000 run may take at most 4.5 times the 10,000 one.
// The scenes are made through the component API, as a document would make them, so that the
// sizes can go past the limits a document is held to.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

enum Kind { kStaticColliders, kBodiesWithColliders, kCollidersOnOneObject };

void fill(Scene& scene, Kind kind, int n) {
    if (kind == kCollidersOnOneObject) {
        GameObject& go = scene.createObject("Heap");
        go.addComponent<Rigidbody2D>();
        for (int i = 0; i < n; ++i) {
            auto& box = go.addComponent<BoxCollider2D>();
            box.setSize({0.5f, 0.5f});
            box.setOffset({float(i % 100) * 0.6f, float(i / 100) * 0.6f});
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        GameObject& go = scene.createObject("Piece");
        go.transform().setPosition({float(i % 200) * 0.6f, float(i / 200) * 0.6f, 0});
        if (kind == kBodiesWithColliders) go.addComponent<Rigidbody2D>();
        go.addComponent<BoxCollider2D>().setSize({0.5f, 0.5f});
    }
}

// Times the load (arg 2 = 0) or the leaving (arg 2 = 1) of a scene of `range(1)` pieces of the
// kind `range(0)`; the leaving comes before any physics step.
void BM_SceneOfColliders(benchmark::State& state) {
    log::setConsoleLevel(spdlog::level::warn);
    const auto kind = static_cast<Kind>(state.range(0));
    const auto n = static_cast<int>(state.range(1));
    const bool timeLeaving = state.range(2) != 0;
    Engine engine;
    engine.scenes().registerScene("Empty", [](Scene&) { return true; });
    engine.scenes().registerScene("Pieces", [kind, n](Scene& scene) {
        fill(scene, kind, n);
        return true;
    });
    for (auto _ : state) {
        if (timeLeaving) state.PauseTiming();
        engine.loadSceneNow("Pieces");
        if (timeLeaving) state.ResumeTiming();
        else state.PauseTiming();
        engine.loadSceneNow("Empty");
        if (!timeLeaving) state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

} // namespace

BENCHMARK(BM_SceneOfColliders)
    ->ArgsProduct({{kStaticColliders, kBodiesWithColliders, kCollidersOnOneObject}, {10000, 40000}, {0, 1}})
    ->ArgNames({"kind", "n", "leaving"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

BENCHMARK_MAIN();
