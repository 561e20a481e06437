// The level editor's difficulty estimate in the browser build. The game's state is per program
// (one clock, one input, one match at a time), so a match cannot run beside the editor in the
// page's own copy of the game; the page runs each seed in a worker of its own instead
// (estimate-worker.js: a second copy of the game playing `ragfight sim --level FILE --autoplay
// --seed N`), a few at a time, and hands each result line back between the editor's frames.
#include "app/EstimateRunner.h"
#include "game/editor/DifficultyEstimate.h"

#include <emscripten.h>

#include <map>
#include <sstream>

namespace {

using Done = std::function<void(uint64_t, std::optional<EstimateMatch>)>;

/// Each estimate's callback by its ticket, until its last seed is in.
struct Pending {
    Done done;
    int left = 0;
};
std::map<int, Pending>& pending() {
    static std::map<int, Pending> tickets;
    return tickets;
}

EM_JS(void, page_run_estimate, (int ticket, const char* level, const char* seeds), {
    Module.runEstimate(ticket, UTF8ToString(level), UTF8ToString(seeds).split(",").map(Number));
});

} // namespace

/// The page's answer for one seed: the sim's output (empty when the match could not be played).
extern "C" EMSCRIPTEN_KEEPALIVE void ragfight_estimate_match(int ticket, double seed, const char* output) {
    auto it = pending().find(ticket);
    if (it == pending().end()) return;
    Done done = it->second.done;
    if (--it->second.left <= 0) pending().erase(it);
    done(static_cast<uint64_t>(seed), DifficultyEstimate::fromSimOutput(output ? output : ""));
}

void installEstimateRunner(const std::string&, const std::filesystem::path&) {
    DifficultyEstimate::starter = [](const std::string& sceneText, const std::vector<uint64_t>& seeds, Done done) {
        static int nextTicket = 0;
        const int ticket = ++nextTicket;
        pending()[ticket] = Pending{std::move(done), static_cast<int>(seeds.size())};
        std::ostringstream list;
        for (size_t i = 0; i < seeds.size(); ++i)
            list << (i ? "," : "") << seeds[i];
        page_run_estimate(ticket, sceneText.c_str(), list.str().c_str());
    };
}
