#pragma once
// Engine-internal: the Box2D side of a PhysicsWorld. Only the physics components include this.
//
// Box2D is locked only inside b2World::Step, and during Step the callbacks below only record:
// contact begin/end per fixture pair, joints and fixtures that Box2D destroys on its own. All
// gameplay (contact handlers, joint breaks) runs after Step, on an unlocked world.
#include "engine/core/Object.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Rigidbody2D;
class Collider2D;
class Joint2D;
class GameObject;
class Component;

inline b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 fromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

struct PhysicsWorldImpl final : b2ContactListener, b2ContactFilter, b2DestructionListener {
    explicit PhysicsWorldImpl(PhysicsWorld& owner);
    ~PhysicsWorldImpl() override;

    PhysicsWorld& owner;
    b2World world;
    b2Body* ground = nullptr; ///< static body at the origin: the "world" end of unconnected joints

    std::vector<Rigidbody2D*> bodies; ///< simulated bodies, parents before children when sorted
    bool bodiesSorted = true;
    std::vector<Collider2D*> colliders; ///< enabled colliders (simulated or waiting for a valid shape)
    std::vector<Joint2D*> joints;       ///< enabled joints (made or waiting for their bodies)
    bool jointsPending = false;
    std::vector<Joint2D*> breakable; ///< enabled joints with a finite break force or torque
    bool breakableDirty = false;
    int pendingMoves = 0;             ///< bodies with a rotation or position move for the next step
    std::vector<Collider2D*> watched; ///< static colliders and colliders on child objects (pose checks)
    bool watchedDirty = false;

    // ---- contacts ----
    struct PairKey {
        const b2Fixture* a;
        const b2Fixture* b;
        bool operator==(const PairKey&) const = default;
    };
    struct PairKeyHash {
        size_t operator()(const PairKey& k) const {
            const auto x = reinterpret_cast<uintptr_t>(k.a), y = reinterpret_cast<uintptr_t>(k.b);
            return std::hash<uintptr_t>()(x * 0x9E3779B97F4A7C15ull ^ (y + 0x7F4A7C15ull + (x << 6)));
        }
    };
    struct Pair {
        PairKey key;
        Ref<Collider2D> a, b;          ///< a belongs to key.a
        const b2Body* bodyA = nullptr; ///< key.a's body (a fixture never changes body)
        const b2Body* bodyB = nullptr;
        b2Contact* contact = nullptr; ///< while touching
        bool sensor = false;
        bool touching = false;
        bool reported = false; ///< enter was dispatched
        bool dead = false;     ///< dropped (exit handled); removed at the next compaction
        Vec2 beginRelVel;      ///< b's velocity minus a's when the touch began (before the solver)
        // Trigger stays: who hears them, as worked out at detail::receiversEpoch == stayEpoch.
        uint64_t stayEpoch = 0;
        bool stayKnown = false;              ///< false: some place has several listeners (the general way)
        Component* stayReceivers[4] = {};    ///< a's object, a's body object, b's object, b's body object
        Collider2D* stayA = nullptr;         ///< the colliders then (alive while the epoch holds)
        Collider2D* stayB = nullptr;
        ObjectHandle stayBodyA, stayBodyB;   ///< the body objects, when other than the colliders' own
        /// Collision stays: at detail::receiversEpoch == silentStayEpoch nobody on either side
        /// listens (0: not known). A fixture keeps its body, so only that counter can change it.
        uint64_t silentStayEpoch = 0;
    };
    std::vector<Pair> pairs;
    uint32_t deadPairs = 0; ///< pairs marked dead since the last compaction
    std::unordered_map<PairKey, uint32_t, PairKeyHash> pairIndex;
    struct QueuedExit {
        Ref<Collider2D> a, b;
        Ref<Rigidbody2D> ra, rb;
        Ref<GameObject> ga, gb; ///< the collider objects (the collider may be gone by dispatch time)
        bool sensor = false;
        Vec2 relVel; ///< velocity of b minus velocity of a
    };
    std::vector<QueuedExit> queuedExits;
    /// Emptied exit lists kept with their storage (see deliverQueuedExitsOnce).
    std::vector<std::vector<QueuedExit>> spareExitLists;
    /// Index nodes of ended pairs, used again for new ones.
    std::vector<std::unordered_map<PairKey, uint32_t, PairKeyHash>::node_type> spareIndexNodes;
    void indexPair(const PairKey& key, uint32_t index);
    void unindexPair(const PairKey& key);
    /// Delivers the exits queued so far (not those their handlers queue).
    void deliverQueuedExitsOnce();
    std::vector<ObjectHandle> receiverScratch;
    /// Colliders being moved off a body (removeBody, used past its end by each call) and onto a
    /// new one (addBody); kept for their storage.
    std::vector<Collider2D*> colliderScratch;
    std::vector<Collider2D*> bodyColliders;
    bool inStep = false;
    bool dispatching = false;
    bool flushing = false;
    int64_t steps = 0;
    int touching = 0;

