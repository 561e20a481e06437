#include "game/match/MatchRunner.h"
#include "game/match/HeadlessSession.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/CaptureAudioBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/InterruptGuard.h"
#include "engine/replay/ReplayAdService.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/services/AdService.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/ScriptedPlay.h"
#include "game/camera/SlowMotionScript.h"
#include "game/fighter/SkillTextManager.h"
#include "game/match/EndGameScript.h"
#include "game/match/EndlessModeManager.h"
#include "game/match/FightMeasures.h"
#include "game/match/GUIManager.h"
#include "game/match/GUIScreenSpace.h"
#include "game/match/MatchAutopilot.h"
#include "game/match/MatchReplay.h"
#include "game/match/MatchStats.h"
#include "game/match/MissionManager.h"
#include "game/movement/AutoplayBot.h"
#include "game/movement/ChaseBot.h"
#include "game/movement/PlayerMovement.h"
#include "game/state/BadLogic.h"
#include "game/state/CoinManager.h"
#include "game/state/RAMMode.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>

namespace {


/// The match is over and its result is on screen: the end panel is open (in a scene without one,
/// the win or loss itself). A loss waits while the autopilot still means to take the revive.
bool resultShown(const MatchAutopilot* pilot, bool revive) {
    if (!BadLogic::win && !BadLogic::lose && !BadLogic::timeUp) return false;
    const GUIManager* match = GUIManager::Instance.get();
    const EndGameScript* end = match ? match->endGameScript.get() : nullptr;
    if (!end) return true;
    if (!end->gameObject().activeInHierarchy()) return false;
    // The revive was taken and its video still plays: the loss may yet be undone.
    if (BadLogic::lose && pilot && pilot->revived && engine::adService().isShowingFullScreen()) return false;
    return !(BadLogic::lose && revive && pilot && !pilot->revived &&
             engine::scripted::pressableButton(pilot->reviveButton));
}

void beginRecording(engine::Engine& engine, const MatchRunOptions& options, const std::string& scene, uint64_t seed) {
    engine::replay::Header header = MatchReplay::headerFor(scene, seed, options.contentDir);
    for (const auto& kv : options.recordSettings) header.settings.push_back(kv);
    options.recorder->install();
    options.recorder->beginBeforeFrame(engine, std::move(header));
    // The adverts' answers go into the recording on their way to the game.
    engine::setAdService(std::make_unique<engine::ReplayAdService>(engine::takeAdService(), *options.recorder));
}

// Loads the scene at once (a recording begins right before), or, for a replay of a scene the
// game moved to in its first frame, asks for it so that the first frame's scene change loads it.
bool loadScene(engine::Engine& engine, const MatchRunOptions& options, const std::string& scene, uint64_t seed) {
    if (options.player && options.player->header().loadsInFirstFrame) {
        engine.scenes().load(scene);
        return true;
    }
    if (options.recorder) beginRecording(engine, options, scene, seed);
    return engine.loadSceneNow(scene);
}

double rounded(double v, double scale) {
    return std::round(v * scale) / scale;
}

} // namespace

void resetMatchState() {
    BadLogic::win = BadLogic::lose = BadLogic::pause = BadLogic::timeUp = false;
    BadLogic::boosterStengh = BadLogic::useHealth = false;
    MatchStats::reset();
    CoinManager::GetCoin();
}

const char* policyName(MatchPolicy policy) {
    switch (policy) {
    case MatchPolicy::Chase: return "chase";
    case MatchPolicy::Bot: return "bot";
    case MatchPolicy::Idle: break;
    }
    return "idle";
}

std::optional<MatchPolicy> parsePolicy(std::string_view name) {
    for (const MatchPolicy p : {MatchPolicy::Idle, MatchPolicy::Chase, MatchPolicy::Bot})
        if (name == policyName(p)) return p;
    return std::nullopt;
}

