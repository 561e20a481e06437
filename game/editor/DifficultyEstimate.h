#pragma once
// The editor's difficulty estimate: the autoplay bot plays the level over a set of seeds apart
// from the editor's frame (headless matches need a process each, since the game's state is per
// process), and the editor reads the win rate and the mean match time once they are in, with the
// campaign level whose bot figures lie nearest.
//
// The matches are played by a runner the program installs (the desktop build: worker processes
// of this program, `ragfight sim --level FILE --autoplay --seed N`, on every core, from a thread
// of their own). Without one the estimate says that it cannot run here.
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

    ~DifficultyEstimate();
    /// Starts playing the level document `scene` over seeds 1..seeds. False when no runner is
    /// installed or one is still running.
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
        std::atomic<bool> finished{false};
    };
    std::shared_ptr<Shared> m_shared;
    int m_total = 0;
};
