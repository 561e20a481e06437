#pragma once
// Layout of a UI element inside its parent's rectangle, in canvas units (y up).
//
// The element's rectangle spans between two anchor points placed at fractions (anchorMin,
// anchorMax) of the parent's rectangle, grown by sizeDelta; anchoredPosition is where the pivot
// sits relative to the pivot-weighted point between the anchors. With both anchors at the same
// point, sizeDelta is simply the size and anchoredPosition the offset from that point.
//
// The parent rectangle is the nearest ancestor RectTransform (objects without one are passed
// through); a Canvas's own rectangle is the whole screen in canvas units. The Transform's local
// scale (x, y) scales the element and its children about the pivot; rotation is ignored by the UI.
#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
    ENGINE_COMPONENT(RectTransform)
public:
    void reflect(Fields& f) override;

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    /// The element's own size in canvas units (before any scale).
    Vec2 size() const;
    /// Rectangle in the parent's space (origin at the parent rectangle's min corner), unscaled.
    UiRect localRect() const;
    /// Rectangle in canvas space (origin at the canvas's bottom-left), scales included.
    UiRect canvasRect() const;
    /// Rectangle on the screen in pixels (origin top-left, y down).
    UiRect screenRect() const;
    /// True if the screen point (pixels, y down) is inside screenRect().
    bool containsScreenPoint(Vec2 screenPx) const;

    /// Screen pixels to this element's own space (origin at its rectangle's min corner, y up,
    /// canvas units before this element's scale), and back.
    Vec2 screenToLocal(Vec2 screenPx) const;
    Vec2 localToScreen(Vec2 local) const;
    /// Moves anchoredPosition so that the pivot lands on the screen point (pixels, y down).
    void setScreenPosition(Vec2 screenPx);
    /// The pivot's position on the screen in pixels.
    Vec2 screenPosition() const;

    /// Sets sizeDelta so that the size becomes `s` whatever the anchors.
    void setSize(Vec2 s);
    /// Convenience for stretched elements: anchors at the parent's corners, zero offsets.
    void stretchToParent();

    /// The Canvas this element is drawn on (nearest ancestor Canvas, itself included), or nullptr.
    Canvas* canvas() const;

    /// Maps a point of this element's own space to canvas space: canvas = offset + scale * local.
    struct Mapping {
        Vec2 offset;
        Vec2 scale{1, 1};
        Vec2 apply(Vec2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
    };
    Mapping mapping() const;

    /// Everything above in one walk: the rectangle in the parent's space, the own size and the
    /// mapping of the own space to canvas space.
    struct Layout {
        UiRect local;
        Mapping map;
        Vec2 parentSize;
        Mapping parentMap;
    };
    Layout layout() const;
    /// This element's layout inside a parent whose own space maps by `parentMap` and whose
    /// rectangle is `parentSize` (what layout() does once the parent is known).
    Layout layoutIn(const Mapping& parentMap, Vec2 parentSize) const;
};

/// Where a UI element is this frame: its own space's mapping to canvas space, its size, the
/// canvas scale (screen pixels per canvas unit) and the alpha of the groups above it. The UI
/// system works these out top-down once per frame for every element it draws.
struct UiFrame {
    RectTransform::Mapping map;
    Vec2 size;
    float scaleFactor = 1.f;
    float alpha = 1.f;

    /// A point of the element's own space (canvas units, y up) on the screen (pixels, y down).
    Vec2 toScreen(Vec2 local) const;
    /// The element's rectangle on the screen.
    UiRect screenRect() const;
    /// The frame of `rt` worked out on its own (walks up the hierarchy).
    static UiFrame of(const RectTransform& rt);
};

/// The nearest RectTransform strictly above `go` (skipping objects without one), or nullptr.
RectTransform* parentRectTransform(const GameObject& go);

} // namespace engine
