#pragma once
// The game played from a fresh install as a player would, through the buttons only: the menu's
// Play, Campaign, a mode and its first open level; in the level the autoplay bot fights; then
// Next (or back to the level list after a loss), and so on for a number of levels. Used by
// `ragfight sim --from-menu` and the tests of the whole loop.
#include "engine/core/Engine.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct PlaythroughOptions {
    std::filesystem::path contentDir;
    /// Settings folder; empty: an in-memory store (a fresh install).
    std::filesystem::path dataDir;
    std::optional<uint64_t> seed;
    /// Levels to play.
    int levels = 1;
    /// The autoplay bot steers the player's fighter (otherwise it stands still).
    bool autoplay = true;
    /// Virtual-clock seconds one level may take, menus included, before the run gives up.
    double secondsPerLevel = 300.0;
    /// Registers the scenes with the engine; empty: the content folder's scenes and build list.
    std::function<bool(engine::Engine&, const std::filesystem::path&)> loadContent;
};

struct PlayedLevel {
    std::string scene;
    std::string outcome; ///< "won", "lost" or "timeout"
    int stars = 0;       ///< the level's stars as stored after the match
    int coins = 0;       ///< the stored "COIN" after the match
    int kills = 0;       ///< enemies killed in this level
    int killCoins = 0;   ///< coins paid for those kills
    std::string toJsonLine() const;
};

struct PlaythroughResult {
    bool ok = false;
    std::string error; ///< why the run stopped early
    uint64_t seed = 0;
    std::vector<PlayedLevel> levels;
};

/// Plays; `onLevel` (optional) hears of each level as it ends.
PlaythroughResult playFromMenu(const PlaythroughOptions& options,
                               const std::function<void(const PlayedLevel&)>& onLevel = {});
