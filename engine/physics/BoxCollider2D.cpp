/*
 * Describes a box by its size and the collider's offset, and supplies its four corners as the
 * collision shape.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/core/ComponentRegistry.h"

#include "engine/core/Log.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider2D)

void BoxCollider2D::reflect(Fields& f) {
    Collider2D::reflect(f);
    f("size", m_size);
    f.range("size", 0.001, 10000);
}

void BoxCollider2D::setSize(Vec2 s) {
    // The negated test also catches NaN, and isFinite() rules out infinity. A refused size leaves
    // the old one and its shape in place.
    if (!(s.x > 0 && s.y > 0) || !s.isFinite()) {
        log::warn("BoxCollider2D on '{}': size ({}, {}) must be greater than zero; ignored",
                  hasGameObject() ? gameObject().name() : std::string("?"), s.x, s.y);
        return;
    }
    m_size = s;
    rebuild();
}

int BoxCollider2D::shapeCorners(Vec2 (&out)[8], const char*& why) const {
    // Checked again because reflect() exposes m_size without going through setSize.
    if (!(m_size.x > 0 && m_size.y > 0)) {
        why = "size must be greater than zero";
        return 0;
    }
    const Vec2 h = m_size * 0.5f;
    // Corners follow the outline in order, so neighbours share an edge. Size (2, 1) with no offset
    // runs (-1, -0.5), (1, -0.5), (1, 0.5), (-1, 0.5).
    out[0] = m_offset + Vec2{-h.x, -h.y};
    out[1] = m_offset + Vec2{h.x, -h.y};
    out[2] = m_offset + Vec2{h.x, h.y};
    out[3] = m_offset + Vec2{-h.x, h.y};
    return 4;
}

} // namespace engine
