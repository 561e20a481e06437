/*
 * Fits a list of shapes into a rectangle and draws them. bounds gives the box around the turned
 * shapes in picture units; draw derives one scale and two midpoints from it, then places each
 * shape through them, so distances, sizes and corner radii shrink or grow together.
 */
#include "engine/ui/ShapePicture.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Shapes.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ShapePicture::reflect(Fields& f) {
    Graphic::reflect(f);
    f("shapes", shapes);
    f("padding", padding);
}

// lo and hi stay untouched when the list is empty.
bool ShapePicture::bounds(Vec2& lo, Vec2& hi) const {
    bool any = false;
    for (const PictureShape& s : shapes) {
        // The corners of the turned shape.
        const float rad = s.rotation * kDeg2Rad;
        const float c = std::cos(rad), sn = std::sin(rad);
        const float hx = std::abs(s.size.x) * 0.5f, hy = std::abs(s.size.y) * 0.5f;
        // Half extents after the turn: a 4 by 2 box turned 90 degrees gets ex 1 and ey 2.
        const float ex = std::abs(c) * hx + std::abs(sn) * hy;
        const float ey = std::abs(sn) * hx + std::abs(c) * hy;
        const Vec2 a{s.center.x - ex, s.center.y - ey}, b{s.center.x + ex, s.center.y + ey};
        if (!any) {
            lo = a;
            hi = b;
            any = true;
        } else {
            lo = {std::min(lo.x, a.x), std::min(lo.y, a.y)};
            hi = {std::max(hi.x, b.x), std::max(hi.y, b.y)};
        }
    }
    return any;
}

void ShapePicture::draw(DrawList& list, const UiFrame& frame) const {
    Vec2 lo, hi;
    if (!bounds(lo, hi)) return;
    const UiRect r = frame.screenRect();
    const float pad = std::clamp(padding, 0.f, 0.45f);
    const float availW = r.w * (1 - 2 * pad), availH = r.h * (1 - 2 * pad);
    const float w = std::max(hi.x - lo.x, 1e-4f), h = std::max(hi.y - lo.y, 1e-4f);
    // The tighter side sets the scale: 180 by 90 available for a picture 2 by 3 gives min(90, 30)
    // = 30.
    const float k = std::min(availW / w, availH / h);
    // Written this way to catch NaN too, which k <= 0 would let through.
    if (!(k > 0)) return;
    // Picture centre on the screen centre of the rectangle; picture y up, screen y down.
    const Vec2 mid{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
    const Vec2 screenMid{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    const float alpha = finalColor(frame.alpha).a;
    const Color t = finalColor(frame.alpha);
    for (const PictureShape& s : shapes) {
        Color c{s.color.r * t.r, s.color.g * t.g, s.color.b * t.b, s.color.a * alpha};
        if (c.a <= 0.f) continue;
        const float rad = s.rotation * kDeg2Rad;
        const float cs = std::cos(rad), sn = std::sin(rad);
        ShapeFrame f;
        f.center = {screenMid.x + (s.center.x - mid.x) * k, screenMid.y - (s.center.y - mid.y) * k};
        f.halfSize = {std::abs(s.size.x) * 0.5f * k, std::abs(s.size.y) * 0.5f * k};
        // Screen y points down, so the sine changes sign: at 90 degrees axisX becomes (0, -1),
        // which is up on the screen.
        f.axisX = {cs, -sn};
        f.axisY = {sn, cs};
        drawShape(list, s.shape, f, toColor32(c), s.cornerRadius * k);
    }
}

} // namespace engine

ENGINE_REGISTER_COMPONENT(engine::ShapePicture)
