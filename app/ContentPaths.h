#pragma once
// Where the game's content is found and how it is loaded into the engine.
#include "engine/core/Engine.h"

#include <filesystem>

/// The content folder used when none is given: ./content if it exists, else the source tree's.
std::filesystem::path defaultContentDir();

/// Registers the content folder's scenes and build list with the engine. Returns false after
/// logging why when the content cannot be read.
bool loadGameContent(engine::Engine& engine, const std::filesystem::path& contentDir);
