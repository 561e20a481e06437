#pragma once
// Where a label's text is drawn: its glyph image (every line, at scale 1) placed in the
// element's rectangle as the label's alignment places it, in canvas units (y up). Layout tests
// compare these boxes with each other and with the pictures around them.
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <algorithm>

namespace testing_ui {

inline engine::UiRect textBox(const engine::Text& t) {
    const engine::RectTransform* rt = t.rectTransform();
    const engine::UiRect r = rt ? rt->canvasRect() : engine::UiRect{};
    const engine::TextRaster* raster = t.raster(1.f);
    if (!raster || !raster->fill) return {r.center().x, r.center().y, 0, 0};
    // The glyph image is made at scale 1; an element scaled on its way up (an animation) draws
    // it scaled as its rectangle is.
    const engine::Vec2 size = rt ? rt->size() : engine::Vec2{};
    const float scale = size.x > 0 ? r.w / size.x : 1.f;
    const float w = static_cast<float>(raster->fill->width()) * scale,
                h = static_cast<float>(raster->fill->height()) * scale;
    const int a = static_cast<int>(t.alignment);
    const int column = a % 3, row = a / 3;
    const float x = column == 0 ? r.x : column == 1 ? r.x + (r.w - w) * 0.5f : r.x + r.w - w;
    const float y = row == 0 ? r.y + r.h - h : row == 1 ? r.y + (r.h - h) * 0.5f : r.y;
    return {x, y, w, h};
}

/// Overlap of two rectangles (0 when they only touch or lie apart).
inline float overlapArea(const engine::UiRect& a, const engine::UiRect& b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0.f;
}

inline bool inside(const engine::UiRect& inner, const engine::UiRect& outer, float slack = 0.5f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.w <= outer.x + outer.w + slack &&
           inner.y + inner.h <= outer.y + outer.h + slack;
}

} // namespace testing_ui
