// The editor's difficulty estimate (DifficultyEstimate.h).
#include "game/editor/DifficultyEstimate.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

// Plays one level over numbered seeds in the background and gathers the outcomes into running
// figures. start() hands the seeds to the runner or the starter with a counting callback; that
// callback fills a shared block, which running(), done() and result() read while matches are still
// coming in. fromSimOutput() turns a sim's printed text into such an outcome, and nearest() sets
// the figures beside the campaign's.
DifficultyEstimate::~DifficultyEstimate() = default;

bool DifficultyEstimate::start(const std::string& sceneText, int seeds, const std::filesystem::path& workFile) {
    // At least one seed is needed: with an empty list a starter would have nothing to call back
    // for, and running() would stay true.
    if (!available() || running() || seeds < 1) return false;
    if (runner) {
        std::error_code ec;
        std::filesystem::create_directories(workFile.parent_path(), ec);
        std::ofstream out(workFile, std::ios::trunc);
        out << sceneText;
        if (!out) return false;
    }
    auto shared = std::make_shared<Shared>();
    shared->total = seeds;
    m_shared = shared;
    m_total = seeds;
    std::vector<uint64_t> list;
    for (int s = 1; s <= seeds; ++s)
        list.push_back(static_cast<uint64_t>(s));
    // The callback owns its share of the results: the editor may close before the matches end.
    auto count = [shared](uint64_t, std::optional<EstimateMatch> m) {
        std::lock_guard lock(shared->mutex);
        if (m) {
            ++shared->result.matches;
            shared->result.wins += m->won;
            shared->secondsSum += m->seconds;
            // Failed matches stay out of the mean: fights of 30 and 50 seconds plus one failure
            // give 80 / 2 = 40.
            shared->result.meanSeconds = shared->secondsSum / shared->result.matches;
        } else {
            ++shared->result.failed;
        }
        if (++shared->done >= shared->total) shared->finished = true;
    };
    if (!runner) {
        starter(sceneText, list, count);
        return true;
    }
    // The thread holds copies of what it uses and nothing of this object, so it may outlive it.
    std::thread([shared, list, workFile, count, run = runner] {
        run(workFile, list, count);
        // Ends the run even when the runner reported fewer seeds than it was given.
        shared->finished = true;
    }).detach();
    return true;
}

std::optional<EstimateMatch> DifficultyEstimate::fromSimOutput(const std::string& output) {
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const nlohmann::json r = nlohmann::json::parse(line, nullptr, false);
        if (r.is_discarded() || !r.is_object() || !r.contains("outcome")) continue;
        EstimateMatch m;
        m.won = r.value("outcome", "") == "won";
        m.seconds = r.value("fightSeconds", r.value("seconds", 0.0));
        return m;
    }
    return std::nullopt;
}

bool DifficultyEstimate::running() const {
    return m_shared && !m_shared->finished;
}

int DifficultyEstimate::done() const {
    return m_shared ? m_shared->done.load() : 0;
}

EstimateResult DifficultyEstimate::result() const {
    if (!m_shared) return {};
    std::lock_guard lock(m_shared->mutex);
    return m_shared->result;
}

const CampaignDifficulty* DifficultyEstimate::nearest(const EstimateResult& r,
                                                      const std::vector<CampaignDifficulty>& levels) {
    // The bot's win rate says how hard a level is; of levels equally near, the one whose fights
    // last as long.
    const CampaignDifficulty* best = nullptr;
    for (const CampaignDifficulty& l : levels) {
        if (!best) {
            best = &l;
            continue;
        }
        const double d = std::fabs(l.winRate - r.winRate()), bd = std::fabs(best->winRate - r.winRate());
        // For a result of 60%, levels at 50% and 70% are both 10 off, so the mean fight time
        // decides; a full tie keeps the earlier level.
        if (d < bd || (d == bd && std::fabs(l.meanSeconds - r.meanSeconds) < std::fabs(best->meanSeconds - r.meanSeconds)))
            best = &l;
    }
    return best;
}
