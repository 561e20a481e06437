#pragma once
// `--press PATH` (repeatable): the buttons at those object paths are pressed one after another,
// a fixed number of frames apart, exactly as a player's click would press them. For looking at
// a panel in a screenshot and for trying a path through the menus from the command line.
#include "engine/core/Engine.h"

#include <string>
#include <vector>

/// Starts pressing `paths` in `engine`, the first after `framesApart` frames. Missing or
/// unpressable buttons are reported in the log and skipped.
void startScriptedPresses(engine::Engine& engine, std::vector<std::string> paths, int framesApart);
