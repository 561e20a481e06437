#pragma once
// An axis-aligned rectangle used by the UI: in canvas units (origin bottom-left, y up) or in
// screen pixels (origin top-left, y down), as each function says.
#include "engine/core/Math.h"

namespace engine {

struct UiRect {
    float x = 0, y = 0; ///< the corner with the smallest coordinates
    float w = 0, h = 0;

    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + w, y + h}; }
    constexpr Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    constexpr Vec2 size() const { return {w, h}; }
    /// Edges count as inside, so touching rectangles both see a point on their shared edge.
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    constexpr bool operator==(const UiRect&) const = default;
};

} // namespace engine