std::string MatchResult::toJsonLine() const {
    nlohmann::ordered_json j;
    j["scene"] = scene;
    j["seed"] = seed;
    j["autoplay"] = autoplay;
    j["policy"] = policy;
    j["outcome"] = outcome;
    // Rounded so that the line reads well; the run itself is exact and repeatable.
    j["seconds"] = std::round(gameSeconds * 1000.0) / 1000.0;
    if (fightSeconds >= 0) j["fightSeconds"] = std::round(fightSeconds * 1000.0) / 1000.0;
    if (timeUp) j["timeUp"] = true;
    j["blowsDealt"] = blowsDealt;
    j["blowsTaken"] = blowsTaken;
    j["kills"] = kills;
    j["coinsPaid"] = coinsPaid;
    j["weaponBlows"] = weaponBlows;
    j["bulletsFired"] = bulletsFired;
    j["bulletsReturned"] = bulletsReturned;
    j["COIN"] = coin;
    j["maxAbsX"] = std::round(static_cast<double>(maxAbsX) * 100.0) / 100.0;
    j["maxAbsY"] = std::round(static_cast<double>(maxAbsY) * 100.0) / 100.0;
    if (stars >= 0) j["stars"] = stars;
    if (healthLeft >= 0) j["healthLeft"] = healthLeft;
    if (bestKill >= 0) j["BESTKILL"] = bestKill;
    if (winner > 0) j["winner"] = "player " + std::to_string(winner);
    j["slowMotionSeconds"] = std::round(slowMotionSeconds * 1000.0) / 1000.0;
    if (deadTime >= 0) j["deadTime"] = rounded(deadTime, 1e4);
    if (slowMotionShare >= 0) j["slowMotionShare"] = rounded(slowMotionShare, 1e4);
    if (outsideArenaMean >= 0) j["outsideArenaMean"] = rounded(outsideArenaMean, 1e4);
    if (outsideArenaMax >= 0) j["outsideArenaMax"] = rounded(outsideArenaMax, 1e4);
    j["revived"] = revived;
    j["clippedSamples"] = clippedSamples;
    j["hitTextOverlap"] = rounded(hitTextOverlap, 1e3);
    if (nonFinite) {
        j["nonFinite"] = true;
        j["nonFiniteBody"] = nonFiniteBody;
    }
    if (interruptedBy != 0) j["interrupted"] = true;
    if (replayed) {
        j["verified"] = verified;
        if (partedAtFrame > 0) {
            j["partedAtFrame"] = partedAtFrame;
            j["partedBecause"] = partedBecause;
        }
        if (!replayWarning.empty()) j["warning"] = replayWarning;
    }
    if (!ok) j["error"] = error;
    return j.dump();
}

// The order is the priority: an interrupt first, then a failed load, then broken physics. A loss
// or a timeout still gives 0, because the match did run.
int MatchResult::exitStatus() const {
    if (interruptedBy != 0) return engine::InterruptGuard::exitStatusFor(interruptedBy);
    if (!ok) return unknownScene ? 2 : 1;
    return nonFinite ? 1 : 0;
}

