#pragma once
// A box collider: `size` (object-local units, scaled by the object's scale) centred at `offset`.
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D final : public Collider2D {
    ENGINE_COMPONENT(BoxCollider2D)
public:
    BoxCollider2D() = default;
    BoxCollider2D(const BoxCollider2D&) = default;
    void reflect(Fields& f) override;

    Vec2 size() const { return m_size; }
    /// Both sides must be > 0; a zero or negative size is refused with a log line naming the object.
    void setSize(Vec2 s);

protected:
    int shapeCorners(Vec2 (&out)[8], const char*& why) const override;

private:
    Vec2 m_size{1, 1};
};

} // namespace engine
