// The desktop's developer tools (`ragfight balance`, `ragfight shots` and their worker
// processes) in the web build: a page cannot start processes or write report folders, so the
// web build links these instead of app/BalanceCommand.cpp and app/Workers.cpp, and the page's
// download leaves their code out. Each says so and fails, should anything ever call it.
#include "app/BalanceCommand.h"
#include "app/Workers.h"

#include <iostream>

namespace {

int notInBrowser(const char* what) {
    std::cerr << "ragfight: " << what << " is a desktop tool: the browser build cannot run it\n";
    return 1;
}

} // namespace

std::vector<CampaignLevel> campaignLevels(const std::filesystem::path&, const std::string&) {
    return {};
}

int runBalance(const BalanceOptions&, const std::string&) {
    return notInBrowser("ragfight balance");
}

int runBalanceWorker(const std::string&, const std::vector<uint64_t>&, double, const std::filesystem::path&,
                     MatchPolicy, const std::filesystem::path&) {
    return notInBrowser("ragfight balance");
}

int runShots(const ShotsOptions&, const std::string&) {
    return notInBrowser("ragfight shots");
}

std::string selfExecutable(const char* argv0) {
    return argv0 ? argv0 : "";
}

void runWorkers(const std::string&, const std::vector<std::vector<std::string>>&, int,
                const std::function<void(size_t, const WorkerResult&)>&) {
    notInBrowser("a tool's worker processes");
}