MatchResult runMatch(const MatchRunOptions& options) {
    const engine::InterruptGuard interrupts; // SIGINT/SIGTERM end the run after the frame
    engine::PhysicsWorld::forgetBrokenBody();
    MatchResult r;
    const MatchPolicy policy = options.autoplay ? MatchPolicy::Bot : options.policy;
    r.autoplay = policy == MatchPolicy::Bot;
    r.policy = policyName(policy);
    FightMeasures measures;

    const HeadlessSession session(options.seed, options.dataDir);
    r.seed = session.seed();
    // Every sound is mixed as the device would (and none kept), so clipping is counted for real.
    engine::CaptureAudioBackend mix(0.0);
    engine::setAudioBackend(&mix);
    engine::AudioSystem audioClock; // feeds each frame's time to the mix, as the app does

    {
        engine::Engine engine(std::make_unique<engine::VirtualClock>());
        engine.addSystem(&audioClock);
        const bool loaded = options.loadContent
                                ? options.loadContent(engine, options.contentDir)
                                : HeadlessSession::loadContentFolder(engine, options.contentDir);
        std::string scene = options.scene;
        if (scene.empty() && !engine.scenes().buildList().empty())
            scene = engine.scenes().buildList().front();
        r.scene = scene;
        resetMatchState();
        // Not started from the menu (the first scene): the level plays as the one its name says.
        if (loaded && engine.scenes().hasScene(scene) && scene != engine.scenes().buildList().front())
            RAMMode::startedOnItsOwn(scene);

        if (!loaded) {
            r.error = "the content could not be loaded";
        } else if (scene.empty()) {
            r.error = "no scene to run";
        } else if (!engine.scenes().hasScene(scene)) {
            r.error = "unknown scene \"" + scene + "\"";
            r.unknownScene = true;
        } else if (std::string why;
                   options.player && !(why = MatchReplay::applyPlaySettings(options.player->header())).empty()) {
            r.error = why;
        } else if (options.player && !options.player->begin(engine, why)) {
            r.error = why;
        } else if (!loadScene(engine, options, scene, r.seed)) {
            r.error = "scene \"" + scene + "\" could not be loaded";
            // A signal that stopped the load ends the run as interrupted, not as broken content.
            if (engine::InterruptGuard::requested()) {
                r.interruptedBy = engine::InterruptGuard::signalNumber();
                r.error = "the load of scene \"" + scene + "\" was stopped by signal " +
                          std::to_string(r.interruptedBy);
            }
        } else {
            r.ok = true;
            if (options.player) {
                // The replay steers and presses; nothing else does.
            } else if (policy == MatchPolicy::Bot) {
                if (engine::GameObject* player = engine.findWithTag("Player"))
                    player->addComponent<AutoplayBot>();
                AutoplayBot::addForPlayerTwo(engine);
            } else if (policy == MatchPolicy::Chase) {
                if (engine::GameObject* player = engine.findWithTag("Player"))
                    player->addComponent<ChaseBot>();
                ChaseBot::addForPlayerTwo(engine);
            }
            // The start button is pressed as a player would; without a match rig nothing is.
            engine::Ref<MatchAutopilot> pilotRef;
            if (!options.player) {
                MatchAutopilot& pilot =
                    engine.activeScene().createObject("MatchAutopilot").addComponent<MatchAutopilot>();
                pilot.reviveOnLoss = options.revive;
                pilotRef = engine::Ref<MatchAutopilot>(&pilot);
            }
            bool revivePressed = false;

            while (options.player ? !options.player->finished()
                                  : engine.clock().now() < options.seconds - 1e-9) {
                engine.frame();
                ++r.frames;
                if (options.measureFight) measures.afterFrame(engine);
                if (options.trackBounds)
                    for (engine::Rigidbody2D* rb : engine.findObjectsOfType<engine::Rigidbody2D>()) {
                        const engine::Vec2 p = rb->position();
                        const engine::Vec2 v = rb->velocity();
                        // std::max skips NaN, so a body gone NaN must be caught on its own.
                        if (!r.nonFinite &&
                            !(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(v.x) &&
                              std::isfinite(v.y) && std::isfinite(rb->rotation()) &&
                              std::isfinite(rb->angularVelocity()))) {
                            // The physics has logged it already, naming the body and the step.
                            r.nonFinite = true;
                            r.nonFiniteBody = rb->gameObject().name();
                        }
                        r.maxAbsX = std::max(r.maxAbsX, std::fabs(p.x));
                        r.maxAbsY = std::max(r.maxAbsY, std::fabs(p.y));
                    }
                if (r.nonFinite) break;
                if (SkillTextManager* texts = SkillTextManager::Instance.get())
                    r.hitTextOverlap = std::max(r.hitTextOverlap, texts->largestOverlap());
                if (engine::InterruptGuard::requested()) {
                    r.interruptedBy = engine::InterruptGuard::signalNumber();
                    break;
                }
                if (MatchAutopilot* p = pilotRef.get()) {
                    if (revivePressed && !BadLogic::lose) r.revived = true;
                    revivePressed = p->revived;
                }
                if (options.stopAtOutcome && !options.player && resultShown(pilotRef.get(), options.revive)) break;
                if (options.afterFrame && !options.afterFrame(engine)) break;
            }
            r.outcome = BadLogic::win ? "won" : BadLogic::lose ? "lost" : BadLogic::timeUp ? "draw" : "timeout";
            // Decided, but the time ran out before the result panel came up: its stars were not
            // given yet (and a loss could still be revived), so the match is reported unfinished.
            if (r.outcome != "timeout" && !resultShown(pilotRef.get(), options.revive)) r.outcome = "unfinished";
            r.timeUp = BadLogic::timeUp;
            measures.finish();
            r.deadTime = measures.deadTime();
            r.slowMotionShare = measures.slowMotionShare();
            r.outsideArenaMean = measures.outsideArenaMean();
            r.outsideArenaMax = measures.outsideArenaMax();
        }
        r.gameSeconds = engine::Time::time;
        r.realSeconds = engine.clock().now();
        if (GUIScreenSpace::Instance) r.fightSeconds = GUIScreenSpace::Instance->timer;
        r.blowsDealt = MatchStats::blowsDealt;
        r.blowsTaken = MatchStats::blowsTaken;
        r.kills = MatchStats::kills;
        // Endless mode: the roster counts nothing; the kills are the spawner's count.
        if (GUIManager::Instance && GUIManager::Instance->EndlessMode) {
            if (EndlessModeManager::Instance) r.kills = EndlessModeManager::Instance->count;
            r.bestKill = engine::SettingsStore::instance().getInt("BESTKILL");
        }
        // Two players: player one's fighter has the player role, so its win is the match's win.
        if (GUIManager::Instance && GUIManager::Instance->TwoPlayerSolo)
            r.winner = BadLogic::win ? 1 : (BadLogic::lose ? 2 : 0);
        r.coinsPaid = MatchStats::coinsPaid;
        r.weaponBlows = MatchStats::weaponBlows;
        r.bulletsFired = MatchStats::bulletsFired;
        r.bulletsReturned = MatchStats::bulletsReturned;
        r.coin = engine::SettingsStore::instance().getInt("COIN");
        // Stars are earned by a win only; a loss ticks the lines it met but stores none.
        if (MissionManager::Instance && r.outcome != "unfinished")
            r.stars = BadLogic::win ? MissionManager::Instance->starCount() : 0;
        if (PlayerMovement::Instance) r.healthLeft = PlayerMovement::Instance->perHealthLeft();
        if (SlowMotionScript::Instance) r.slowMotionSeconds = SlowMotionScript::Instance->slowMotionSeconds;
        if (options.player) {
            r.replayed = true;
            r.verified = r.ok && options.player->finished() && options.player->agrees();
            if (const auto at = options.player->partedAt()) {
                r.partedAtFrame = *at;
                r.partedBecause = options.player->partedBecause();
            }
            options.player->end();
        }
        if (options.recorder && options.recorder->recording()) {
            options.recorder->uninstall();
            auto recording = engine::takeAdService();
            if (auto* adverts = dynamic_cast<engine::ReplayAdService*>(recording.get()))
                engine::setAdService(adverts->releaseInner());
            else
                engine::setAdService(std::move(recording));
        }
        if (options.atEnd) options.atEnd(engine);
        engine::syncAudioClock(); // the last frame's sound too
        engine.removeSystem(&audioClock);
    }
    r.clippedSamples = mix.clippedSamples();
    engine::setAudioBackend(nullptr);
    return r;
}
