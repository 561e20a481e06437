#pragma once
// One headless match on the virtual clock: loads a scene, presses the mission panel's start
// button as a player would, lets a playing policy steer player one (none, the chaser or the
// autoplay bot), runs frames until
// the end panel shows the result (or, in a scene without one, until the match is won or lost) or
// the time is up, and reports what happened. Used by `ragfight sim`, the integration tests and the match
// benchmark.
#include "engine/core/Engine.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class ReplayRecorder;
class ReplayPlayer;
} // namespace engine

/// Who steers player one in a headless match: nobody (idle), the chaser (full tilt at the
/// nearest enemy's head, game/movement/ChaseBot) or the autoplay bot (game/movement/AutoplayBot).
enum class MatchPolicy { Idle, Chase, Bot };
/// "idle", "chase" or "bot".
const char* policyName(MatchPolicy policy);
/// The policy of that name; none for any other text.
std::optional<MatchPolicy> parsePolicy(std::string_view name);

struct MatchRunOptions {
    /// Scene to run; empty: the first scene of the build list.
    std::string scene;
    /// Content folder; empty: the built-in default.
    std::filesystem::path contentDir;
    /// Settings folder; empty: an in-memory store (a run never touches the player's data).
    std::filesystem::path dataDir;
    /// Seed of engine::Random; none: from the clock (the seed used is reported).
    std::optional<uint64_t> seed;
    MatchPolicy policy = MatchPolicy::Idle;
    /// Shorthand for policy Bot (whatever `policy` says).
    bool autoplay = false;
    /// On a loss, press the end panel's revive button once (a rewarded video) and play on.
    bool revive = false;
    /// Real (virtual-clock) seconds at most.
    double seconds = 60.0;
    /// Registers the scenes with the engine; empty: the content folder's scenes and build list.
    std::function<bool(engine::Engine&, const std::filesystem::path&)> loadContent;
    /// Stop as soon as the match is won or lost (off: run the whole time, for benchmarks).
    bool stopAtOutcome = true;
    /// Record how far the rigid bodies get from the origin (a scan of every body each frame).
    bool trackBounds = true;
    /// Measure the fight (dead time, slow motion, the view outside the arena) every frame.
    bool measureFight = true;
    /// Called after every frame; returning false stops the run (benchmarks, tests).
    std::function<bool(engine::Engine&)> afterFrame;
    /// Called once after the last frame, while the scene is still up (`sim --list-buttons`).
    std::function<void(engine::Engine&)> atEnd;
    /// Records the match (installed for the run; its finish() gives the replay afterwards),
    /// with these settings added to the replay's header (what the tool answered adverts with).
    engine::ReplayRecorder* recorder = nullptr;
    std::vector<std::pair<std::string, std::string>> recordSettings;
    /// Plays a replay instead: nobody steers and nothing presses but the replay, its play
    /// settings are put back before the scene loads, and the run lasts the replay's frames.
    engine::ReplayPlayer* player = nullptr;
};

struct MatchResult {
    bool ok = false;   ///< the scene ran (false: it could not be loaded)
    std::string error; ///< why not
    std::string scene;
    uint64_t seed = 0;
    bool autoplay = false;           ///< the autoplay bot played (policy "bot")
    std::string policy = "idle";     ///< who steered player one: "idle", "chase" or "bot"
    /// "won", "lost", "draw" (a two-player round that ran out of time even), "timeout" (the run
    /// ended before the match did) or "unfinished" (it ended after the match was decided but
    /// before the result panel came up, so no stars were given yet)
    std::string outcome = "timeout";
    bool timeUp = false; ///< the round ran out of time and was decided on health
    double gameSeconds = 0;          ///< game time when the run ended
    double realSeconds = 0;          ///< virtual-clock time when the run ended
    double fightSeconds = -1;        ///< the HUD's fight clock at the end (-1: the scene has no HUD)
    int64_t frames = 0;
    int blowsDealt = 0;
    int blowsTaken = 0;
    int kills = 0;
    int coinsPaid = 0;
    std::map<std::string, int> weaponBlows; ///< hurts dealt by weapons, by weapon kind
    int bulletsFired = 0;
    int bulletsReturned = 0;
    int coin = 0;                 ///< the stored "COIN" at the end
    float maxAbsX = 0;            ///< farthest any rigid body got from x = 0
    float maxAbsY = 0;            ///< and from y = 0
    int stars = -1;               ///< the level's star count at the end (-1: the scene has no missions)
    int healthLeft = -1;          ///< player one's health left at the end, per cent (-1: no player)
    int bestKill = -1;            ///< endless mode: the stored best kill count (-1: not endless)
    int winner = 0;               ///< two-player arenas: the winning player's number (0: none yet)
    double slowMotionSeconds = 0; ///< real seconds spent in hit slow motion
    /// Measures of the fight from GO! to the result (game/match/FightMeasures; -1: not measured,
    /// left out of the JSON line): the share of the fight clock in stretches of 3 s or more
    /// without a hurting blow, the share of real fight time in hit slow motion, and the share of
    /// the camera's view outside the arena's scenery, mean and largest over the fight frames.
    double deadTime = -1;
    double slowMotionShare = -1;
    double outsideArenaMean = -1;
    double outsideArenaMax = -1;
    /// Samples of the match's sound (mixed as a player would hear it) that reached full scale.
    uint64_t clippedSamples = 0;
    /// The largest overlap of two showing hit texts over the match, as a share of the smaller
    /// text's area (0: they never covered each other).
    float hitTextOverlap = 0;
    bool revived = false;         ///< the rewarded revive was taken and the match went on
    /// A rigid body's position, velocity or angle stopped being a finite number (the run stops
    /// there: the physics has broken down). Reported as "nonFinite": true.
    bool nonFinite = false;
    std::string nonFiniteBody; ///< the object whose body went first
    bool unknownScene = false; ///< the scene asked for does not exist (a usage error)
    int interruptedBy = 0;     ///< SIGINT or SIGTERM ended the run early (0: it was not)
    /// A replay's run: whether every world hash it recorded was reached ("verified"), the first
    /// frame where they parted (0: none) and what was seen there, and what differs between the
    /// replay and this program (another build or content: it plays, but is not claimed to verify).
    bool replayed = false;
    bool verified = false;
    uint64_t partedAtFrame = 0;
    std::string partedBecause;
    std::string replayWarning;

    /// The process exit status of a sim with this result: 0 when it ran to its end with finite
    /// bodies, 2 for an unknown scene, 128 + the signal when interrupted, 1 for any other failure.
    int exitStatus() const;

    /// The result as one line of JSON (keys in a fixed order).
    std::string toJsonLine() const;
};

/// Puts the process-wide match state back as a new match starts (no win or loss yet, no
/// booster in use, the match's counts cleared, the coins read from the store).
void resetMatchState();

/// Runs one match as described by `options`. Sets up and tears down its own engine, settings
/// store and audio (a capture that mixes every sound and keeps none of it, so the clipped
/// samples are real); the process-wide game state is reset before the match.
MatchResult runMatch(const MatchRunOptions& options);
