#pragma once
// Plain types shared by the renderer, its backends and the UI's drawing code.
#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

/// One corner of a triangle: position in screen pixels (origin top-left, y down), a colour
/// that multiplies the texture, and texture coordinates in 0..1.
/// The layout matches SDL's vertex so batches go to the SDL backend without conversion.
struct Vertex {
    Vec2 position;
    Color32 color;
    Vec2 uv;
};

/// Axis-aligned rectangle: x, y of the top-left corner (screen) or the minimum corner (world/uv).
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const Rect&) const = default;
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    constexpr Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

/// Rectangle in whole pixels (clip rectangles, read-back regions).
struct IntRect {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const IntRect&) const = default;
};

/// Float colour (0..1 channels) to bytes, clamped and rounded.
inline Color32 toColor32(const Color& c) {
    auto ch = [](float v) { return static_cast<uint8_t>(clampf(v, 0.f, 1.f) * 255.f + 0.5f); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

/// Channel-wise a×b (tinting).
inline Color multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

/// Linear blend from a (t = 0) to b (t = 1).
inline Color lerpColor(const Color& a, const Color& b, float t) {
    return {lerpf(a.r, b.r, t), lerpf(a.g, b.g, t), lerpf(a.b, b.b, t), lerpf(a.a, b.a, t)};
}

} // namespace engine
