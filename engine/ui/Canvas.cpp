/*
 * Derives how many screen pixels one canvas unit covers, and from that the size of the canvas.
 * Nothing is cached: each query reads Screen::width and Screen::height again, so a resize shows at
 * the next call. canvasSize() divides by scaleFactor(), which uses scaleFor() unless the mode is
 * ConstantPixelSize.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/ComponentRegistry.h"

#include "engine/core/Transform.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

template <> const EnumInfo& enumInfo<CanvasScaleMode>() {
    // Each number must equal the value of the matching enumerator, so reordering the enum in the
    // header means changing this table too.
    static const EnumInfo info{{{"scaleWithScreenSize", 0}, {"constantPixelSize", 1}}};
    return info;
}

template <> const EnumInfo& enumInfo<CanvasScreenMatch>() {
    static const EnumInfo info{{{"matchWidthOrHeight", 0}, {"expand", 1}, {"shrink", 2}}};
    return info;
}

void Canvas::reflect(Fields& f) {
    f("scaleMode", scaleMode);
    f("referenceResolution", referenceResolution);
    f("screenMatchMode", screenMatchMode);
    f("matchWidthOrHeight", matchWidthOrHeight);
    f("constantScale", constantScale);
    f("sortingOrder", sortingOrder);
}

float Canvas::scaleFor(Vec2 screen, Vec2 reference, float match, CanvasScreenMatch mode) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.f;
    const float rw = screen.x / reference.x;
    const float rh = screen.y / reference.y;
    switch (mode) {
    case CanvasScreenMatch::Expand: return std::min(rw, rh);
    case CanvasScreenMatch::Shrink: return std::max(rw, rh);
    case CanvasScreenMatch::MatchWidthOrHeight: break;
    }
    const float m = std::clamp(match, 0.f, 1.f);
    // Needs positive ratios, which the early return ensures. A 1920x2160 screen against 1920x1080
    // has ratios 1 and 2, so m = 0.5 gives 2^0.5, about 1.41, rather than 1.5.
    return std::exp2(lerpf(std::log2(rw), std::log2(rh), m));
}

float Canvas::scaleFactor() const {
    float s = scaleMode == CanvasScaleMode::ConstantPixelSize
                  ? constantScale
                  : scaleFor(screenSize(), referenceResolution, matchWidthOrHeight, screenMatchMode);
    // A zero or negative factor would divide by zero in every layout.
    return s > 1e-4f && std::isfinite(s) ? s : 1.f;
}

Vec2 Canvas::canvasSize() const {
    const float s = scaleFactor();
    const Vec2 px = screenSize();
    return {px.x / s, px.y / s};
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().getComponent<Canvas>()) return false;
    return true;
}

Vec2 Canvas::screenSize() {
    // At least one pixel per side, so canvasSize() stays above zero.
    return {static_cast<float>(std::max(1, Screen::width)), static_cast<float>(std::max(1, Screen::height))};
}

void Canvas::setScreenSize(Vec2 px) {
    // A size below one pixel is ignored and the previous one stays.
    if (px.x < 1 || px.y < 1) return;
    Screen::width = static_cast<int>(px.x);
    Screen::height = static_cast<int>(px.y);
}

} // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Canvas)
