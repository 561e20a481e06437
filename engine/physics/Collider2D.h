#pragma once
// Base of the 2D colliders. A collider belongs to the nearest Rigidbody2D on its object or its
// ancestors; without one it is a static collider that follows its object when moved from code.
// A trigger collider (isTrigger) only reports overlaps (onTriggerEnter/Stay/Exit), it never pushes.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

class b2Fixture;
class b2Body;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;
struct PhysicsWorldImpl;

class Collider2D : public Component {
public:
    Collider2D() = default;
    /// Copies the settings; the copy gets its own shape when enabled.
    Collider2D(const Collider2D& o);
    ~Collider2D() override;
    void reflect(Fields& f) override;

    bool isTrigger() const { return m_isTrigger; }
    void setIsTrigger(bool t);
    /// Centre of the shape in the object's local space.
    Vec2 offset() const { return m_offset; }
    void setOffset(Vec2 o);
    float friction() const { return m_friction; }
    void setFriction(float f);
    float bounciness() const { return m_bounciness; }
    void setBounciness(float b);

    /// The body this collider belongs to (nullptr for a static collider or while not simulated).
    Rigidbody2D* attachedRigidbody() const { return m_attached; }
    /// True while the collider takes part in the simulation.
    bool isSimulated() const { return m_fixture != nullptr; }
    /// True while this collider touches `other` (as of the last step).
    bool isTouching(const Collider2D& other) const;
    /// True if the world point lies inside the shape.
    bool overlapPoint(Vec2 worldPoint) const;

    /// Physics layer used for filtering (the object's layer).
    int layer() const;

    void onEnable() override;
    void onDisable() override;
    void onLayerChanged() override;
    void onTagChanged(const std::string& oldTag) override;
    void onSceneChanged() override;
    void onTransformParentChanged() override;

protected:
    /// Outline of the shape in the object's local space (before scale); returns the corner count
    /// (3..8), or 0 if the shape is invalid (the reason goes to `why`).
    virtual int shapeCorners(Vec2 (&out)[8], const char*& why) const = 0;
    /// A round shape: its centre and radius in the object's local space (before scale). The
    /// corners above then only outline it.
    virtual bool circleShape(Vec2& /*centre*/, float& /*radius*/) const { return false; }
    /// Rebuilds the shape after a setting changed.
    void rebuild();

    Vec2 m_offset;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    friend class Rigidbody2D;

    bool m_isTrigger = false;
    float m_friction = 0.4f;
    float m_bounciness = 0.f;

    // Runtime (not copied).
    PhysicsWorld* m_world = nullptr;
    b2Fixture* m_fixture = nullptr;
    b2Body* m_ownStatic = nullptr; ///< the static body of a collider without a Rigidbody2D
    Rigidbody2D* m_attached = nullptr;
    int32_t m_worldIndex = -1;   ///< slot in the world's collider list
    uint32_t m_shapeVersion = 0; ///< transform version the shape was built from (child colliders)
    int m_layer = 0;             ///< cached object layer for the contact filter
    uint64_t m_poseSig = ~0ull;  ///< transform versions up the chain when the static body last moved
    /// Tag bits of the object and of its body's object (PhysicsSettings::tagBit), as of
    /// GameObject::listsVersion() == m_tagBitsLists under settings generation m_tagBitsGeneration.
    uint32_t m_tagBits = 0;
    uint64_t m_tagBitsLists = 0;
    uint64_t m_tagBitsGeneration = 0;
    /// The tag bits the trigger filter reads.
    uint32_t tagBits();
};

} // namespace engine
