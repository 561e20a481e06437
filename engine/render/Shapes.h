#pragma once
// Geometry of the built-in shapes. All shapes come from one shared texture (a smooth white
// disc): a box samples its solid centre, a circle the whole disc, and rounded boxes and
// capsules are nine slices of it, so every shape and particle of a frame batches together.
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"

namespace engine {

/// The shared shape texture (white disc with a soft one-pixel edge, transparent outside).
const TexturePtr& shapeTexture();

/// Where a shape lands on screen: its centre, half extents along its own axes (pixels) and the
/// screen-space directions of those axes (unit vectors; y down).
struct ShapeFrame {
    Vec2 center;
    Vec2 halfSize;
    Vec2 axisX{1, 0};
    Vec2 axisY{0, 1};
};

/// Adds `shape` to the list. `cornerRadius` is in pixels (rounded box only; capsules use half the
/// shorter side). Box and circle are one quad, a capsule three, a rounded box nine.
void drawShape(DrawList& list, SpriteShape shape, const ShapeFrame& frame, Color32 color,
               float cornerRadius = 0);

} // namespace engine
