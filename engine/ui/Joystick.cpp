/*
 * Takes one touch at a time through claim, steer and release. While idle, update looks for a fresh
 * press in the zone; claim records the finger, the centre and the rest positions, and steer then
 * runs on each update until the pointer is up or gone. The list of claimed ids is shared by all
 * joysticks, so claim and release must stay paired, or an id would remain taken.
 */
#include "engine/ui/Joystick.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(Joystick)

void Joystick::reflect(Fields& f) {
    f("radius", radius);
    f("deadZone", deadZone);
    f("horizontalAxis", horizontalAxis);
    f("verticalAxis", verticalAxis);
    f("base", base);
    f("knob", knob);
    f("following", following);
}

Vec2 Joystick::axesForOffset(Vec2 offset, float radius, float deadZone) {
    // The negated test also makes a NaN radius read 0.
    if (!(radius > 0.f) || !std::isfinite(radius) || !offset.isFinite()) return {};
    Vec2 v = offset / radius;
    float mag = v.length();
    if (mag > 1.f) {
        v = v / mag;
        mag = 1.f;
    }
    const float dz = clampf(std::isfinite(deadZone) ? deadZone : 0.f, 0.f, 0.99f);
    if (mag <= dz) return {};
    // Stretches what lies beyond the dead zone to 0..1: with dz 0.2 a push of 0.6 reads (0.6 -
    // 0.2) / 0.8 = 0.5, and a full push still reads 1. Dividing by mag reduces v to its direction.
    if (dz > 0.f) v = v * ((mag - dz) / (1.f - dz) / mag);
    return {clampf(v.x, -1.f, 1.f), clampf(-v.y, -1.f, 1.f)};
}

Joystick::Joystick(const Joystick& o)
    : Component(o), radius(o.radius), deadZone(o.deadZone), horizontalAxis(o.horizontalAxis),
      verticalAxis(o.verticalAxis), base(o.base), knob(o.knob), following(o.following) {}

void Joystick::awake() {
    stopUiTakingTouches();
}
// Repeats the step for a base, knob or Graphic set after awake.
void Joystick::start() {
    stopUiTakingTouches();
}

void Joystick::stopUiTakingTouches() {
    // The joystick reads its own touches; the UI must not take them as button presses.
    for (GameObject* go :
         {&gameObject(), base ? &base->gameObject() : nullptr, knob ? &knob->gameObject() : nullptr})
        if (go)
            if (auto* g = go->getComponent<Graphic>()) g->raycastTarget = false;
}

RectTransform* Joystick::zone() const {
    if (auto* own = getComponent<RectTransform>()) return own;
    return base ? base.get() : nullptr;
}

float Joystick::radiusPixels() const {
    const RectTransform* rt = base ? base.get() : zone();
    const Canvas* canvas = rt ? rt->canvas() : nullptr;
    return radius * (canvas ? canvas->scaleFactor() : 1.f);
}

void Joystick::update() {
    Input& in = Input::instance();
    if (m_pointer >= 0) {
        const Pointer* p = in.pointer(m_pointer);
        // A pointer that vanished counts as lifted. The search below still runs after the release,
        // so a new press can take over in the same update.
        if (!p || !p->down) {
            release();
        } else {
            steer(p->position);
            return;
        }
    }
    RectTransform* area = zone();
    if (!area) return;
    for (const Pointer& p : in.pointers()) {
        if (!p.pressedThisFrame || !p.down || p.consumedByUi) continue;
        if (std::find(s_claimed.begin(), s_claimed.end(), p.id) != s_claimed.end()) continue;
        if (!area->containsScreenPoint(p.pressPosition)) continue;
        claim(p.id, p.pressPosition);
        steer(p.position);
        return;
    }
}

void Joystick::claim(int pointerId, Vec2 pressPosition) {
    m_pointer = pointerId;
    s_claimed.push_back(pointerId);
    // The rest positions must be saved before the base jumps, since release puts them back.
    if (base) m_baseRest = base->anchoredPosition;
    if (knob) m_knobRest = knob->anchoredPosition;
    if (following && base) {
        base->setScreenPosition(pressPosition);
        m_centre = pressPosition;
    } else {
        m_centre =
            base ? base->screenRect().center() : (zone() ? zone()->screenRect().center() : pressPosition);
    }
}

void Joystick::steer(Vec2 screenPos) {
    const float r = radiusPixels();
    Vec2 offset = screenPos - m_centre;
    m_value = axesForOffset(offset, r, deadZone);
    Input& in = Input::instance();
    in.setAxisOverride(horizontalAxis, m_value.x);
    in.setAxisOverride(verticalAxis, m_value.y);
    m_wroteAxes = true;
    if (knob) {
        const float len = offset.length();
        // Limits only the knob's travel; m_value came from the full offset, which axesForOffset
        // limits itself.
        if (r > 0.f && len > r) offset = offset * (r / len);
        knob->setScreenPosition(m_centre + offset);
    }
}

void Joystick::release() {
    // With no pointer held, the saved rest positions may be stale or unset, so base and knob are
    // left alone.
    if (m_pointer >= 0) {
        std::erase(s_claimed, m_pointer);
        if (knob) knob->anchoredPosition = m_knobRest;
        if (following && base) base->anchoredPosition = m_baseRest;
    }
    m_pointer = -1;
    m_value = {};
    if (m_wroteAxes) {
        // Only an axis this joystick wrote is cleared, so a bot's values survive an idle stick.
        Input::instance().setAxisOverride(horizontalAxis, 0.f);
        Input::instance().setAxisOverride(verticalAxis, 0.f);
        m_wroteAxes = false;
    }
}

// Gives back the finger and zeroes the written axes when disabled in mid-touch.
void Joystick::onDisable() {
    release();
}

} // namespace engine
