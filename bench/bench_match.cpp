// A headless Arena match (the player on autoplay against three enemies): game seconds simulated
// per wall second, and the frame cost split into the physics step (world step plus contact
// dispatch into the fighters' handlers) and everything else. The bare Box2D share of each step
// (b2World::Step on the very same bodies, from Box2D's own profile) is the raw baseline.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "game/match/MatchRunner.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

struct Split {
    double physics = 0; ///< seconds spent in physics steps
    double box2d = 0;   ///< of which inside b2World::Step
    engine::PhysicsWorld* world = nullptr;
    Clock::time_point stepStart;
};
Split g_split;

// Runs before the physics step: components' fixedUpdate come before every scene extension.
class StepStartProbe final : public engine::Component {
    ENGINE_COMPONENT(StepStartProbe)
public:
    void fixedUpdate() override { g_split.stepStart = Clock::now(); }
};

// Created after the physics world, so its fixedStep runs right after the world's.
struct StepEndProbe final : engine::SceneExtension {
    void fixedStep(float) override {
        g_split.physics += std::chrono::duration<double>(Clock::now() - g_split.stepStart).count();
        if (g_split.world) g_split.box2d += g_split.world->impl().world.GetProfile().step / 1000.0;
    }
};

void BM_ArenaMatch(benchmark::State& state) {
    engine::log::setConsoleLevel(spdlog::level::err);
    const double seconds = static_cast<double>(state.range(0));
    uint64_t seed = 1;
    double game = 0, wall = 0, physics = 0, box2d = 0;
    int64_t frames = 0;
    int bodies = 0;
    for (auto _ : state) {
        MatchRunOptions o;
        o.scene = "Arena";
        o.autoplay = true;
        o.seed = seed++;
        o.seconds = seconds;
        o.stopAtOutcome = false;
        o.trackBounds = false;
        bool probed = false;
        Clock::time_point start, last;
        o.afterFrame = [&](engine::Engine& e) {
            if (!probed) {
                // The first frame (scene set-up) is left out of the timing.
                probed = true;
                e.activeScene().createObject("BenchProbe").addComponent<StepStartProbe>();
                e.activeScene().getOrCreateExtension<StepEndProbe>();
                g_split.world = e.activeScene().extension<engine::PhysicsWorld>();
                if (g_split.world) bodies = g_split.world->bodyCount();
                g_split.physics = 0;
                g_split.box2d = 0;
                start = Clock::now();
            }
            last = Clock::now();
            return true;
        };
        const MatchResult r = runMatch(o);
        const double w = std::chrono::duration<double>(last - start).count();
        game += r.gameSeconds - 1.0 / 60.0;
        wall += w;
        physics += g_split.physics;
        box2d += g_split.box2d;
        g_split.world = nullptr;
        frames += r.frames - 1;
        benchmark::DoNotOptimize(r.blowsDealt);
    }
    state.counters["game_s_per_wall_s"] = game / wall;
    state.counters["frame_us"] = wall / static_cast<double>(frames) * 1e6;
    state.counters["physics_us"] = physics / static_cast<double>(frames) * 1e6;
    state.counters["other_us"] = (wall - physics) / static_cast<double>(frames) * 1e6;
    state.counters["box2d_us"] = box2d / static_cast<double>(frames) * 1e6;
    state.counters["frame_over_physics"] = wall / physics;
    state.counters["frame_over_box2d"] = wall / box2d;
    state.counters["bodies"] = bodies;
}

} // namespace

BENCHMARK(BM_ArenaMatch)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
