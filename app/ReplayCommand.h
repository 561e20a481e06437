#pragma once
// `ragfight replay FILE --headless`: plays a replay again on the virtual clock and prints the
// match's outcome as `ragfight sim` does, with whether the world reached every hash the replay
// recorded ("verified") and, if not, the first frame where it parted.
#include <filesystem>
#include <string>

struct ReplayOptions {
    std::filesystem::path file;
    std::filesystem::path contentDir;
    bool headless = true;
};

/// Returns the exit status: 0 verified, 1 played but not verified (or the match failed to run),
/// 3 the file could not be read (the message names it and the problem).
int runReplay(const ReplayOptions& options);
