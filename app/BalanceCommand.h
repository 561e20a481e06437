#pragma once
// `ragfight balance` plays every campaign level headless over several seeds, with the autoplay
// bot or with any of the playing policies (idle, chase, bot), and writes a report; `ragfight
// shots` makes a contact sheet of every level.
#include "game/match/MatchRunner.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct CampaignLevel {
    std::string scene; ///< "<mode key>_<level>"; for a level file, its file name
    std::string mode;
    int level = 0;
    std::filesystem::path file; ///< a level file played instead of a scene (`--levels DIR`)
};

/// The campaign levels of a content folder: scenes named "<mode key>_<level>", modes in the
/// order of the build list (then by name), levels by number.
std::vector<CampaignLevel> campaignLevels(const std::filesystem::path& contentDir,
                                          const std::string& onlyMode = {});

struct BalanceOptions {
    int seeds = 10;
    std::string mode; ///< empty: every mode
    /// A folder of level files to play instead of the campaign (`--levels DIR`).
    std::filesystem::path levelsDir;
    std::filesystem::path out = "balance";
    std::filesystem::path contentDir;
    int jobs = 0;           ///< worker processes at once; 0: one per core
    int seedsPerWorker = 5; ///< matches each worker process plays one after another
    double seconds = 180;   ///< time limit of each match
    bool progress = true;
    /// Who steers player one, each policy over every level and seed (default: the bot only).
    std::vector<MatchPolicy> policies{MatchPolicy::Bot};
};

/// Returns the exit status: 0 when the report was written (failed levels are rows of it).
int runBalance(const BalanceOptions& options, const std::string& self);

/// The level files of a folder (every *.json in it, by name), as rows of mode "levels".
std::vector<CampaignLevel> levelFiles(const std::filesystem::path& dir);

/// One worker of `runBalance`: plays `scene` with `policy` once per seed, one after another in
/// this process (as `ragfight sim --policy P` would), printing one JSON line each.
/// `scene` may be empty when `levelFile` names a level file to play instead.
int runBalanceWorker(const std::string& scene, const std::vector<uint64_t>& seeds, double seconds,
                     const std::filesystem::path& contentDir, MatchPolicy policy = MatchPolicy::Bot,
                     const std::filesystem::path& levelFile = {});

struct ShotsOptions {
    std::filesystem::path out = "shots";
    std::filesystem::path contentDir;
    std::string mode;
    double seconds = 9; ///< how far into the level each picture is taken (countdown included)
    int jobs = 0;
};

int runShots(const ShotsOptions& options, const std::string& self);
