#pragma once
// How the game's content folder is loaded into the engine.
#include "engine/core/Engine.h"

#include <filesystem>

/// Makes `contentDir` the content folder and registers its scenes and build list with the
/// engine, and loads the coin balance and star total from the settings store (which must be in
/// place). Returns false after logging why when the folder cannot be used.
bool loadGameContent(engine::Engine& engine, const std::filesystem::path& contentDir);

/// Hands the fighter tagged "Player" in the active scene to the autoplay bot and lets the
/// autopilot press the match's start button (demo runs).
void startAutoplay(engine::Engine& engine, bool warnWithoutPlayer = true);
