/*
 * Converts a knob offset into axis values, and gives the two virtual axes back when the tracked
 * pointer is gone or the component is disabled.
 */
#include "engine/input/Joystick.h"

#include "engine/input/Input.h"

#include <cmath>

namespace engine {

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
    // Written as a negated comparison so that a NaN radius is rejected along with zero and
    // negative ones.
    if (!(radius > 0.f) || !offset.isFinite()) return {};
    Vec2 v = offset / radius;
    float mag = v.length();
    if (mag > 1.f) v = v / mag, mag = 1.f;
    // The 0.99 cap keeps the divisor 1 - dz above zero.
    const float dz = clampf(std::isfinite(deadZone) ? deadZone : 0.f, 0.f, 0.99f);
    if (mag <= dz) return {};
    // Rescales the length but keeps the direction. Radius 100, dead zone 0.2 and offset (60, 0)
    // give length 0.6, which becomes 0.4 / 0.8 = 0.5.
    if (dz > 0.f) v = v * ((mag - dz) / (1.f - dz) / mag);
    return {clampf(v.x, -1.f, 1.f), clampf(-v.y, -1.f, 1.f)};
}

void Joystick::update() {
    // Steering from the pointer comes with the UI canvas layout; until then the joystick
    // releases any pointer that went away.
    if (m_pointer >= 0) {
        const Pointer* p = Input::instance().pointer(m_pointer);
        if (!p || !p->down) release();
    }
}

void Joystick::onDisable() {
    release();
}

void Joystick::release() {
    // An idle joystick must not write zeros, or it would erase an override set by someone else,
    // such as a bot.
    if (m_pointer < 0 && m_value == Vec2{}) return;
    m_pointer = -1;
    m_value = {};
    Input::instance().setAxisOverride(horizontalAxis, 0.f);
    Input::instance().setAxisOverride(verticalAxis, 0.f);
}

} // namespace engine
