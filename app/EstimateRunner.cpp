/*
 * Turns each seed into the arguments of one headless match, runs those matches as worker processes
 * and hands each parsed result back with its seed.
 */
#include "app/EstimateRunner.h"

#include "app/Workers.h"
#include "game/editor/DifficultyEstimate.h"

void installEstimateRunner(const std::string& program, const std::filesystem::path& contentDir) {
    // Both values are captured by copy because the stored runner outlives this call.
    DifficultyEstimate::runner = [program, contentDir](const std::filesystem::path& level,
                                                       const std::vector<uint64_t>& seeds,
                                                       const std::function<void(uint64_t, std::optional<EstimateMatch>)>& done) {
        std::vector<std::vector<std::string>> jobs;
        for (uint64_t seed : seeds)
            // A round lasts at most its time limit; the run is given more than that to end.
            jobs.push_back({"sim", "--level", level.string(), "--autoplay", "--seed", std::to_string(seed),
                            "--seconds", "400", "--content", contentDir.string()});
        // Job i was built from seeds[i], so the index leads back to the seed. A negative exit
        // status yields no estimate; a positive one still has its output parsed.
        runWorkers(program, jobs, 0, [&](size_t i, const WorkerResult& r) {
            done(seeds[i], r.exitStatus >= 0 ? DifficultyEstimate::fromSimOutput(r.output) : std::nullopt);
        });
    };
}
