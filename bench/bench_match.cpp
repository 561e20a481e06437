// A headless Arena match (the player on autoplay against three enemies, or against fifteen in
// the bench fixture Arena16, the same arena crowded with 16 fighters): game seconds simulated
// per wall second, and the frame cost split into the physics step (world step plus contact
// dispatch into the fighters' handlers) and everything else. The bare Box2D share of each step
// (b2World::Step on the very same bodies, from Box2D's own profile) is the raw baseline.
// Beside it: the most physics steps a frame runs over campaign fights (at hit slow motion's
// start and end above all), and the heap allocations per drawn frame of a campaign fight and of
// the menu in steady state, C++ ones apart from those that go to malloc directly.
#include "engine/assets/Documents.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/SceneDocuments.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/ui/TextRasterCache.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WorldText.h"
#include "game/fighter/HiAManScript.h"
#include "game/fighter/HitCircleManager.h"
#include "game/fighter/HitSmokeManager.h"
#include "game/fighter/SkillTextManager.h"
#include "game/fighter/TextCoinManager.h"
#include "game/match/MatchRunner.h"
#include "game/services/AdsManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

namespace {

using Clock = std::chrono::steady_clock;

struct Split {
    double physics = 0; ///< seconds spent in physics steps
    double box2d = 0;   ///< of which inside b2World::Step
    engine::PhysicsWorld* world = nullptr;
    Clock::time_point stepStart;
    // Box2D's contacts after each step: all of them, those with a trigger on a side, and those
    // touching (the ones that reach the solver or a trigger handler).
    int64_t steps = 0, contacts = 0, sensorContacts = 0, touchingContacts = 0;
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
        if (!g_split.world) return;
        b2World& w = g_split.world->impl().world;
        g_split.box2d += w.GetProfile().step / 1000.0;
        ++g_split.steps;
        for (const b2Contact* c = w.GetContactList(); c; c = c->GetNext()) {
            ++g_split.contacts;
            if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) ++g_split.sensorContacts;
            if (c->IsTouching()) ++g_split.touchingContacts;
        }
    }
};

/// The shipped scenes, and the bench fixtures (bench/fixtures/<Name>.json) beside them.
bool loadContentAndFixtures(engine::Engine& e, const std::filesystem::path&) {
    engine::registerContentScenes(e.scenes());
    const std::filesystem::path dir = RAGFIGHT_BENCH_FIXTURES;
    for (const char* name : {"Arena16"}) {
        const std::filesystem::path file = dir / (std::string(name) + ".json");
        const std::string label = "bench/fixtures/" + std::string(name) + ".json";
        e.scenes().registerScene(name, [file, label](engine::Scene& scene) {
            engine::ContentProblems problems;
            bool ok = false;
            if (auto doc = engine::readJsonFile(file, label, problems))
                ok = engine::buildSceneDocument(*doc, label, scene, problems);
            problems.log();
            return ok && problems.empty();
        });
    }
    return true;
}

/// Arguments: game seconds per match, fighters (4: the Arena, 16: the Arena16 fixture).
void BM_ArenaMatch(benchmark::State& state) {
    engine::log::setConsoleLevel(spdlog::level::err);
    AdsManager::useScriptedAds(); // adverts answer at once, as in ragfight sim
    const double seconds = static_cast<double>(state.range(0));
    const std::string scene = state.range(1) == 16 ? "Arena16" : "Arena";
    uint64_t seed = 1;
    double game = 0, wall = 0, physics = 0, box2d = 0;
    int64_t frames = 0, steps = 0, contacts = 0, sensorContacts = 0, touchingContacts = 0;
    int bodies = 0;
    for (auto _ : state) {
        MatchRunOptions o;
        o.scene = scene;
        o.loadContent = loadContentAndFixtures;
        o.autoplay = true;
        o.seed = seed++;
        o.seconds = seconds;
        o.stopAtOutcome = false;
        o.trackBounds = false;
        o.measureFight = false;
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
                g_split.steps = g_split.contacts = g_split.sensorContacts = g_split.touchingContacts = 0;
                start = Clock::now();
            }
            last = Clock::now();
            return true;
        };
        const MatchResult r = runMatch(o);
        if (!r.ok) {
            state.SkipWithError(("scene " + scene + " did not run: " + r.error).c_str());
            return;
        }
        const double w = std::chrono::duration<double>(last - start).count();
        game += r.gameSeconds - 1.0 / 60.0;
        wall += w;
        physics += g_split.physics;
        box2d += g_split.box2d;
        steps += g_split.steps;
        contacts += g_split.contacts;
        sensorContacts += g_split.sensorContacts;
        touchingContacts += g_split.touchingContacts;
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
    const double perStep = 1.0 / static_cast<double>(std::max<int64_t>(1, steps));
    state.counters["contacts_per_step"] = static_cast<double>(contacts) * perStep;
    state.counters["trigger_contacts_per_step"] = static_cast<double>(sensorContacts) * perStep;
    state.counters["touching_per_step"] = static_cast<double>(touchingContacts) * perStep;
}

