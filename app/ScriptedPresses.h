#pragma once
// `--press PATH` (repeatable): the buttons at those object paths are pressed one after another,
// a fixed number of frames apart, where a player's tap at their centre would press them (see
// engine/ui/ScriptedPlay.h). For looking at a panel in a screenshot and for trying a path
// through the menus from the command line. `--list-buttons` prints, once the presses are done,
// the path of every button a tap would press on the screen reached.
#include "engine/core/Engine.h"

#include <string>
#include <vector>

struct ScriptedPressOptions {
    std::vector<std::string> paths;
    int framesApart = 45;
    /// After the last press (or from the start, without presses), wait framesApart frames and
    /// print every pressable path of the screen on standard output, one a line.
    bool listButtons = false;
    /// Ask the app to end once the list is printed (no frame or time limit was given).
    bool quitAfterList = false;
};

/// Starts pressing in `engine`, each press `framesApart` frames after the one before. A button
/// that a tap cannot reach yet (a fade running, a panel still popping in) is tried again every
/// frame for up to 5 s; one a player could still not press then (missing, hidden, disabled or
/// covered) is reported in the log with its reason and ends the run, and scriptedPressFailed()
/// tells the run's end about it.
void startScriptedPresses(engine::Engine& engine, ScriptedPressOptions options);
/// True once a scripted press of this process has failed.
bool scriptedPressFailed();