    // ---- joints that broke in the last step ----
    std::vector<Ref<Joint2D>> broken;

    // b2ContactListener / b2ContactFilter / b2DestructionListener. Box2D calls them in the middle
    // of its own work, so nothing may escape them: a failure (memory running out while a contact
    // is recorded) is caught, counted and reported after the step, and the step goes on.
    void BeginContact(b2Contact* c) noexcept override;
    void EndContact(b2Contact* c) noexcept override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) noexcept override;
    void SayGoodbye(b2Joint* j) noexcept override;
    void SayGoodbye(b2Fixture* f) noexcept override;
    void beginContact(b2Contact* c);
    void endContact(b2Contact* c);
    /// Failures caught in the callbacks since the last report.
    uint64_t callbackFailures = 0;
    bool callbackFailureReported = false;
    void reportCallbackFailures();

    /// The scene goes: every component lets go of its Box2D side and the Box2D world is made
    /// anew, empty. Box2D frees a whole world in one pass, where each fixture destroyed on its
    /// own costs a scan of the broad phase's list of moved proxies, which before the first step
    /// holds every proxy (a scene left at once would be quadratic in its colliders).
    void close();
    /// Every listed body, collider and joint drops its pointers into this world.
    void forgetComponents();

    // ---- bodies ----
    void addBody(Rigidbody2D& rb);
    /// Takes the body out; `reattach` moves its colliders to the next body up (or makes them static).
    void removeBody(Rigidbody2D& rb, bool reattach);
    // ---- colliders ----
    void addCollider(Collider2D& c);
    /// Takes the collider out; `forgetIgnores` drops its ignore-collision pairs (not when it only
    /// moves to another scene's world).
    void removeCollider(Collider2D& c, bool forgetIgnores = true);
    /// (Re)builds the collider's fixture on the nearest body, or on a static body of its own.
    void attachCollider(Collider2D& c);
    /// Destroys the fixture (exit events are queued) and the collider's own static body.
    void detachCollider(Collider2D& c);
    // ---- joints ----
    void addJoint(Joint2D& j);
    void removeJoint(Joint2D& j);
    void destroyJoint(Joint2D& j);
    /// Makes the joint if both its bodies are simulated; returns true when it exists afterwards.
    bool tryCreateJoint(Joint2D& j);
    void createPendingJoints();

    // ---- the step ----
    void step(float dt);
    void syncBeforeStep(float dt);
    /// Teleports the body if its object was moved from code since the last sync.
    void syncFromTransform(Rigidbody2D& rb);
    /// The same, given poseSig of the body's transform.
    void syncFromTransform(Rigidbody2D& rb, uint64_t sig);
    void syncAfterStep();
    void checkBreaks(float dt);
    void dispatchContacts();
    void dispatchBreaks();
    void refilterCollider(Collider2D& c);
    /// Re-filters the colliders on other objects that belong to `rb` (their pairs go by its tag too).
    void refilterAttachedTo(const Rigidbody2D& rb);
    /// Delivers the exits of pairs that ended outside a step (a collider or body was disabled,
    /// deactivated or destroyed). Called right after such a change, while the leaving collider is
    /// still whole, so the other side's handler can look at it.
    void flushQueuedExits();

private:
    /// Drops every pair of a fixture about to be destroyed, queueing the exits of reported ones.
    void forgetPairsOf(const b2Fixture* f);
    void removePairAt(uint32_t i);
    void compactPairs();
    void queueExit(const Pair& p);
    void deliverPair(Pair& p, int kind); // 0 enter, 1 stay, 2 exit
    void deliverExit(const QueuedExit& e);
    /// A trigger stay through the pair's remembered receivers (worked out again when the epoch moved).
    void deliverSensorStay(Pair& p);
    void rememberStayReceivers(Pair& p);
    /// The rest of a trigger stay after a handler at place `done` (0..3) changed the receivers.
    void finishSensorStay(const Ref<Collider2D>& ra, const Ref<Collider2D>& rb, ObjectHandle bodyA,
                          ObjectHandle bodyB, int done);
    /// Each returns whether any handler ran (when none did, nothing can have changed).
    bool deliverCollision(GameObject* self, GameObject* selfBodyObj, int kind, const struct Collision2D& col);
    bool deliverTrigger(GameObject* self, GameObject* selfBodyObj, int kind, Collider2D& other);
    bool deliverTo(GameObject& go, int kind, const struct Collision2D* col, Collider2D* other);
};

template <class Def> void Joint2D::fillAnchoredDef(Def& d, b2Body* a, b2Body* b) const {
    d.bodyA = a;
    d.bodyB = b;
    d.localAnchorA = toB2(m_connectedAnchor);
    d.localAnchorB = toB2(m_anchor);
    d.referenceAngle = m_referenceAngle;
    d.collideConnected = m_enableCollision;
}

} // namespace engine
