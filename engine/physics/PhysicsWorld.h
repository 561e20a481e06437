#pragma once
// The physics world of one scene (a scene extension, made when the first body or collider of the
// scene is enabled). Each fixed step of the frame loop: bodies moved from code are teleported,
// pending joints are made, Box2D steps once with that step's length (never with 0), objects are
// moved to their bodies, broken joints are taken out, and the contacts recorded during the step
// are dispatched (enter, stay, exit; triggers alike) to the components on both sides.
//
// Contact handlers may add forces, change layers, enable or disable colliders, bodies and joints,
// destroy objects (now or deferred) and make joints: the world is never locked while they run.
#include "engine/core/Math.h"
#include "engine/core/Scene.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

struct PhysicsWorldImpl;
class Rigidbody2D;
class Collider2D;
class Joint2D;

/// Receives the outlines of bodies, colliders and joints in world space (see PhysicsWorld::debugDraw).
class PhysicsDebugDraw {
public:
    virtual ~PhysicsDebugDraw() = default;
    /// A closed outline (collider). Colours: awake dynamic, sleeping, kinematic, static, trigger.
    virtual void polygon(const Vec2* points, int count, Color color) = 0;
    /// A joint: anchor on one body to anchor on the other, or a body's axis.
    virtual void segment(Vec2 a, Vec2 b, Color color) = 0;
    /// A body's centre of mass or a contact point.
    virtual void point(Vec2 p, Color color) { segment(p, p, color); }
};

class PhysicsWorld final : public SceneExtension {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world of `scene`, made on first use.
    static PhysicsWorld& of(Scene& scene);

    /// One step of `dt` game seconds plus contact dispatch (called by the frame loop; dt ≤ 0 does nothing).
    void fixedStep(float dt) override;
    /// Lets go of every body, collider and joint at once when the scene goes (see close()).
    void sceneClosing() override;

    /// Outlines of everything simulated, in world space.
    void debugDraw(PhysicsDebugDraw& draw) const;

    /// The name of the first body whose position or velocity stopped being a finite number in any
    /// world (the physics has broken down; logged once as an error), or empty. Headless runs end
    /// on it with a failure status.
    static const std::string& brokenBody();
    /// Forgets it (a new run, a test).
    static void forgetBrokenBody();

    /// A hash of every simulated body's position, angle and velocities (their bits, in the
    /// world's own order) and the steps taken, continued from `h`: two runs that agree on it
    /// have bodies in exactly the same places. Allocates nothing.
    uint64_t stateHash(uint64_t h) const;

    /// Steps taken so far.
    int64_t stepCount() const;
    int bodyCount() const;
    /// Touching contact pairs as of the last step.
    int touchingPairCount() const;

    /// Re-tests the pairs of colliders on these layers / of these colliders / of everything at the
    /// next step (called by Physics2D when the filters change).
    void refilterLayers(int layerA, int layerB);
    void refilterPair(Collider2D& a, Collider2D& b);
    void refilterAll();

    /// Internal state (Box2D world, lists); used by the physics components only.
    PhysicsWorldImpl& impl() const { return *m_impl; }

private:
    std::unique_ptr<PhysicsWorldImpl> m_impl;
};

} // namespace engine
