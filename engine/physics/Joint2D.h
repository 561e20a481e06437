#pragma once
// Base of the 2D joints. A joint ties the body on its own object to `connectedBody`, or to the
// world when there is none. The Box2D joint exists while the component is enabled, its object is
// active and both bodies are simulated; disabling and enabling re-creates it from the stored
// settings. With a finite breakForce (or breakTorque) the joint is checked after every step: when
// the reaction exceeds it, onJointBreak(joint) runs on the object's components and the joint
// component is removed.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/physics/Rigidbody2D.h"

#include <limits>

class b2Joint;
class b2Body;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;
struct PhysicsWorldImpl;

class Joint2D : public Component {
public:
    Joint2D() = default;
    /// Copies the settings; the copy makes its own joint when enabled.
    Joint2D(const Joint2D& o);
    ~Joint2D() override;
    void reflect(Fields& f) override;

    Rigidbody2D* connectedBody() const { return m_connectedBody.get(); }
    /// Takes effect at once (the joint is re-created); nullptr ties the body to the world.
    void setConnectedBody(Rigidbody2D* body);
    /// Whether the two joined bodies collide with each other (default false).
    bool enableCollision() const { return m_enableCollision; }
    void setEnableCollision(bool e);
    /// Reaction force (newtons) / torque above which the joint breaks; infinity = never.
    float breakForce() const { return m_breakForce; }
    void setBreakForce(float f);
    float breakTorque() const { return m_breakTorque; }
    void setBreakTorque(float t);

    /// Anchor on this body, in its local space.
    Vec2 anchor() const { return m_anchor; }
    void setAnchor(Vec2 a);
    /// Anchor on the connected body (its local space; world space without one).
    Vec2 connectedAnchor() const { return m_connectedAnchor; }
    void setConnectedAnchor(Vec2 a);
    /// When true the connected anchor is computed from where `anchor` is when the joint is made.
    bool autoConfigureConnectedAnchor() const { return m_autoConfigure; }
    void setAutoConfigureConnectedAnchor(bool a);

    /// Reaction at the anchor during the last step (newtons, newton-metres).
    Vec2 reactionForce() const;
    float reactionTorque() const;
    /// The body on this joint's object.
    Rigidbody2D* attachedRigidbody() const;
    /// True while the Box2D joint exists.
    bool isSimulated() const { return m_joint != nullptr; }

    void onEnable() override;
    void onDisable() override;
    void onSceneChanged() override;

protected:
    /// Creates the Box2D joint between `a` (connected body or ground) and `b` (own body).
    virtual b2Joint* createJoint(PhysicsWorld& w, b2Body* a, b2Body* b) = 0;
    /// Re-creates the joint after a setting changed (when it exists or is wanted).
    void recreate();
    /// Fills what every anchored Box2D joint definition shares: bodies (connected = A, own = B),
    /// local anchors, reference angle and collision between the two (defined with the Box2D glue).
    template <class Def> void fillAnchoredDef(Def& d, b2Body* a, b2Body* b) const;
    /// The Box2D joint while simulated (nullptr otherwise).
    b2Joint* m_jointForSubclass() const { return m_joint; }
    /// Connected anchor and reference angle are captured once per connected body.
    bool m_captured = false;
    float m_referenceAngle = 0; ///< radians, angle(own) - angle(connected) when captured

    Ref<Rigidbody2D> m_connectedBody;
    bool m_hadConnectedBody = false;
    bool m_enableCollision = false;
    float m_breakForce = std::numeric_limits<float>::infinity();
    float m_breakTorque = std::numeric_limits<float>::infinity();
    Vec2 m_anchor;
    Vec2 m_connectedAnchor;
    bool m_autoConfigure = true;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    friend class Rigidbody2D;
    void captureConfig(b2Body* a, b2Body* b);

    PhysicsWorld* m_world = nullptr;
    b2Joint* m_joint = nullptr;
    ObjectHandle m_capturedWith; ///< connected body the capture was made with
    int32_t m_worldIndex = -1;   ///< slot in the world's joint list
    bool m_broken = false;
    bool m_warnedSelf = false; ///< the "connected to itself" problem was logged
};

} // namespace engine