// ---- physics steps per frame over campaign fights ----

/// Campaign fights on the autoplay bot at 60 frames a second: the most physics steps any frame
/// ran, and the most in the two frames after the time scale or the step length changed (hit
/// slow motion starting or ending, the countdown, the end). A count, not a timing.
void BM_CampaignStepsPerFrame(benchmark::State& state) {
    engine::log::setConsoleLevel(spdlog::level::err);
    AdsManager::useScriptedAds();
    int maxSteps = 0, maxAfterChange = 0;
    int64_t frames = 0, changes = 0, framesOver2 = 0;
    for (auto _ : state) {
        for (const char* scene : {"Classic_1", "Classic_5", "Brawl_3", "Boss_2", "Boss_7", "Arena"})
            for (uint64_t seed = 1; seed <= 3; ++seed) {
                MatchRunOptions o;
                o.scene = scene;
                o.autoplay = true;
                o.seed = seed;
                o.seconds = 90;
                o.trackBounds = false;
                o.measureFight = false;
                float scale = engine::Time::timeScale, step = engine::Time::fixedDeltaTime;
                int sinceChange = 99;
                o.afterFrame = [&](engine::Engine& e) {
                    const int n = e.fixedStepsLastFrame();
                    maxSteps = std::max(maxSteps, n);
                    if (n > 2) ++framesOver2;
                    if (++sinceChange <= 2) maxAfterChange = std::max(maxAfterChange, n);
                    if (engine::Time::timeScale != scale || engine::Time::fixedDeltaTime != step) {
                        scale = engine::Time::timeScale;
                        step = engine::Time::fixedDeltaTime;
                        sinceChange = 0;
                        ++changes;
                    }
                    ++frames;
                    return true;
                };
                const MatchResult r = runMatch(o);
                if (!r.ok) {
                    state.SkipWithError(("scene " + std::string(scene) + " did not run: " + r.error).c_str());
                    return;
                }
            }
    }
    state.counters["max_steps_per_frame"] = maxSteps;
    state.counters["max_steps_after_speed_change"] = maxAfterChange;
    state.counters["frames_over_2_steps"] = static_cast<double>(framesOver2);
    state.counters["speed_changes"] = static_cast<double>(changes);
    state.counters["frames"] = static_cast<double>(frames);
}

// ---- heap allocations of a fight frame with every hit effect showing ----

std::atomic<int64_t> g_allocations{0};

} // namespace

// The replaced operators pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// The C++ allocations (the game's, the engine's and the standard library's for them) are
// counted in operator new; whatever asks malloc directly (SDL, the GL driver, Box2D's blocks,
// the font rasteriser) is counted apart by wrapping glibc's malloc.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);
}

namespace {
std::atomic<int64_t> g_cAllocations{0};
}

extern "C" void* malloc(std::size_t n) {
    g_cAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
extern "C" void* calloc(std::size_t n, std::size_t size) {
    g_cAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, std::size_t n) {
    g_cAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
extern "C" void free(void* p) {
    __libc_free(p);
}

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = __libc_malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = __libc_malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    __libc_free(p);
}
void operator delete[](void* p) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    __libc_free(p);
}

