/*
 * Gives the circle's geometry in two forms, an exact centre and radius and an eight-corner
 * outline, both in object-local units, and rebuilds the shape when the radius changes.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"

#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(CircleCollider2D)

void CircleCollider2D::reflect(Fields& f) {
    Collider2D::reflect(f);
    f("radius", m_radius);
}

void CircleCollider2D::setRadius(float r) {
    // Written as !(r > 0) so that NaN, which fails every comparison, is refused too.
    if (!(r > 0) || !std::isfinite(r)) {
        log::warn("CircleCollider2D on '{}': radius {} must be greater than zero; ignored",
                  hasGameObject() ? gameObject().name() : std::string("?"), r);
        return;
    }
    m_radius = r;
    rebuild();
}

int CircleCollider2D::shapeCorners(Vec2 (&out)[8], const char*& why) const {
    if (!(m_radius > 0) || !std::isfinite(m_radius)) {
        why = "radius must be greater than zero";
        return 0;
    }
    // The step is pi/4, or 45 degrees, counter-clockwise from +x: radius 0.5 at offset (0, 0) puts
    // corner 2 at about (0, 0.5).
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 0.7853982f;
        out[i] = m_offset + Vec2{std::cos(a), std::sin(a)} * m_radius;
    }
    return 8;
}

bool CircleCollider2D::circleShape(Vec2& centre, float& radius) const {
    centre = m_offset;
    radius = m_radius;
    return true;
}

} // namespace engine
