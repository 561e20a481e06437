// A long endless run with a player who cannot die, to find where the run stops making kills
// (a heap no one can leave, a spawn no one can reach). The player is made unkillable the way a
// modder would: a copy of the content in a temporary folder whose endless scene gives the
// player a huge health; the bot plays it through the same stick as a player.
// Counters: kills, the longest stretch of game time without a new enemy coming in, and when it
// began. A stretch longer than a minute logs where every fighter was.
#include "engine/assets/JsonFile.h"
#include "engine/core/ContentDir.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/fighter/HealthScript.h"
#include "game/match/EndlessModeManager.h"
#include "game/match/MatchRunner.h"
#include "game/movement/EnemyMovement.h"
#include "game/movement/MovementScript.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/services/AdsManager.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The shipped content with the endless player's health raised to `health`; `endlessLock` also
// gives every fighter of the mode a steering lock that pushes can renew for ever, as before it
// had an end (maxLockSeconds 0), to compare the two.
fs::path contentWithHealthyPlayer(int health, bool endlessLock) {
    const fs::path dir = fs::temp_directory_path() / ("ragfight-bench-endless-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(engine::defaultContentDir(), dir, fs::copy_options::recursive);
    auto edit = [&](const fs::path& file, auto&& change) {
        nlohmann::ordered_json doc = nlohmann::ordered_json::parse(std::ifstream(file));
        change(doc);
        std::ofstream(file) << doc.dump(1);
    };
    edit(dir / "scenes" / "EndlessMode.json", [&](nlohmann::ordered_json& doc) {
        for (auto& object : doc["objects"]) {
            if (object.value("name", "") == "Player") object["set"]["HealthScript.health"] = health;
            const bool fighter = object.value("prefab", "").rfind("fighters/", 0) == 0;
            if (endlessLock && fighter) object["set"]["MovementScript.maxLockSeconds"] = 0;
        }
    });
    if (endlessLock)
        for (const char* pooled : {"pooled_basic", "pooled_heavy", "pooled_boss"})
            edit(dir / "prefabs" / "fighters" / (std::string(pooled) + ".json"),
                 [](nlohmann::ordered_json& doc) { doc["set"]["MovementScript.maxLockSeconds"] = 0; });
    return dir;
}

void logFighters(double at) {
    for (const char* tag : {"Player", "Enemy"})
        for (engine::GameObject* go : engine::findAllWithTag(tag)) {
            auto* health = go->getComponent<HealthScript>();
            if (!go->activeInHierarchy() || !health) continue;
            const engine::Transform* c = go->transform().findDeep("CenterPoint");
            const engine::Vec3 p = c ? c->position() : go->transform().position();
            engine::log::warn("  at {:.0f} s: {} '{}' at ({:.1f}, {:.1f}), health {}{}", at, tag, go->name(), p.x,
                              p.y, health->health, health->deathed ? " (down)" : "");
            if (auto* m = go->getComponentInChildren<MovementScript>(); m && !go->getComponentInChildren<EnemyMovement>())
                engine::log::warn("    stick ({:.2f}, {:.2f}){}{}", m->h, m->v, m->isAdded ? " locked" : "",
                                  m->delayAddForce ? " pushed" : "");
            if (auto* ai = go->getComponentInChildren<EnemyMovement>()) {
                const engine::Transform* goal = ai->transPlayer.get();
                const engine::Vec3 g = goal ? goal->position() : engine::Vec3{};
                engine::log::warn("    steering to ({:.1f}, {:.1f}) at {:.1f} (range {:.1f}){}{}", g.x, g.y,
                                  ai->distance, ai->rangeAttack, ai->inRanger ? " in range" : "",
                                  ai->switchDirec ? " evading" : "");
                if (MovementScript* m = ai->movement.get()) {
                    const engine::Rigidbody2D* rb = m->rigi2d.get();
                    const engine::Vec2 at = rb ? rb->position() : engine::Vec2{}, vel = rb ? rb->velocity() : engine::Vec2{};
                    engine::log::warn("    stick ({:.2f}, {:.2f}), ramp {:.2f}/{:.2f}{}{}{}; main body '{}' at ({:.1f}, "
                                      "{:.1f}) moving ({:.2f}, {:.2f}), gravity {:.1f}",
                                      m->h, m->v, m->speedTemp, m->moveSpeed, m->isAdded ? " locked" : "",
                                      m->delayAddForce ? " pushed" : "", m->inranger ? " held" : "",
                                      rb ? rb->gameObject().name() : "-", at.x, at.y, vel.x, vel.y,
                                      rb ? rb->gravityScale() : 0.f);
                }
            }
        }
}

/// Arguments: seed, virtual-clock seconds, 1 for the steering lock without an end.
void BM_EndlessSoak(benchmark::State& state) {
    engine::log::setConsoleLevel(spdlog::level::warn);
    AdsManager::useScriptedAds();
    const fs::path content = contentWithHealthyPlayer(1000000000, state.range(2) != 0);
    for (auto _ : state) {
        MatchRunOptions run;
        run.scene = "EndlessMode";
        run.contentDir = content;
        run.seed = static_cast<uint64_t>(state.range(0));
        run.policy = MatchPolicy::Bot;
        run.seconds = static_cast<double>(state.range(1));
        run.trackBounds = false;
        run.measureFight = false;
        int spawned = -1;
        double lastSpawn = 0, longest = 0, longestFrom = 0;
        double nextReport = 60; // a stretch is logged at 60 s and every 600 s after
        run.afterFrame = [&](engine::Engine&) {
            EndlessModeManager* endless = EndlessModeManager::Instance.get();
            if (!endless) return true;
            const double now = engine::Time::time;
            if (endless->count != spawned) {
                spawned = endless->count;
                lastSpawn = now;
                nextReport = 60;
            } else {
                if (now - lastSpawn > longest) {
                    longest = now - lastSpawn;
                    longestFrom = lastSpawn;
                }
                if (now - lastSpawn > nextReport) {
                    engine::log::warn("No enemy came in for {:.0f} s after {:.0f} s ({} spawned):", nextReport,
                                      lastSpawn, spawned);
                    logFighters(now);
                    nextReport += 600;
                }
            }
            return true;
        };
        const MatchResult result = runMatch(run);
        state.counters["kills"] = result.kills;
        state.counters["game_s"] = result.gameSeconds;
        state.counters["longest_gap_s"] = longest;
        state.counters["gap_from_s"] = longestFrom;
        if (!result.ok) state.SkipWithError(result.error.c_str());
    }
    fs::remove_all(content);
}

} // namespace

BENCHMARK(BM_EndlessSoak)
    ->ArgsProduct({{1, 2, 3}, {16000}, {0, 1}})
    ->ArgNames({"seed", "seconds", "endlessLock"})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

BENCHMARK_MAIN();