namespace {

// Every frame the autoplay match runs, each effect manager is asked for its effect (sparks,
// rings, smoke more than a unit from the last, a hit text from the set the fighters make, a
// coin text) and the frame is drawn offscreen, world texts included. After a warm-up that has
// used every pooled copy and cached every string, the effect calls and the world texts' drawing
// should allocate nothing. The rest of the drawing (sprites, canvases) and the rest of the frame
// (fighters, physics, AI) are counted beside them.
void BM_EffectsFrameAllocations(benchmark::State& state) {
    engine::log::setConsoleLevel(spdlog::level::err);
    constexpr int kWarmup = 900, kMeasured = 600;
    const std::string words[] = {"HEAD PUNCH", "BODY KICK",  "LEG PUNCH",
                                 "HEAD KICK",  "BODY STICK", "ARM SWORD"};
    const std::string coins[] = {"10", "20", "30"};
    int64_t effects = 0, worldTexts = 0, restOfDraw = 0, restOfFrame = 0, uploads = 0, measured = 0;
    for (auto _ : state) {
        std::unique_ptr<engine::SdlRenderBackend> offscreen;
        std::unique_ptr<engine::RenderSystem> render;
        std::unique_ptr<engine::UiSystem> ui;
        engine::DrawList textList;
        int frame = 0;
        int64_t frameStart = 0;
        MatchRunOptions o;
        o.scene = "Arena";
        o.autoplay = true;
        o.seed = 5;
        o.seconds = (kWarmup + kMeasured + 5) / 60.0;
        o.stopAtOutcome = false;
        o.trackBounds = false;
        o.measureFight = false;
        o.afterFrame = [&](engine::Engine&) {
            if (!render) {
                offscreen = engine::SdlRenderBackend::createOffscreen(1280, 720);
                render = std::make_unique<engine::RenderSystem>(*offscreen);
                ui = std::make_unique<engine::UiSystem>();
            }
            const bool counting = frame >= kWarmup;
            const int64_t a0 = g_allocations.load();
            const engine::Vec3 at{static_cast<float>(frame % 7) * 2.5f - 8.f, -4.f, 0};
            if (HiAManScript::Instance) HiAManScript::Instance->play(at);
            if (HitCircleManager::Instance) HitCircleManager::Instance->playHit(at);
            if (HitSmokeManager::Instance) HitSmokeManager::Instance->playEffect(at);
            if (frame % 6 == 0 && SkillTextManager::Instance)
                SkillTextManager::Instance->playEffect(at, words[(frame / 6) % 6]);
            if (frame % 20 == 0 && TextCoinManager::Instance)
                TextCoinManager::Instance->playEffect(at, coins[(frame / 20) % 3]);
            const int64_t a1 = g_allocations.load();
            textList.clear();
            if (const engine::Camera* cam = engine::Camera::main()) engine::drawAllWorldTexts(textList, *cam);
            const int64_t a2 = g_allocations.load();
            render->draw(); // the whole frame, world texts again among the rest
            const int64_t a3 = g_allocations.load();
            if (counting) {
                effects += a1 - a0;
                worldTexts += a2 - a1;
                restOfDraw += a3 - a2;
                restOfFrame += a0 - frameStart; // the engine frame that ran before this call
                uploads += render->lastFrame().textureUploads;
                ++measured;
            }
            ++frame;
            frameStart = g_allocations.load();
            return frame < kWarmup + kMeasured;
        };
        const MatchResult r = runMatch(o);
        benchmark::DoNotOptimize(r.frames);
        ui.reset();
        render.reset();
        offscreen.reset();
    }
    const auto perFrame = [&](int64_t n) {
        return static_cast<double>(n) / static_cast<double>(std::max<int64_t>(1, measured));
    };
    state.counters["effect_calls_allocs_per_frame"] = perFrame(effects);
    state.counters["world_text_draw_allocs_per_frame"] = perFrame(worldTexts);
    state.counters["rest_of_draw_allocs_per_frame"] = perFrame(restOfDraw);
    state.counters["rest_of_frame_allocs_per_frame"] = perFrame(restOfFrame);
    state.counters["texture_uploads_per_frame"] = perFrame(uploads);
    state.counters["text_images_made"] = engine::TextRasterCache::instance().builds();
}

} // namespace

