#pragma once
// `ragfight sim`: runs one scene headless on the virtual clock and prints its outcome as one
// JSON line on standard output.
#include "game/match/MatchRunner.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

struct SimOptions {
    /// Scene to run; empty: the first scene of the build list.
    std::string scene;
    /// A level file to play instead of a scene (checked first as an imported level is).
    std::filesystem::path levelFile;
    /// Who steers player one: nobody, the chaser or the autoplay bot. From the menu only idle
    /// and bot play.
    MatchPolicy policy = MatchPolicy::Idle;
    /// On a loss the bot's side takes the rewarded revive once (the scripted video completes).
    bool revive = false;
    std::optional<uint64_t> seed;
    /// Real (virtual-clock) seconds to run.
    double seconds = 60.0;
    std::filesystem::path contentDir;
    /// Settings folder; empty: an in-memory store, so a simulation never touches the player's data.
    std::filesystem::path dataDir;
    /// Scripted adverts: every full-screen request finds an advert ("fill") or none ("none").
    bool adsFill = true;
    /// A rewarded video is watched to the end (true) or closed early.
    bool rewardedComplete = true;
    /// Real (virtual-clock) seconds an advert stays up before it closes; 0 answers at once.
    double adDelay = 0;
    /// Play from the menu as a player would, for `levels` levels, one JSON line each.
    bool fromMenu = false;
    int levels = 1;
    /// After the JSON line, print the path of every button a tap would press on the last screen.
    bool listButtons = false;
    /// Write the match's replay here (empty: none).
    std::filesystem::path recordPath;
};

/// Runs the simulation; returns the process exit code (MatchResult::exitStatus).
int runSim(const SimOptions& options);
