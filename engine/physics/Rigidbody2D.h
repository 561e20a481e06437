#pragma once
// A 2D rigid body. While its object is active and the component enabled it is simulated by the
// scene's PhysicsWorld; after each physics step the body moves its object, and moving the object
// (or an ancestor) from code teleports the body at the next step.
//
// Colliders on this object, and on descendants without a body of their own, belong to this body.
// Angles are degrees (counter-clockwise), angular velocity degrees/s, everything else SI-like
// world units. Settings may be changed at any time, also before the body exists.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

class b2Body;

namespace engine {

class PhysicsWorld;
class Collider2D;
struct PhysicsWorldImpl;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class CollisionDetectionMode2D { Discrete, Continuous };
/// Force: accumulated and integrated over the next step only. Impulse: changes velocity at once.
enum class ForceMode2D { Force, Impulse };

template <> const EnumInfo& enumInfo<RigidbodyType2D>();
template <> const EnumInfo& enumInfo<CollisionDetectionMode2D>();

class Rigidbody2D : public Component {
    ENGINE_COMPONENT(Rigidbody2D)
public:
    Rigidbody2D() = default;
    /// Copies the settings; the copy gets its own body when it is enabled.
    Rigidbody2D(const Rigidbody2D& o);
    ~Rigidbody2D() override;
    void reflect(Fields& f) override;

    RigidbodyType2D bodyType() const { return m_bodyType; }
    void setBodyType(RigidbodyType2D t);
    bool isKinematic() const { return m_bodyType == RigidbodyType2D::Kinematic; }
    void setIsKinematic(bool k) { setBodyType(k ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

    /// Mass in kg (> 0). Independent of the collider sizes.
    float mass() const { return m_mass; }
    void setMass(float m);
    /// Linear drag (damping, 1/s) and angular drag.
    float drag() const { return m_drag; }
    void setDrag(float d);
    float angularDrag() const { return m_angularDrag; }
    void setAngularDrag(float d);
    /// Multiplier of world gravity; negative makes the body fall upward.
    float gravityScale() const { return m_gravityScale; }
    void setGravityScale(float s);
    bool freezeRotation() const { return m_freezeRotation; }
    void setFreezeRotation(bool f);

    /// Rotational inertia about the centre of mass (kg·units²). Computed from the colliders until
    /// set; a set value is kept across collider changes. 0 stops the body from turning.
    float inertia() const;
    void setInertia(float i);
    /// Centre of mass in the body's local space, and in world space.
    Vec2 centerOfMass() const;
    Vec2 worldCenterOfMass() const;

    CollisionDetectionMode2D collisionDetectionMode() const { return m_collisionDetection; }
    /// Continuous also sweeps the body against other moving bodies (fast weapons, bullets).
    void setCollisionDetectionMode(CollisionDetectionMode2D m);

    /// Linear velocity (world units/s) and angular velocity (degrees/s).
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const;
    void setAngularVelocity(float degPerSec);

    /// World pose of the body (its object's pose while no body exists).
    Vec2 position() const;
    float rotation() const;
    /// Teleports the body (and its object) now; velocity is kept.
    void setPosition(Vec2 p);
    void setRotation(float degrees);

    /// Adds a force through the centre of mass (Force: for the next step only) or an impulse.
    /// Non-finite values are refused with a log line. Wakes the body. Dynamic bodies only.
    void addForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    /// The same at a world point, which also turns the body.
    void addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void addTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    /// Turns the body to `degrees` during the next step (through angular velocity; the last call
    /// before the step wins; at most 90 degrees per step).
    void moveRotation(float degrees);
    /// Moves the body to `p` during the next step (through linear velocity).
    void movePosition(Vec2 p);

    bool isAwake() const;
    bool isSleeping() const { return !isAwake(); }
    void wakeUp();
    void sleep();
    /// True while the body takes part in the simulation.
    bool isSimulated() const { return m_body != nullptr; }

    /// World point to body-local and back; velocity of the body at a world point.
    Vec2 getPoint(Vec2 world) const;
    Vec2 getRelativePoint(Vec2 local) const;
    Vec2 getPointVelocity(Vec2 world) const;

    /// The colliders that belong to this body now.
    std::vector<Collider2D*> attachedColliders() const;

    void onEnable() override;
    void onDisable() override;
    void onSceneChanged() override;
    void onTagChanged(const std::string& oldTag) override;
    void onTransformParentChanged() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    friend class Collider2D;
    friend class Joint2D;
    void applyMassData();
    /// The colliders changed. A body not yet stepped (one being loaded) has its mass data worked
    /// out once before it is next read or stepped, for any number of changes (each pass goes
    /// over all the body's colliders); a body in play has it at once, so that it moves exactly
    /// as it did when every change was applied where it was made.
    void massDataChanged();
    /// Works out the mass data now if colliders changed since it last was.
    void settleMassData() const {
        if (m_massStale) const_cast<Rigidbody2D*>(this)->applyMassData();
    }

    RigidbodyType2D m_bodyType = RigidbodyType2D::Dynamic;
    float m_mass = 1.f;
    float m_drag = 0.f;
    float m_angularDrag = 0.05f;
    float m_gravityScale = 1.f;
    bool m_freezeRotation = false;
    float m_inertiaOverride = -1.f; ///< < 0: computed from the colliders
    CollisionDetectionMode2D m_collisionDetection = CollisionDetectionMode2D::Discrete;
    Vec2 m_velocity; ///< kept while no body exists
    float m_angularVelocity = 0;

    // Runtime (not copied).
    PhysicsWorld* m_world = nullptr;
    b2Body* m_body = nullptr;
    Transform* m_tf = nullptr; ///< the object's transform while simulated
    int32_t m_worldIndex = -1; ///< slot in the world's body list
    bool m_massStale = false;  ///< colliders changed since the mass data was worked out
    bool m_stepped = false;    ///< the body has been through a physics step
    Vec2 m_syncedPos;          ///< world pose last written to / read from the object
    float m_syncedRot = 0;
    uint64_t m_poseSig = ~0ull; ///< transform versions of the object and its ancestors at the last sync
    bool m_moveRotationPending = false;
    float m_moveRotationTarget = 0;
    bool m_movePositionPending = false;
    Vec2 m_movePositionTarget;
};

} // namespace engine
