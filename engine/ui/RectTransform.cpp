/*
 * Works out rectangles by walking up the parents: layout gets the parent's layout first, then
 * layoutIn places this element in it and builds the mapping from own space to canvas space.
 * Nothing is cached, so size, rectangle and point queries repeat the walk and see field changes at
 * once. Screen pixels come last, by the scale factor and a flip of y. The setters run the same
 * sums backwards to find the fields.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/ComponentRegistry.h"

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {

void RectTransform::reflect(Fields& f) {
    f("anchorMin", anchorMin);
    f("anchorMax", anchorMax);
    f("pivot", pivot);
    f("anchoredPosition", anchoredPosition);
    f("sizeDelta", sizeDelta);
}

RectTransform* parentRectTransform(const GameObject& go) {
    for (Transform* t = go.transform().parent(); t; t = t->parent())
        if (auto* rt = t->gameObject().getComponent<RectTransform>()) return rt;
    return nullptr;
}

namespace {
/// A root canvas on this very object: its rectangle is the whole screen.
Canvas* rootCanvasOn(const GameObject& go) {
    Canvas* c = go.getComponent<Canvas>();
    return c && c->isRootCanvas() ? c : nullptr;
}

float scaleOf(const RectTransform& rt) {
    Canvas* c = rt.canvas();
    return c ? c->scaleFactor() : 1.f;
}

// The flip is done in pixels, before the division: on a 720-pixel screen with sf 2, y 600 becomes
// 60.
Vec2 screenToCanvas(Vec2 px, float sf) {
    return {px.x / sf, (Canvas::screenSize().y - px.y) / sf};
}

// Inverse of Mapping::apply. An axis scaled to zero has no inverse and gives 0, which avoids a
// division by zero.
Vec2 unmap(const RectTransform::Mapping& m, Vec2 c) {
    return {m.scale.x != 0 ? (c.x - m.offset.x) / m.scale.x : 0.f,
            m.scale.y != 0 ? (c.y - m.offset.y) / m.scale.y : 0.f};
}
} // namespace

RectTransform::Layout RectTransform::layout() const {
    // A root canvas ends the recursion, and its own anchor and size fields are ignored.
    if (Canvas* c = rootCanvasOn(gameObject())) {
        Layout l;
        const Vec2 s = c->canvasSize();
        l.local = {0, 0, s.x, s.y};
        l.parentSize = s;
        return l; // identity mappings
    }
    if (RectTransform* p = parentRectTransform(gameObject())) {
        const Layout pl = p->layout();
        return layoutIn(pl.map, pl.local.size());
    }
    Canvas* c = canvas();
    // With no RectTransform above, the parent space is canvas space itself, hence the identity
    // mapping.
    return layoutIn(Mapping{}, c ? c->canvasSize() : Canvas::screenSize());
}

RectTransform::Layout RectTransform::layoutIn(const Mapping& parentMap, Vec2 ps) const {
    Layout l;
    l.parentSize = ps;
    l.parentMap = parentMap;
    // Anchors 0 and 1 in an 800-unit parent with sizeDelta -20 give 780; equal anchors leave just
    // sizeDelta.
    const Vec2 s{(anchorMax.x - anchorMin.x) * ps.x + sizeDelta.x,
                 (anchorMax.y - anchorMin.y) * ps.y + sizeDelta.y};
    // Reference point: between the anchor points, weighted by the pivot.
    const Vec2 ref{lerpf(anchorMin.x * ps.x, anchorMax.x * ps.x, pivot.x),
                   lerpf(anchorMin.y * ps.y, anchorMax.y * ps.y, pivot.y)};
    const Vec2 pivotPos = ref + anchoredPosition;
    l.local = {pivotPos.x - s.x * pivot.x, pivotPos.y - s.y * pivot.y, s.x, s.y};
    // Own point q -> parent space: pivotPos + (q - size * pivot) * scale.
    const Vec3 ls = transform().localScale();
    // Own space starts at the scaled rectangle's corner: pivotPos 400, size 100, pivot 0.5 and
    // scale 2 give 300, and the pivot stays at 300 + 50 * 2 = 400.
    const Vec2 origin{pivotPos.x - s.x * pivot.x * ls.x, pivotPos.y - s.y * pivot.y * ls.y};
    l.map.offset = parentMap.apply(origin);
    l.map.scale = {parentMap.scale.x * ls.x, parentMap.scale.y * ls.y};
    return l;
}

Vec2 UiFrame::toScreen(Vec2 local) const {
    const Vec2 c = map.apply(local);
    return {c.x * scaleFactor, Canvas::screenSize().y - c.y * scaleFactor};
}

UiRect UiFrame::screenRect() const {
    // A negative scale swaps these corners, so the result takes the smaller coordinates and
    // absolute sizes.
    const Vec2 a = toScreen({0, size.y}); // top-left
    const Vec2 b = toScreen({size.x, 0}); // bottom-right
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

UiFrame UiFrame::of(const RectTransform& rt) {
    const RectTransform::Layout l = rt.layout();
    UiFrame f;
    f.map = l.map;
    f.size = l.local.size();
    f.scaleFactor = scaleOf(rt);
    f.alpha = CanvasGroup::alphaFor(rt.gameObject());
    return f;
}

Vec2 RectTransform::size() const {
    return layout().local.size();
}
UiRect RectTransform::localRect() const {
    return layout().local;
}
RectTransform::Mapping RectTransform::mapping() const {
    return layout().map;
}

UiRect RectTransform::canvasRect() const {
    const Layout l = layout();
    const Vec2 a = l.map.offset;
    const Vec2 b = l.map.apply(l.local.size());
    // Negative scales flip; keep the rectangle well-formed.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

UiRect RectTransform::screenRect() const {
    const UiRect c = canvasRect();
    const float sf = scaleOf(*this);
    // The upper edge, c.y + c.h, becomes the rectangle's y: on a 720-pixel screen with sf 2, y 10
    // and height 50 give 720 - 60 * 2 = 600.
    return {c.x * sf, Canvas::screenSize().y - (c.y + c.h) * sf, c.w * sf, c.h * sf};
}

bool RectTransform::containsScreenPoint(Vec2 p) const {
    return screenRect().contains(p);
}

Vec2 RectTransform::screenToLocal(Vec2 px) const {
    return unmap(mapping(), screenToCanvas(px, scaleOf(*this)));
}

Vec2 RectTransform::localToScreen(Vec2 local) const {
    const float sf = scaleOf(*this);
    const Vec2 c = mapping().apply(local);
    return {c.x * sf, Canvas::screenSize().y - c.y * sf};
}

Vec2 RectTransform::screenPosition() const {
    const Vec2 s = size();
    return localToScreen({s.x * pivot.x, s.y * pivot.y});
}

void RectTransform::setScreenPosition(Vec2 px) {
    // layout ignores anchoredPosition on a root canvas, so there is nothing to move.
    if (rootCanvasOn(gameObject())) return;
    const Layout l = layout();
    const Vec2 ps = l.parentSize;
    // Where the pivot must be in the parent's space, then back to anchoredPosition.
    const Vec2 inParent = unmap(l.parentMap, screenToCanvas(px, scaleOf(*this)));
    // Must match the reference point in layoutIn, or the pivot would miss its target. The
    // element's own scale plays no part, as scaling leaves the pivot in place.
    const Vec2 ref{lerpf(anchorMin.x * ps.x, anchorMax.x * ps.x, pivot.x),
                   lerpf(anchorMin.y * ps.y, anchorMax.y * ps.y, pivot.y)};
    anchoredPosition = inParent - ref;
}

void RectTransform::setSize(Vec2 s) {
    const Vec2 ps = layout().parentSize;
    // In an 800-unit parent, anchors 0.25 and 0.75 already span 400, so a size of 500 needs
    // sizeDelta 100.
    sizeDelta = {s.x - (anchorMax.x - anchorMin.x) * ps.x, s.y - (anchorMax.y - anchorMin.y) * ps.y};
}

void RectTransform::stretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // There is no early exit: a Canvas found higher up replaces the one before.
    for (Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject().getComponent<Canvas>()) found = c;
    return found; // the outermost canvas decides the scale
}

} // namespace engine

ENGINE_REGISTER_COMPONENT(engine::RectTransform)
