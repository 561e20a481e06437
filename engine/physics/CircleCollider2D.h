#pragma once
// A circle collider: `radius` (object-local units, scaled by the larger of the object's two
// scales) centred at `offset`. For round parts that should roll and meet things evenly.
#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D final : public Collider2D {
    ENGINE_COMPONENT(CircleCollider2D)
public:
    CircleCollider2D() = default;
    CircleCollider2D(const CircleCollider2D&) = default;
    void reflect(Fields& f) override;

    float radius() const { return m_radius; }
    /// Must be > 0; a zero, negative or non-finite radius is refused with a log line naming the object.
    void setRadius(float r);

protected:
    int shapeCorners(Vec2 (&out)[8], const char*& why) const override;
    bool circleShape(Vec2& centre, float& radius) const override;

private:
    float m_radius = 0.5f;
};

} // namespace engine
