#pragma once
// The editor's difficulty estimate: the autoplay bot plays the level over a set of seeds apart
// from the editor's frame (headless matches need a process each, since the game's state is per
// process), and the editor reads the win rate and the mean match time once they are in, with the
// campaign level whose bot figures lie nearest.
//
// The matches are played by a runner the program installs: the desktop build's plays worker
// processes of this program, `ragfight sim --level FILE --autoplay --seed N`, on every core, from
// a thread of its own; the browser build's starter hands each seed to a page worker running a
// copy of the game of its own and returns at once, its answers coming in between frames. Without
// either the estimate says that it cannot run here.
#include "engine/core/Fields.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

/// One match's outcome as the runner reports it.
struct EstimateMatch {
    bool won = false;
    double seconds = 0; ///< fight time
};

/// The bot's figures for one campaign level (from the balance report).
struct CampaignDifficulty {
    std::string level;
    float winRate = 0;     ///< per cent
    float meanSeconds = 0;
    void reflect(engine::Fields& f) {
        f("level", level);
        f("winRate", winRate);
        f("meanSeconds", meanSeconds);
    }
};

struct EstimateResult {
    int matches = 0, wins = 0, failed = 0;
    double meanSeconds = 0;
    float winRate() const { return matches ? 100.f * static_cast<float>(wins) / static_cast<float>(matches) : 0.f; }
};

class DifficultyEstimate {
public:
    /// Plays `levelFile` once per seed and calls `done(seed, outcome)` for each (nothing for a
    /// match that could not be played), from any thread, then returns. Runs on a thread of its own.
    using Runner = std::function<void(const std::filesystem::path& levelFile, const std::vector<uint64_t>& seeds,
                                      const std::function<void(uint64_t, std::optional<EstimateMatch>)>& done)>;
    static inline Runner runner;
    /// Starts playing the level document `sceneText` once per seed and returns at once; `done`
    /// is called later on the game's own thread, once per seed (nothing for a match that could
    /// not be played). Used when no runner is installed.
    using Starter = std::function<void(const std::string& sceneText, const std::vector<uint64_t>& seeds,
                                       std::function<void(uint64_t, std::optional<EstimateMatch>)> done)>;
    static inline Starter starter;
    /// A runner or a starter is installed.
    static bool available() { return runner || starter; }
    /// The outcome in a sim's output (its JSON result line), or nothing when it printed none.
    static std::optional<EstimateMatch> fromSimOutput(const std::string& output);

    ~DifficultyEstimate();
    /// Starts playing the level document `sceneText` over seeds 1..seeds (a runner reads it
    /// from `workFile`). False when neither runner nor starter is installed or one still runs.
    bool start(const std::string& sceneText, int seeds, const std::filesystem::path& workFile);
    bool running() const;
    /// Matches played so far, of how many.
    int done() const;
    int total() const { return m_total; }
    /// The figures so far (all of them once running() is false).
    EstimateResult result() const;

    /// The campaign level whose bot win rate (then mean time) lies nearest to `r`'s.
    static const CampaignDifficulty* nearest(const EstimateResult& r, const std::vector<CampaignDifficulty>& levels);

private:
    struct Shared {
        std::mutex mutex;
        EstimateResult result;
        double secondsSum = 0;
        std::atomic<int> done{0};
        int total = 0;
        std::atomic<bool> finished{false};
    };
    std::shared_ptr<Shared> m_shared;
    int m_total = 0;
};
