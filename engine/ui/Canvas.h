#pragma once
// The root of a UI tree, drawn over the scene in screen space.
//
// Everything below a Canvas is laid out in canvas units. In ScaleWithScreenSize mode (the
// default) one canvas unit is scaleFactor() screen pixels, derived from the reference
// resolution by screenMatchMode:
//   matchWidthOrHeight  matchWidthOrHeight 0 fits the width, 1 the height, values in between
//                       blend the two (logarithmically, so 0.5 is the geometric mean); at
//                       shapes far from the reference's, one side of it falls off the screen.
//   expand              the whole reference area fits on the screen, whatever its shape: the
//                       smaller of the two ratios, so the canvas grows past the reference on
//                       the screen's longer side (a landscape layout in a portrait window keeps
//                       every panel on screen; edge-anchored parts move out to the edges).
//   shrink              the reference area covers the screen: the larger ratio.
// ConstantPixelSize uses constantScale instead. Canvases are drawn in ascending sortingOrder (equal orders in
// scene order); a higher order is on top and takes pointers first. A Canvas below another
// Canvas is just part of its parent's tree.
#include "engine/core/Component.h"

namespace engine {

enum class CanvasScaleMode { ScaleWithScreenSize, ConstantPixelSize };
template <> const EnumInfo& enumInfo<CanvasScaleMode>();
enum class CanvasScreenMatch { MatchWidthOrHeight, Expand, Shrink };
template <> const EnumInfo& enumInfo<CanvasScreenMatch>();

class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    void reflect(Fields& f) override;

    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1920, 1080};
    CanvasScreenMatch screenMatchMode = CanvasScreenMatch::MatchWidthOrHeight;
    /// In MatchWidthOrHeight: 0 matches the width, 1 the height.
    float matchWidthOrHeight = 0.f;
    float constantScale = 1.f;
    int sortingOrder = 0;

    /// Screen pixels per canvas unit for the current screen size.
    float scaleFactor() const;
    /// The canvas's own rectangle size in canvas units (the screen divided by scaleFactor()).
    Vec2 canvasSize() const;
    /// True if no ancestor has a Canvas.
    bool isRootCanvas() const;

    /// Size of the screen in pixels (Screen::width × Screen::height, kept up to date by the
    /// renderer); tests may set it.
    static Vec2 screenSize();
    static void setScreenSize(Vec2 px);
    /// Scale factor for a given screen size (pure; used by scaleFactor()).
    static float scaleFor(Vec2 screen, Vec2 reference, float match,
                          CanvasScreenMatch mode = CanvasScreenMatch::MatchWidthOrHeight);
};

} // namespace engine
