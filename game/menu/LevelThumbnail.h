#pragma once
// A level's picture for the MY LEVELS list, drawn by the game from the level itself: the level is
// built in a throw-away scene and its walls, hazards, weapons and fighters become the boxes and
// circles of a ShapePicture, each kind in its own colour.
#include "engine/assets/JsonFile.h"
#include "engine/ui/ShapePicture.h"

#include <vector>

struct ThumbnailColors {
    engine::Color wall, hazard, weapon, player, enemy, spawn;
};

/// The shapes of `doc`'s level (world units, y up); none when it cannot be built. Needs a running
/// engine with the content loaded.
std::vector<engine::PictureShape> levelThumbnail(const engine::ContentJson& doc, const ThumbnailColors& colors);