namespace {

/// Heap allocations per drawn frame in steady state (after the first second of the scene):
/// scene 0 is a campaign fight with weapons played to its end by the autoplay bot (Boss_2),
/// scene 1 the menu left standing. The frame (game, engine and the sim's bot and autopilot,
/// which run as components) and the offscreen drawing are counted apart, C++ allocations
/// apart from those that go to malloc directly (SDL, the GL driver, Box2D).
void BM_FrameAllocations(benchmark::State& state) {
    engine::log::setConsoleLevel(spdlog::level::err);
    AdsManager::useScriptedAds();
    constexpr int kSteadyAfter = 60; // the first second of the scene is left out
    const bool menu = state.range(0) == 1;
    int64_t frameNew = 0, drawNew = 0, frameC = 0, drawC = 0, measured = 0, framesAllocating = 0, worst = 0;
    for (auto _ : state) {
        std::unique_ptr<engine::SdlRenderBackend> offscreen;
        std::unique_ptr<engine::RenderSystem> render;
        std::unique_ptr<engine::UiSystem> ui;
        int frame = 0;
        int64_t newAtEnd = 0, cAtEnd = 0;
        MatchRunOptions o;
        o.scene = menu ? "Menu" : "Boss_2";
        o.autoplay = true;
        o.seed = 3;
        o.seconds = menu ? 20 : 45;
        o.trackBounds = false;
        o.measureFight = false;
        o.afterFrame = [&](engine::Engine&) {
            if (!render) {
                offscreen = engine::SdlRenderBackend::createOffscreen(1280, 720);
                render = std::make_unique<engine::RenderSystem>(*offscreen);
                ui = std::make_unique<engine::UiSystem>();
            }
            const int64_t n0 = g_allocations.load(), c0 = g_cAllocations.load();
            render->draw();
            const int64_t n1 = g_allocations.load(), c1 = g_cAllocations.load();
            if (frame >= kSteadyAfter) {
                frameNew += n0 - newAtEnd;
                frameC += c0 - cAtEnd;
                drawNew += n1 - n0;
                drawC += c1 - c0;
                const int64_t all = (n0 - newAtEnd) + (n1 - n0);
                if (all) ++framesAllocating;
                worst = std::max(worst, all);
                ++measured;
            }
            ++frame;
            newAtEnd = g_allocations.load();
            cAtEnd = g_cAllocations.load();
            return true;
        };
        const MatchResult r = runMatch(o);
        if (!r.ok) {
            state.SkipWithError(("scene did not run: " + r.error).c_str());
            return;
        }
        ui.reset();
        render.reset();
        offscreen.reset();
    }
    const auto perFrame = [&](int64_t n) {
        return static_cast<double>(n) / static_cast<double>(std::max<int64_t>(1, measured));
    };
    state.counters["frame_new_per_frame"] = perFrame(frameNew);
    state.counters["draw_new_per_frame"] = perFrame(drawNew);
    state.counters["frame_malloc_per_frame"] = perFrame(frameC);
    state.counters["draw_malloc_per_frame"] = perFrame(drawC);
    state.counters["frames_allocating"] = static_cast<double>(framesAllocating);
    state.counters["most_new_in_a_frame"] = static_cast<double>(worst);
    state.counters["frames"] = static_cast<double>(measured);
}

} // namespace

BENCHMARK(BM_ArenaMatch)->Args({60, 4})->Args({60, 16})->ArgNames({"seconds", "fighters"})->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK(BM_CampaignStepsPerFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK(BM_FrameAllocations)->Arg(0)->Arg(1)->ArgName("menu")->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK(BM_EffectsFrameAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
