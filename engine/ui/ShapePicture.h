#pragma once
// A picture made of the built-in shapes (boxes, rounded boxes, circles, capsules), each with its
// own place, size, turn and colour, drawn fitted into the element's rectangle with its aspect
// kept. Shapes are given in picture units (any scale, y up) and drawn in list order; the picture's
// extent is the union of the shapes' bounds. Adverts use it to draw fighters and boosters from
// the game's own prefabs.
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

#include <vector>

namespace engine {

struct PictureShape {
    SpriteShape shape = SpriteShape::Box;
    Vec2 center;
    Vec2 size{1, 1};
    /// Degrees, counter-clockwise.
    float rotation = 0;
    Color color = Color::white();
    /// Rounded boxes, in picture units.
    float cornerRadius = 0.15f;

    void reflect(Fields& f) {
        f("shape", shape);
        f("center", center);
        f("size", size);
        f("rotation", rotation);
        f("color", color);
        f("cornerRadius", cornerRadius);
    }
};

class ShapePicture : public Graphic {
    ENGINE_COMPONENT(ShapePicture)
public:
    void reflect(Fields& f) override;

    std::vector<PictureShape> shapes;
    /// Fraction of the rectangle left empty around the picture on each side.
    float padding = 0.05f;

    /// Lower-left and upper-right corners of the shapes' bounds; false when there are none.
    bool bounds(Vec2& lo, Vec2& hi) const;

    using Graphic::draw;
    void draw(DrawList& list, const UiFrame& frame) const override;
};

} // namespace engine
