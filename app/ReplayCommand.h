#pragma once
// `ragfight replay FILE --headless`: plays a replay again on the virtual clock and prints the
// match's outcome as `ragfight sim` does, with whether the world reached every hash the replay
// recorded ("verified") and, if not, the first frame where it parted.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct ReplayOptions {
    std::filesystem::path file;
    std::filesystem::path contentDir;
    bool headless = true;
    /// Watching in a window: the speed to start at (one of 0.25, 0.5, 1, 2, 4), points (in
    /// seconds of the match) to seek to one after another, each once the one before is shown,
    /// and where to close the window (none: when it is closed).
    float speed = 1.f;
    std::vector<double> seeks;
    std::optional<double> until;
    bool paused = false;
    /// A PNG of the last picture shown when the window closes.
    std::filesystem::path screenshot;
};

/// Without headless the replay is watched in a window (game/match/ReplayViewer): the exit
/// status is 0 when every frame shown agreed with the recording, 1 when one did not.
/// Returns the exit status: 0 verified, 1 played but not verified (or the match failed to run),
/// 3 the file could not be read (the message names it and the problem).
int runReplay(const ReplayOptions& options);
