#pragma once
// Base of the UI elements that draw something (Image, Text): a colour, whether the element
// catches pointers (raycastTarget), and the final colour after the pressed tint of a control
// and the alpha of enclosing CanvasGroups.
#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

class RectTransform;
class DrawList;
struct UiFrame;

class Graphic : public Component {
public:
    Graphic() = default;
    Graphic(const Graphic& o);
    void reflect(Fields& f) override;

    Color color = Color::white();
    /// Pointers hitting this element stop here (and go to the control above it, if any).
    bool raycastTarget = true;

    /// Sets only the colour's alpha (0..1).
    void setAlpha(float a) { color.a = a; }
    /// The RectTransform on this object, or nullptr.
    RectTransform* rectTransform() const;
    /// colour × tint, alpha × the enclosing CanvasGroups.
    Color finalColor() const;
    /// colour × tint with alpha × `groupAlpha` (the groups' product, already known).
    Color finalColor(float groupAlpha) const;
    /// The colour multiplier a control applies (pressed/disabled tint); white by default.
    void setTint(Color c) { m_tint = c; }
    Color tint() const { return m_tint; }

    /// Adds this element's quads to `list` (screen pixels), working out where it is first.
    void draw(DrawList& list) const;
    /// Adds this element's quads for a frame the UI system already worked out.
    virtual void draw(DrawList& list, const UiFrame& frame) const = 0;
    /// True if the screen point hits this element for raycasts.
    virtual bool raycast(Vec2 screenPx) const;

private:
    Color m_tint = Color::white();
};

} // namespace engine
