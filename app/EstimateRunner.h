#pragma once
// The level editor's difficulty estimate on desktop: each seed is a headless match of this
// program (`ragfight sim --level FILE --autoplay --seed N`) in a worker process, one per core,
// so the editor's frame never waits on a match.
#include <filesystem>
#include <string>

/// Installs the runner DifficultyEstimate uses, starting workers of `program` on the content
/// folder `contentDir`.
void installEstimateRunner(const std::string& program, const std::filesystem::path& contentDir);
