/*
 * Combines an element's own colour with its control tint and group alpha, and places it by the
 * RectTransform on the same object. The one-argument draw works out a frame, then leaves the quads
 * to the derived class's draw.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The tint is not copied, so the copy starts at white.
Graphic::Graphic(const Graphic& o) : Component(o), color(o.color), raycastTarget(o.raycastTarget) {}

void Graphic::reflect(Fields& f) {
    f("color", color);
    f("raycastTarget", raycastTarget);
}

RectTransform* Graphic::rectTransform() const {
    return hasGameObject() ? getComponent<RectTransform>() : nullptr;
}

Color Graphic::finalColor() const {
    Color c{color.r * m_tint.r, color.g * m_tint.g, color.b * m_tint.b, color.a * m_tint.a};
    if (hasGameObject()) c.a *= CanvasGroup::alphaFor(gameObject());
    return c;
}

Color Graphic::finalColor(float groupAlpha) const {
    return {color.r * m_tint.r, color.g * m_tint.g, color.b * m_tint.b, color.a * m_tint.a * groupAlpha};
}

void Graphic::draw(DrawList& list) const {
    if (RectTransform* rt = rectTransform()) draw(list, UiFrame::of(*rt));
}

bool Graphic::raycast(Vec2 screenPx) const {
    RectTransform* rt = rectTransform();
    return rt && rt->containsScreenPoint(screenPx);
}

} // namespace engine
