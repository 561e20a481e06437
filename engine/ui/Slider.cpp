/*
 * Keeps a number within a range and shows it through the anchors of a fill and a handle. A pointer
 * position becomes a fraction of the track in followPointer, then a value in setNormalizedValue,
 * and reaches setValue, which limits it, updates the visuals and notifies. start corrects the
 * value loaded from content, and lateUpdate refreshes the anchors so that a directly changed range
 * or direction shows too.
 */
#include "engine/ui/Slider.h"

#include "engine/core/ComponentRegistry.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

template <> const EnumInfo& enumInfo<SliderDirection>() {
    static const EnumInfo info{
        {{"leftToRight", 0}, {"rightToLeft", 1}, {"bottomToTop", 2}, {"topToBottom", 3}}};
    return info;
}

void Slider::reflect(Fields& f) {
    Selectable::reflect(f);
    f("minValue", minValue);
    f("maxValue", maxValue);
    f("wholeNumbers", wholeNumbers);
    f("value", m_value);
    f("direction", direction);
    f("fillRect", fillRect);
    f("handleRect", handleRect);
    f("onValueChanged", onValueChanged);
    f.handler("setValue", &Slider::setValueNotified);
}

void Slider::setValue(float v, bool notify) {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN or infinity leaves the value as it was.
    if (!std::isfinite(v)) return;
    v = clampf(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    // An unchanged value ends here, so a handler that sets the same value again does not start a
    // loop.
    if (v == m_value) return;
    m_value = v;
    // Done before the event, so handlers find the fill and handle at the new value.
    updateVisuals();
    if (notify) onValueChanged.invoke();
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.f;
    // A range given backwards works too: from 10 to 0, a value of 8 gives -2 / -10 = 0.2.
    return clampf((m_value - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::setNormalizedValue(float n, bool notify) {
    setValue(lerpf(minValue, maxValue, clampf(n, 0.f, 1.f)), notify);
}

// Anchors are fractions of the parent's size, so measuring the pointer on the handle's parent puts
// the handle where the pointer is.
RectTransform* Slider::track() const {
    if (RectTransform* h = handleRect.get())
        if (RectTransform* p = parentRectTransform(h->gameObject())) return p;
    if (RectTransform* f = fillRect.get())
        if (RectTransform* p = parentRectTransform(f->gameObject())) return p;
    return getComponent<RectTransform>();
}

void Slider::followPointer(const PointerEventData& e) {
    RectTransform* t = track();
    if (!t) return;
    const Vec2 local = t->screenToLocal(e.position);
    const Vec2 s = t->size();
    float n = 0;
    switch (direction) {
    case SliderDirection::LeftToRight:
        // On a track 200 wide, a pointer at 50 gives 0.25 here and 0.75 for RightToLeft; past the
        // ends setNormalizedValue clamps it.
        n = s.x > 0 ? local.x / s.x : 0;
        break;
    case SliderDirection::RightToLeft:
        n = s.x > 0 ? 1.f - local.x / s.x : 0;
        break;
    case SliderDirection::BottomToTop:
        n = s.y > 0 ? local.y / s.y : 0;
        break;
    case SliderDirection::TopToBottom:
        n = s.y > 0 ? 1.f - local.y / s.y : 0;
        break;
    }
    setNormalizedValue(n);
}

void Slider::onPointerDown(const PointerEventData& e) {
    Selectable::onPointerDown(e);
    if (isInteractable()) followPointer(e);
}

void Slider::onBeginDrag(const PointerEventData& e) {
    if (!isInteractable()) return;
    m_run->dragging = true;
    followPointer(e);
}

void Slider::onDrag(const PointerEventData& e) {
    // Losing interactability during a drag pauses the following without ending the drag.
    if (m_run->dragging && isInteractable()) followPointer(e);
}

void Slider::onEndDrag(const PointerEventData&) {
    m_run->dragging = false;
}

void Slider::start() {
    // The value from content may lie outside its range; bring it in without a notification.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    m_value = std::isfinite(m_value) ? clampf(m_value, lo, hi) : lo;
    if (wholeNumbers) m_value = std::round(m_value);
    updateVisuals();
}

void Slider::lateUpdate() {
    Selectable::lateUpdate();
    updateVisuals();
}

void Slider::updateVisuals() {
    const float n = normalizedValue();
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    auto at = [&](Vec2& v) -> float& { return axis == 0 ? v.x : v.y; };
    if (RectTransform* f = fillRect.get()) {
        if (reversed) {
            // Reversed, the fill grows from the far end: 0.3 spans 0.7 to 1, and the handle sits
            // at 0.7.
            at(f->anchorMin) = 1.f - n;
            at(f->anchorMax) = 1.f;
        } else {
            at(f->anchorMin) = 0.f;
            at(f->anchorMax) = n;
        }
    }
    if (RectTransform* h = handleRect.get()) {
        const float p = reversed ? 1.f - n : n;
        at(h->anchorMin) = p;
        at(h->anchorMax) = p;
    }
}

} // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Slider)
