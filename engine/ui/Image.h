#pragma once
// A coloured rectangle, shape or sprite on a canvas; also the usual full-screen input blocker
// (a raycast-target Image catches pointers so nothing below it gets them).
//
// Without a sprite it draws `shape` (box, rounded box, circle, capsule) in `color`; with one,
// the sprite tinted by `color`. Filled images show only fillAmount (0..1) of themselves, cut
// horizontally or vertically from fillOrigin (0: left/bottom, 1: right/top): health and
// progress bars.
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical };
template <> const EnumInfo& enumInfo<ImageType>();
template <> const EnumInfo& enumInfo<FillMethod>();

class Image : public Graphic {
    ENGINE_COMPONENT(Image)
public:
    void reflect(Fields& f) override;

    SpritePtr sprite;
    SpriteShape shape = SpriteShape::Box;
    /// Corner radius of RoundedBox in canvas units.
    float cornerRadius = 12.f;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.f;
    /// Keep the sprite's aspect ratio inside the rectangle (sprites only).
    bool preserveAspect = false;

    /// Makes the rectangle the sprite's natural size: its texture region in pixels, one canvas
    /// unit per pixel. Without a sprite (or for a shape sprite) it does nothing.
    void setNativeSize();
    /// The sprite's natural size in canvas units ((0,0) without one).
    Vec2 nativeSize() const;

    using Graphic::draw;
    void draw(DrawList& list, const UiFrame& frame) const override;
};

} // namespace engine
