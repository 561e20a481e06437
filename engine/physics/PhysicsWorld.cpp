#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <new>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
constexpr int kEnter = 0, kStay = 1, kExit = 2;

/// The Component::ContactHandler bit of a contact of this kind (enter, stay, exit), a collision
/// or a trigger overlap.
constexpr uint8_t handlerBit(int kind, bool collision) {
    return static_cast<uint8_t>((collision ? Component::kCollisionEnter : Component::kTriggerEnter) << kind);
}
/// Whether an object (with the object of its body, when that is another one) has a handler for
/// this kind of contact.
bool listens(const GameObject& self, const GameObject* bodyObj, uint8_t bit) {
    return (self.contactMask() & bit) || (bodyObj && (bodyObj->contactMask() & bit));
}

Collider2D* colliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// The first body found no longer finite, in any world; empty while the physics holds.
std::string& brokenBodyName() {
    static std::string name;
    return name;
}

// A root object has depth 0. syncAfterStep sorts by this number so that parents are written before
// their children.
int depthOf(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent())
        ++d;
    return d;
}

/// Changes whenever the local values of t or of an ancestor change (each change bumps one
/// version by one); a re-parent is reported separately (onTransformParentChanged).
uint64_t poseSig(const Transform& t) {
    // With versions 3 on the object and 5 on its parent the result is 8, and a move of the parent
    // makes it 9. Another ancestor chain could give the same sum, so the number is comparable only
    // while the chain stays the same.
    uint64_t s = 0;
    for (const Transform* p = &t; p; p = p->parent())
        s += p->version();
    return s;
}

// Brings an angle into the range from -pi up to pi, so a turn takes the short way round: 1.5 pi
// becomes 2.5 pi, then 0.5 pi after fmod, then -0.5 pi. The second line is needed because fmod
// keeps the sign of a negative input.
float wrapPi(float a) {
    a = std::fmod(a + b2_pi, 2.f * b2_pi);
    if (a < 0) a += 2.f * b2_pi;
    return a - b2_pi;
}
} // namespace

// ================================================================ PhysicsWorld

PhysicsWorld::PhysicsWorld() : m_impl(std::make_unique<PhysicsWorldImpl>(*this)) {
    liveWorlds().push_back(this);
}

PhysicsWorld::~PhysicsWorld() {
    // Leaving the list of live worlds comes first, so a settings change can no longer reach a
    // world whose implementation is being torn down.
    std::erase(liveWorlds(), this);
    m_impl.reset();
}

PhysicsWorld& PhysicsWorld::of(Scene& scene) {
    return scene.getOrCreateExtension<PhysicsWorld>();
}

void PhysicsWorld::sceneClosing() {
    m_impl->close();
}

void PhysicsWorld::fixedStep(float dt) {
    // The negated comparison also rejects NaN. The step length is later used as a divisor for
    // moves and reaction forces, so zero must not get through.
    if (!(dt > 0.f) || !std::isfinite(dt)) return;
    m_impl->step(dt);
}

uint64_t PhysicsWorld::stateHash(uint64_t h) const {
    // FNV-1a's step on 32-bit words instead of bytes, in three lanes that do not wait on each
    // other: a replay hashes every frame, so this stays a fraction of a microsecond.
    constexpr uint64_t kPrime = 1099511628211ull;
    uint64_t lane[3] = {h, h ^ 0x9e3779b97f4a7c15ull, h ^ 0xc2b2ae3d27d4eb4full};
    auto bits = [](float f) {
        uint32_t b;
        std::memcpy(&b, &f, sizeof b);
        return b;
    };
    lane[0] = (lane[0] ^ static_cast<uint32_t>(m_impl->steps)) * kPrime;
    for (const b2Body* b = m_impl->world.GetBodyList(); b; b = b->GetNext()) {
        const b2Vec2 p = b->GetPosition();
        const b2Vec2 v = b->GetLinearVelocity();
        lane[0] = (lane[0] ^ bits(p.x)) * kPrime;
        lane[1] = (lane[1] ^ bits(p.y)) * kPrime;
        lane[2] = (lane[2] ^ bits(b->GetAngle())) * kPrime;
        lane[0] = (lane[0] ^ bits(v.x)) * kPrime;
        lane[1] = (lane[1] ^ bits(v.y)) * kPrime;
        lane[2] = (lane[2] ^ bits(b->GetAngularVelocity())) * kPrime;
    }
    h = lane[0] ^ (lane[1] * 0x9e3779b97f4a7c15ull) ^ (lane[2] * 0xc2b2ae3d27d4eb4full);
    // Folded so the low byte (a replay's per-frame check) depends on every bit.
    return h ^ (h >> 29) ^ (h >> 47);
}

int64_t PhysicsWorld::stepCount() const {
    return m_impl->steps;
}
int PhysicsWorld::bodyCount() const {
    return static_cast<int>(m_impl->bodies.size());
}
int PhysicsWorld::touchingPairCount() const {
    return m_impl->touching;
}

void PhysicsWorld::refilterLayers(int a, int b) {
    // Compares the layer stored when the fixture was built, the same value ShouldCollide reads,
    // and not the object's current layer.
    for (Collider2D* c : m_impl->colliders)
        if (c->m_fixture && (c->m_layer == a || c->m_layer == b)) m_impl->refilterCollider(*c);
}

void PhysicsWorld::refilterPair(Collider2D& a, Collider2D& b) {
    if (a.m_world == this && a.m_fixture) m_impl->refilterCollider(a);
    if (b.m_world == this && b.m_fixture) m_impl->refilterCollider(b);
}

void PhysicsWorld::refilterAll() {
    for (Collider2D* c : m_impl->colliders)
        if (c->m_fixture) m_impl->refilterCollider(*c);
}

void PhysicsWorld::debugDraw(PhysicsDebugDraw& draw) const {
    const b2World& w = m_impl->world;
    // Colours tell the body state: green for static, blue for kinematic, grey for a sleeping
    // dynamic body and pink for an awake one. Sensor fixtures are drawn yellow whatever their body
    // is.
    for (const b2Body* b = w.GetBodyList(); b; b = b->GetNext()) {
        Color col;
        if (b->GetType() == b2_staticBody)
            col = {0.5f, 0.9f, 0.5f, 1};
        else if (b->GetType() == b2_kinematicBody)
            col = {0.5f, 0.5f, 0.9f, 1};
        else if (!b->IsAwake())
            col = {0.6f, 0.6f, 0.6f, 1};
        else
            col = {0.9f, 0.7f, 0.7f, 1};
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            // Round fixtures are passed over here, so a circle collider shows up through its
            // body's centre point at most.
            if (f->GetType() != b2Shape::e_polygon) continue;
            const auto* poly = static_cast<const b2PolygonShape*>(f->GetShape());
            Vec2 pts[b2_maxPolygonVertices];
            for (int i = 0; i < poly->m_count; ++i)
                pts[i] = fromB2(b2Mul(b->GetTransform(), poly->m_vertices[i]));
            draw.polygon(pts, poly->m_count, f->IsSensor() ? Color{0.9f, 0.9f, 0.3f, 1} : col);
        }
        if (b->GetType() == b2_dynamicBody) draw.point(fromB2(b->GetWorldCenter()), col);
    }
    for (const b2Joint* j = w.GetJointList(); j; j = j->GetNext())
        draw.segment(fromB2(j->GetAnchorA()), fromB2(j->GetAnchorB()), {0.5f, 0.8f, 0.8f, 1});
}

// ================================================================ PhysicsWorldImpl

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& o)
    : owner(o), world(toB2(PhysicsSettings::current().gravity)) {
    world.SetContactListener(this);
    world.SetContactFilter(this);
    world.SetDestructionListener(this);
    b2BodyDef gd;
    // A static body at the origin that stands for the world: tryCreateJoint uses it as the other
    // end of a joint without a connected body. It carries no user data, so code that casts a
    // body's user data has to exclude it first.
    ground = world.CreateBody(&gd);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    forgetComponents();
    world.SetContactListener(nullptr);
    world.SetDestructionListener(nullptr);
}

void PhysicsWorldImpl::close() {
    forgetComponents();
    bodies.clear();
    colliders.clear();
    joints.clear();
    breakable.clear();
    watched.clear();
    broken.clear();
    pairs.clear();
    pairIndex.clear();
    deadPairs = 0;
    queuedExits.clear();
    touching = 0;
    pendingMoves = 0;
    jointsPending = false;
    detail::receiversChanged();
    const b2Vec2 gravity = world.GetGravity();
    world.SetContactListener(nullptr);
    world.SetDestructionListener(nullptr);
    world.~b2World();
    new (&world) b2World(gravity);
    world.SetContactListener(this);
    world.SetContactFilter(this);
    world.SetDestructionListener(this);
    b2BodyDef gd;
    ground = world.CreateBody(&gd);
}

void PhysicsWorldImpl::forgetComponents() {
    // Components outliving the world (never in normal use: scenes delete objects first) forget it.
    for (Rigidbody2D* rb : bodies) {
        rb->m_body = nullptr;
        rb->m_world = nullptr;
        rb->m_worldIndex = -1;
    }
    for (Collider2D* c : colliders) {
        c->m_fixture = nullptr;
        c->m_ownStatic = nullptr;
        c->m_attached = nullptr;
        c->m_world = nullptr;
        detail::receiversChanged();
        c->m_worldIndex = -1;
    }
    for (Joint2D* j : joints) {
        j->m_joint = nullptr;
        j->m_world = nullptr;
        j->m_worldIndex = -1;
    }
}

// ---------------------------------------------------------------- listener (records only)

void PhysicsWorldImpl::BeginContact(b2Contact* c) noexcept {
    // An exception leaving this noexcept function would end the program, so a failure, such as
    // running out of memory while adding a pair, is just counted. The step reports the count once
    // the solver has returned.
    try {
        beginContact(c);
    } catch (...) {
        ++callbackFailures;
    }
}

void PhysicsWorldImpl::EndContact(b2Contact* c) noexcept {
    try {
        endContact(c);
    } catch (...) {
        ++callbackFailures;
    }
}

void PhysicsWorldImpl::reportCallbackFailures() {
    if (callbackFailures == 0) return;
    // The message is written once in the life of the world, so a lasting failure does not fill the
    // log. The counter is still cleared after each reported step.
    if (!callbackFailureReported)
        log::error("Physics: {} contact callback(s) failed (out of memory?); those contacts send no events",
                   callbackFailures);
    callbackFailureReported = true;
    callbackFailures = 0;
}

void PhysicsWorldImpl::beginContact(b2Contact* c) {
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    if (fa > fb) std::swap(fa, fb);
    const PairKey key{fa, fb};
    auto it = pairIndex.find(key);
    if (it == pairIndex.end()) {
        Pair p;
        p.key = key;
        p.a = colliderOf(fa);
        p.b = colliderOf(fb);
        p.sensor = fa->IsSensor() || fb->IsSensor();
        p.bodyA = fa->GetBody();
        p.bodyB = fb->GetBody();
        indexPair(key, static_cast<uint32_t>(pairs.size()));
        pairs.push_back(std::move(p));
        it = pairIndex.find(key);
    }
    Pair& p = pairs[it->second];
    if (!p.touching)
        p.beginRelVel = fromB2(fb->GetBody()->GetLinearVelocity() - fa->GetBody()->GetLinearVelocity());
    p.touching = true;
    p.contact = c;
}

void PhysicsWorldImpl::endContact(b2Contact* c) {
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    if (fa > fb) std::swap(fa, fb);
    auto it = pairIndex.find(PairKey{fa, fb});
    if (it == pairIndex.end()) return;
    Pair& p = pairs[it->second];
    p.touching = false;
    p.contact = nullptr;
    if (inStep) return; // dispatched after the step
    // Outside the step: a fixture or body is going away (destroy, disable, deactivate). Its
    // pointers are about to dangle, so the exit is queued with its own copy of the data.
    if (p.reported) queueExit(p);
    p.dead = true;
    ++deadPairs;
    unindexPair(p.key);
    if (!dispatching) compactPairs();
}

bool PhysicsWorldImpl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) noexcept {
    Collider2D* a = colliderOf(fa);
    Collider2D* b = colliderOf(fb);
    if (!a || !b) return true;
    const PhysicsSettings& s = PhysicsSettings::current();
    if (!s.collides(a->m_layer, b->m_layer)) return false;
    // A trigger whose tag has partners pairs only with them: overlaps no rule reads would cost
    // an overlap test every step and a contact for nothing.
    if (s.restrictedTags && (fa->IsSensor() || fb->IsSensor())) {
        const uint32_t ta = a->tagBits(), tb = b->tagBits();
        if (fa->IsSensor() && !s.triggerPairs(ta, tb)) return false;
        if (fb->IsSensor() && !s.triggerPairs(tb, ta)) return false;
    }
    const auto& ign = IgnoredPairs::current().pairs;
    return ign.empty() || !ign.count(IgnoredPairs::key(a->instanceId(), b->instanceId()));
}

void PhysicsWorldImpl::SayGoodbye(b2Joint* j) noexcept {
    // The joint went with one of its bodies; it is made again when both are back.
    if (auto* jc = reinterpret_cast<Joint2D*>(j->GetUserData().pointer)) {
        jc->m_joint = nullptr;
        jointsPending = true;
    }
}

void PhysicsWorldImpl::SayGoodbye(b2Fixture* f) noexcept {
    if (Collider2D* c = colliderOf(f); c && c->m_fixture == f) {
        c->m_fixture = nullptr;
        c->m_attached = nullptr;
        detail::receiversChanged();
    }
}

// ---------------------------------------------------------------- pairs

void PhysicsWorldImpl::forgetPairsOf(const b2Fixture* f) {
    // Box2D reports the end of a touching contact when a fixture goes, but not of one that
    // already ended in this step and waits for its exit: those pairs would keep the fixture's
    // pointer after it is freed (a collider rebuilt by a handler during the dispatch).
    for (Pair& p : pairs) {
        if (p.dead || (p.key.a != f && p.key.b != f)) continue;
        if (p.reported) queueExit(p);
        p.dead = true;
        ++deadPairs;
        p.touching = false;
        p.contact = nullptr;
        unindexPair(p.key);
    }
    if (!dispatching) compactPairs();
}

void PhysicsWorldImpl::indexPair(const PairKey& key, uint32_t index) {
    // Contacts begin and end all through a fight: the index's nodes are kept and used again
    // rather than asked of the heap for every new pair.
    if (spareIndexNodes.empty()) {
        pairIndex.emplace(key, index);
        return;
    }
    auto node = std::move(spareIndexNodes.back());
    spareIndexNodes.pop_back();
    node.key() = key;
    node.mapped() = index;
    pairIndex.insert(std::move(node));
}

void PhysicsWorldImpl::unindexPair(const PairKey& key) {
    if (auto node = pairIndex.extract(key)) spareIndexNodes.push_back(std::move(node));
}

void PhysicsWorldImpl::deliverQueuedExitsOnce() {
    // The queue is swapped with a spare list (handlers may queue more exits meanwhile), and the
    // list goes back among the spares afterwards, keeping its storage for the next time.
    std::vector<QueuedExit> list;
    if (!spareExitLists.empty()) {
        list = std::move(spareExitLists.back());
        spareExitLists.pop_back();
    }
    list.swap(queuedExits);
    for (auto& e : list)
        deliverExit(e);
    list.clear();
    spareExitLists.push_back(std::move(list));
}

void PhysicsWorldImpl::queueExit(const Pair& p) {
    // Must run while both fixtures are still alive, since the relative velocity is read from their
    // bodies. Everything else is kept as references that can be checked later, as handlers may run
    // well after the fixture is gone.
    QueuedExit e;
    e.a = p.a;
    e.b = p.b;
    e.sensor = p.sensor;
    Collider2D* ca = p.a.get();
    Collider2D* cb = p.b.get();
    if (ca) {
        e.ra = ca->attachedRigidbody();
        e.ga = &ca->gameObject();
    }
    if (cb) {
        e.rb = cb->attachedRigidbody();
        e.gb = &cb->gameObject();
    }
    const b2Body* ba = p.key.a->GetBody();
    const b2Body* bb = p.key.b->GetBody();
    e.relVel = fromB2(bb->GetLinearVelocity() - ba->GetLinearVelocity());
    queuedExits.push_back(std::move(e));
}

void PhysicsWorldImpl::removePairAt(uint32_t i) {
    const uint32_t last = static_cast<uint32_t>(pairs.size() - 1);
    // Fills the hole with the last pair instead of shifting the rest: removing slot 1 of 5 moves
    // pair 4 into slot 1 and points its index entry there. A dead pair has no index entry, and
    // writing one would bring its stale key back.
    if (i != last) {
        pairs[i] = std::move(pairs[last]);
        if (!pairs[i].dead) pairIndex[pairs[i].key] = i;
    }
    pairs.pop_back();
}

void PhysicsWorldImpl::compactPairs() {
    if (deadPairs == 0) return;
    deadPairs = 0;
    for (uint32_t i = 0; i < pairs.size();) {
        if (pairs[i].dead)
            removePairAt(i);
        else
            ++i;
    }
}

const std::string& PhysicsWorld::brokenBody() {
    return brokenBodyName();
}

void PhysicsWorld::forgetBrokenBody() {
    brokenBodyName().clear();
}

// ---------------------------------------------------------------- the step

void PhysicsWorldImpl::step(float dt) {
    world.SetGravity(toB2(PhysicsSettings::current().gravity));
    if (jointsPending) createPendingJoints();
    syncBeforeStep(dt);

    inStep = true;
    world.Step(dt, PhysicsSettings::current().velocityIterations,
               PhysicsSettings::current().positionIterations);
    inStep = false;
    ++steps;
    reportCallbackFailures();

    // Rotation and position moves last one step: the velocity they borrowed is given back.
    if (pendingMoves > 0)
        for (Rigidbody2D* rb : bodies) {
            if (rb->m_moveRotationPending) {
                rb->m_moveRotationPending = false;
                rb->m_body->SetAngularVelocity(rb->m_angularVelocity);
                rb->m_body->SetAngularDamping(rb->m_angularDrag);
            }
            if (rb->m_movePositionPending) {
                rb->m_movePositionPending = false;
                rb->m_body->SetLinearVelocity(toB2(rb->m_velocity));
            }
        }
    pendingMoves = 0;
    syncAfterStep();
    if (brokenBodyName().empty())
        for (Rigidbody2D* rb : bodies) {
            const b2Vec2 p = rb->m_body->GetPosition(), v = rb->m_body->GetLinearVelocity();
            if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(v.x) && std::isfinite(v.y) &&
                std::isfinite(rb->m_body->GetAngle()) && std::isfinite(rb->m_body->GetAngularVelocity()))
                continue;
            brokenBodyName() = rb->hasGameObject() ? rb->gameObject().name() : std::string("(a body)");
            log::error("Physics: the body of '{}' is no longer finite after step {}: the physics has broken down",
                       brokenBodyName(), steps);
            break;
        }
    checkBreaks(dt);
    dispatchContacts();
    dispatchBreaks();
}

void PhysicsWorldImpl::syncBeforeStep(float dt) {
    // Objects moved from code teleport their bodies. Nothing here writes a transform, so the
    // signature of a parent shared by several bodies (the parts of one figure) is taken once.
    const Transform* lastParent = nullptr;
    uint64_t lastParentSig = 0;
    for (Rigidbody2D* rb : bodies) {
        rb->settleMassData();
        rb->m_stepped = true;
        const Transform* par = rb->m_tf->parent();
        if (par && par != lastParent) {
            lastParent = par;
            lastParentSig = poseSig(*par);
        }
        syncFromTransform(*rb, rb->m_tf->version() + (par ? lastParentSig : 0));
        if (pendingMoves == 0) continue;
        if (rb->m_moveRotationPending) {
            b2Body* b = rb->m_body;
            rb->m_angularVelocity = b->GetAngularVelocity();
            float delta = wrapPi(rb->m_moveRotationTarget * kDeg2Rad - b->GetAngle());
            delta = std::clamp(delta, -b2_maxRotation, b2_maxRotation);
            b->SetAngularVelocity(delta / dt);
            b->SetAngularDamping(0); // drag does not shorten a rotation move
            b->SetAwake(true);
        }
        if (rb->m_movePositionPending) {
            b2Body* b = rb->m_body;
            rb->m_velocity = fromB2(b->GetLinearVelocity());
            b->SetLinearVelocity(toB2((rb->m_movePositionTarget - fromB2(b->GetPosition())) / dt));
            b->SetAwake(true);
        }
    }
    if (watchedDirty) {
        watched.clear();
        for (Collider2D* c : colliders)
            if (c->m_ownStatic || (c->m_attached && &c->m_attached->gameObject() != &c->gameObject()))
                watched.push_back(c);
        watchedDirty = false;
    }
    for (size_t i = 0; i < watched.size(); ++i) {
        Collider2D* c = watched[i];
        // Static colliders follow their objects; colliders on child objects follow their transforms.
        if (c->m_ownStatic) {
            const Transform& t = c->transform();
            const uint64_t sig = poseSig(t);
            if (sig == c->m_poseSig) continue;
            c->m_poseSig = sig;
            const Vec2 p = t.position().xy();
            const float r = t.rotation() * kDeg2Rad;
            const b2Vec2 bp = c->m_ownStatic->GetPosition();
            if (std::fabs(p.x - bp.x) > 1e-4f || std::fabs(p.y - bp.y) > 1e-4f ||
                std::fabs(r - c->m_ownStatic->GetAngle()) > 1e-5f)
                c->m_ownStatic->SetTransform(toB2(p), r);
        } else if (c->m_attached && c->transform().version() != c->m_shapeVersion) {
            attachCollider(*c);
            if (watchedDirty) break; // the list is rebuilt at the next step
        }
    }
}

void PhysicsWorldImpl::syncFromTransform(Rigidbody2D& rb) {
    syncFromTransform(rb, poseSig(*rb.m_tf));
}

void PhysicsWorldImpl::syncFromTransform(Rigidbody2D& rb, uint64_t sig) {
    const Transform& t = *rb.m_tf;
    if (sig == rb.m_poseSig) return; // nothing moved it since the last sync
    rb.m_poseSig = sig;
    const Vec2 p = t.position().xy();
    const float r = t.rotation();
    if (std::fabs(p.x - rb.m_syncedPos.x) > 1e-4f || std::fabs(p.y - rb.m_syncedPos.y) > 1e-4f ||
        std::fabs(r - rb.m_syncedRot) > 1e-3f) {
        rb.m_body->SetTransform(toB2(p), r * kDeg2Rad);
        if (rb.m_bodyType != RigidbodyType2D::Static) rb.m_body->SetAwake(true);
        rb.m_syncedPos = p;
        rb.m_syncedRot = r;
    }
}

void PhysicsWorldImpl::syncAfterStep() {
    if (!bodiesSorted) {
        // Stable by depth, in place (std::stable_sort takes a heap buffer): the list is sorted
        // but for the bodies added since, so this is close to one pass.
        for (size_t i = 1; i < bodies.size(); ++i) {
            Rigidbody2D* rb = bodies[i];
            const int depth = depthOf(rb->transform());
            size_t j = i;
            for (; j > 0 && depthOf(bodies[j - 1]->transform()) > depth; --j) bodies[j] = bodies[j - 1];
            bodies[j] = rb;
        }
        for (size_t i = 0; i < bodies.size(); ++i)
            bodies[i]->m_worldIndex = static_cast<int32_t>(i);
        bodiesSorted = true;
    }
    // Bodies sharing a parent (the parts of one figure) reuse its world frame.
    const Transform* cachedParent = nullptr;
    uint64_t cachedSig = 0;
    Vec2 origin, invX, invY; // parent frame: local = (invX·d, invY·d) with d = world - origin
    float parentRot = 0;
    for (Rigidbody2D* rb : bodies) {
        const b2Body* b = rb->m_body;
        if (b->GetType() == b2_staticBody) continue;
        const Vec2 p = fromB2(b->GetPosition());
        const float r = b->GetAngle() * kRad2Deg;
        Transform& t = *rb->m_tf;
        const Transform* par = t.parent();
        if (!b->IsAwake() || (p == rb->m_syncedPos && r == rb->m_syncedRot)) {
            // The body itself did not move. If an ancestor body moved in this sync, the object
            // must still be put back where its body is: a parent's motion does not carry a
            // child body (only a joint does), and left alone the child would be teleported
            // along at the next step.
            if (!par || poseSig(t) == rb->m_poseSig) continue;
        }
        Vec2 local = p;
        float localRot = r;
        if (par) {
            const uint64_t ps = poseSig(*par);
            if (par != cachedParent || ps != cachedSig) {
                cachedParent = par;
                cachedSig = ps;
                origin = par->transformPoint({0, 0});
                const Vec2 ex = par->transformPoint({1, 0}) - origin;
                const Vec2 ey = par->transformPoint({0, 1}) - origin;
                const float det = ex.x * ey.y - ex.y * ey.x;
                const float inv = std::fabs(det) > 1e-12f ? 1.f / det : 0.f;
                invX = {ey.y * inv, -ey.x * inv};
                invY = {-ex.y * inv, ex.x * inv};
                parentRot = par->rotation();
            }
            const Vec2 d = p - origin;
            local = {Vec2::dot(invX, d), Vec2::dot(invY, d)};
            localRot = r - parentRot;
        }
        t.setLocalPosition({local, t.localPosition().z});
        t.setLocalRotation(localRot);
        rb->m_syncedPos = p;
        rb->m_syncedRot = r;
        rb->m_poseSig = t.version() + (par ? cachedSig : 0); // poseSig(t): its own and its parent's
    }
}

void PhysicsWorldImpl::checkBreaks(float dt) {
    if (breakableDirty) {
        breakable.clear();
        // An infinite limit can never be exceeded, so joints with two infinite limits stay off the
        // list and cost nothing per step.
        for (Joint2D* j : joints)
            if (!std::isinf(j->m_breakForce) || !std::isinf(j->m_breakTorque)) breakable.push_back(j);
        breakableDirty = false;
    }
    const float invDt = 1.f / dt;
    for (size_t i = 0; i < breakable.size(); ++i) {
        Joint2D* j = breakable[i];
        if (!j->m_joint || j->m_broken) continue;
        if (std::isinf(j->m_breakForce) && std::isinf(j->m_breakTorque)) continue;
        // Box2D stores impulses, and multiplying by the inverse step turns them into force and
        // torque. Either one above its limit is enough: with a break force of 100, a reaction of
        // 120 breaks the joint whatever its torque.
        const float f = j->m_joint->GetReactionForce(invDt).Length();
        const float t = std::fabs(j->m_joint->GetReactionTorque(invDt));
        if (f > j->m_breakForce || t > j->m_breakTorque) {
            // Marked first so that tryCreateJoint refuses to build the joint again. The physical
            // link is cut at once, while the component lives on until its handlers have been told.
            j->m_broken = true;
            destroyJoint(*j);
            broken.emplace_back(j);
        }
    }
}

void PhysicsWorldImpl::dispatchBreaks() {
    if (broken.empty()) return;
    std::vector<Ref<Joint2D>> list;
    // Handlers work from a private list, so a change to the member vector during the calls cannot
    // disturb this loop.
    list.swap(broken);
    for (auto& r : list) {
        Joint2D* j = r.get();
        if (!j || j->isBeingDestroyed()) continue;
        GameObject& go = j->gameObject();
        // The scratch vector serves as a stack shared by nested deliveries: each call appends
        // above base, reads its own range and shrinks back to base. Entries are read by index
        // because a nested call may make the vector grow and move its storage.
        const size_t base = receiverScratch.size();
        for (auto& c : go.components())
            if (c->isBehaviour() && !c->isBeingDestroyed()) receiverScratch.push_back(c->handle());
        const size_t end = receiverScratch.size();
        for (size_t i = base; i < end; ++i) {
            auto* c = static_cast<Component*>(Object::resolve(receiverScratch[i]));
            Joint2D* jj = r.get();
            if (!jj) break;
            if (c && !c->isBeingDestroyed()) c->onJointBreak(*jj);
        }
        receiverScratch.resize(base);
        // The joint component is removed after every receiver has been called, because they were
        // handed a reference to it. A handler may already have destroyed it, hence the second
        // lookup.
        if (Joint2D* jj = r.get(); jj && !jj->isBeingDestroyed()) {
            if (Engine::exists()) Engine::current().destroyComponentNow(*jj);
        }
    }
}

// ---------------------------------------------------------------- contact dispatch

void PhysicsWorldImpl::dispatchContacts() {
    dispatching = true;
    // Exits of pairs that ended outside a step (destroyed, disabled or deactivated colliders).
    if (!queuedExits.empty()) deliverQueuedExitsOnce(); // handlers may queue more (delivered below)

    int touchingNow = 0;
    const size_t n = pairs.size();
    for (size_t i = 0; i < n && i < pairs.size(); ++i) {
        Pair& p = pairs[i];
        if (p.dead) continue;
        if (p.touching) {
            ++touchingNow;
            if (!p.reported) {
                p.reported = true;
                deliverPair(pairs[i], kEnter);
            } else {
                // No stay while both bodies sleep; a stay nobody hears need not look.
                if ((p.sensor || p.silentStayEpoch != detail::receiversEpoch) &&
                    (p.bodyA->IsAwake() || p.bodyB->IsAwake())) {
                    if (p.sensor)
                        deliverSensorStay(pairs[i]);
                    else
                        deliverPair(pairs[i], kStay);
                }
            }
        } else {
            // Ended during the step (a touch that began and ended inside one step still reports both).
            if (!p.reported) {
                p.reported = true;
                deliverPair(pairs[i], kEnter);
            }
            Pair& q = pairs[i];
            if (!q.dead) {
                q.dead = true;
                ++deadPairs;
                unindexPair(q.key);
                deliverPair(pairs[i], kExit);
            }
        }
    }
    // Exits caused by the handlers themselves (a destroyed object, a disabled collider).
    for (int guard = 0; guard < 8 && !queuedExits.empty(); ++guard)
        deliverQueuedExitsOnce();
    dispatching = false;
    compactPairs();
    touching = touchingNow;
}

void PhysicsWorldImpl::deliverPair(Pair& p, int kind) {
    Collider2D* ca = p.a.get();
    Collider2D* cb = p.b.get();
    if (!ca || !cb) return;
    const uint8_t bit = handlerBit(kind, !p.sensor);
    {
        // Nobody on either side listens: nothing to tell (and no manifold to work out).
        const Rigidbody2D* ba = ca->attachedRigidbody();
        const Rigidbody2D* bb = cb->attachedRigidbody();
        if (!listens(ca->gameObject(), ba ? &ba->gameObject() : nullptr, bit) &&
            !listens(cb->gameObject(), bb ? &bb->gameObject() : nullptr, bit)) {
            if (kind == kStay && !p.sensor) p.silentStayEpoch = detail::receiversEpoch;
            return;
        }
    }
    if (p.sensor) {
        // Copy what is needed first: handlers may invalidate `p` (pairs can move or die).
        Ref<Collider2D> ra = p.a, rb = p.b;
        GameObject* bodyObjA = ca->attachedRigidbody() ? &ca->attachedRigidbody()->gameObject() : nullptr;
        if (listens(ca->gameObject(), bodyObjA, bit) &&
            deliverTrigger(&ca->gameObject(), bodyObjA, kind, *cb)) {
            ca = ra.get();
            cb = rb.get();
            if (!ca || !cb) return;
        }
        GameObject* bodyObjB = cb->attachedRigidbody() ? &cb->attachedRigidbody()->gameObject() : nullptr;
        if (listens(cb->gameObject(), bodyObjB, bit)) deliverTrigger(&cb->gameObject(), bodyObjB, kind, *ca);
        return;
    }
    Collision2D colA, colB;
    Rigidbody2D* rbA = ca->attachedRigidbody();
    Rigidbody2D* rbB = cb->attachedRigidbody();
    const b2Body* ba = p.key.a->GetBody();
    const b2Body* bb = p.key.b->GetBody();
    // On enter, the velocities from before the solver separated the bodies.
    const Vec2 rel =
        kind == kEnter ? p.beginRelVel : fromB2(bb->GetLinearVelocity() - ba->GetLinearVelocity());
    colA.collider = cb;
    colA.otherCollider = ca;
    colA.rigidbody = rbB;
    colA.otherRigidbody = rbA;
    colA.gameObject = rbB ? &rbB->gameObject() : &cb->gameObject();
    colA.transform = &colA.gameObject->transform();
    colA.relativeVelocity = rel;
    colB.collider = ca;
    colB.otherCollider = cb;
    colB.rigidbody = rbA;
    colB.otherRigidbody = rbB;
    colB.gameObject = rbA ? &rbA->gameObject() : &ca->gameObject();
    colB.transform = &colB.gameObject->transform();
    colB.relativeVelocity = -rel;
    if (kind != kExit && p.contact && p.contact->IsTouching()) {
        b2WorldManifold wm;
        p.contact->GetWorldManifold(&wm);
        const int count = std::min(p.contact->GetManifold()->pointCount, 2);
        // Box2D's normal points from its fixture A to B; orient it per receiver.
        const bool flipped = p.contact->GetFixtureA() != p.key.a;
        const Vec2 nAB = flipped ? -fromB2(wm.normal) : fromB2(wm.normal);
        colA.contactCount = colB.contactCount = count;
        for (int i = 0; i < count; ++i) {
            colA.contacts[i] = {fromB2(wm.points[i]), -nAB, wm.separations[i]};
            colB.contacts[i] = {fromB2(wm.points[i]), nAB, wm.separations[i]};
        }
    }
    Ref<Collider2D> ra = p.a, rb = p.b;
    GameObject* bodyObjA = rbA ? &rbA->gameObject() : nullptr;
    if (deliverCollision(&ca->gameObject(), bodyObjA, kind, colA) && (!ra.get() || !rb.get()))
        return; // a handler destroyed one side at once
    GameObject* bodyObjB = rbB ? &rbB->gameObject() : nullptr;
    deliverCollision(&cb->gameObject(), bodyObjB, kind, colB);
}

void PhysicsWorldImpl::rememberStayReceivers(Pair& p) {
    // What deliverPair(p, kStay) and deliverTo would find, worked out once: the four places a
    // trigger stay goes (each side's collider object, then its body's object when that is
    // another one) and the component that hears it at each. A place with two or more listeners
    // is left to the general way.
    constexpr uint8_t bit = handlerBit(kStay, false);
    p.stayEpoch = detail::receiversEpoch;
    p.stayKnown = false;
    for (Component*& r : p.stayReceivers)
        r = nullptr;
    p.stayBodyA = p.stayBodyB = {};
    Collider2D* ca = p.a.get();
    Collider2D* cb = p.b.get();
    if (!ca || !cb) {
        p.stayKnown = true; // nobody hears it (a side is gone, and stays gone)
        return;
    }
    GameObject* places[4] = {&ca->gameObject(), nullptr, &cb->gameObject(), nullptr};
    if (const Rigidbody2D* r = ca->attachedRigidbody(); r && &r->gameObject() != places[0])
        places[1] = &r->gameObject();
    if (const Rigidbody2D* r = cb->attachedRigidbody(); r && &r->gameObject() != places[2])
        places[3] = &r->gameObject();
    for (int k = 0; k < 4; ++k) {
        GameObject* go = places[k];
        if (!go || !(go->contactMask() & bit)) continue;
        if (!go->activeInHierarchy() || go->isDestroyRequested()) continue;
        if (go->sharedContactMask() & bit) return; // several listeners
        Component& c = *go->components()[go->soleContactListener(kStay + 3)];
        if (!c.isBeingDestroyed()) p.stayReceivers[k] = &c;
    }
    p.stayA = ca;
    p.stayB = cb;
    if (places[1]) p.stayBodyA = places[1]->handle();
    if (places[3]) p.stayBodyB = places[3]->handle();
    p.stayKnown = true;
}

void PhysicsWorldImpl::deliverSensorStay(Pair& p) {
    // A scene being unloaded: the general way (which tells nobody).
    if (const Engine* e = Engine::currentOrNull(); e && e->phase() == FramePhase::SceneChange)
        return deliverPair(p, kStay);
    if (p.stayEpoch != detail::receiversEpoch) rememberStayReceivers(p);
    if (!p.stayKnown) return deliverPair(p, kStay);
    // Copies: handlers may move or drop pairs.
    Component* receivers[4] = {p.stayReceivers[0], p.stayReceivers[1], p.stayReceivers[2], p.stayReceivers[3]};
    Collider2D* ca = p.stayA;
    Collider2D* cb = p.stayB;
    const Ref<Collider2D> ra = p.a, rb = p.b;
    const ObjectHandle bodyA = p.stayBodyA, bodyB = p.stayBodyB;
    const uint64_t epoch = p.stayEpoch;
    for (int k = 0; k < 4; ++k) {
        if (!receivers[k]) continue;
        receivers[k]->onTriggerStay(k < 2 ? *cb : *ca);
        if (detail::receiversEpoch == epoch) continue;
        // The handler changed who may hear what (or destroyed something): the rest goes the
        // general way, from where deliverPair would be after this call.
        finishSensorStay(ra, rb, bodyA, bodyB, k);
        return;
    }
}

void PhysicsWorldImpl::finishSensorStay(const Ref<Collider2D>& ra, const Ref<Collider2D>& rb,
                                        ObjectHandle bodyA, ObjectHandle bodyB, int done) {
    constexpr uint8_t bit = handlerBit(kStay, false);
    // Side A's body object after its collider object (deliverTrigger).
    if (done == 0 && !bodyA.isNull())
        if (auto* g = static_cast<GameObject*>(Object::resolve(bodyA)); g && rb.get())
            deliverTo(*g, kStay, nullptr, rb.get());
    if (done <= 1) {
        Collider2D* ca = ra.get();
        Collider2D* cb = rb.get();
        if (!ca || !cb) return;
        GameObject* bodyObjB = cb->attachedRigidbody() ? &cb->attachedRigidbody()->gameObject() : nullptr;
        if (listens(cb->gameObject(), bodyObjB, bit)) deliverTrigger(&cb->gameObject(), bodyObjB, kStay, *ca);
        return;
    }
    if (done == 2 && !bodyB.isNull())
        if (auto* g = static_cast<GameObject*>(Object::resolve(bodyB)); g && ra.get())
            deliverTo(*g, kStay, nullptr, ra.get());
}

void PhysicsWorldImpl::flushQueuedExits() {
    if (flushing || inStep) return;
    flushing = true;
    for (int guard = 0; guard < 16 && !queuedExits.empty(); ++guard)
        deliverQueuedExitsOnce();
    flushing = false;
}

void PhysicsWorldImpl::deliverExit(const QueuedExit& e) {
    // Both colliders have to resolve for either side to be told, because the message hands over
    // references to them.
    Collider2D* ca = e.a.get();
    Collider2D* cb = e.b.get();
    GameObject* ga = e.ga.get();
    GameObject* gb = e.gb.get();
    Rigidbody2D* ra = e.ra.get();
    Rigidbody2D* rb = e.rb.get();
    // Each surviving side hears about the other; a side whose collider is gone cannot be named.
    if (e.sensor) {
        if (ga && ca && cb) deliverTrigger(ga, ra ? &ra->gameObject() : nullptr, kExit, *cb);
        // The first side's handlers may have destroyed anything, so the references are resolved
        // again before the second side is told.
        ca = e.a.get();
        cb = e.b.get();
        gb = e.gb.get();
        rb = e.rb.get();
        if (gb && ca && cb) deliverTrigger(gb, rb ? &rb->gameObject() : nullptr, kExit, *ca);
        return;
    }
    if (ga && ca && cb) {
        Collision2D col;
        col.collider = cb;
        col.otherCollider = ca;
        col.rigidbody = rb;
        col.otherRigidbody = ra;
        // The other object is named by its body's object if it had one, then by the object
        // recorded when the exit was queued, and last by the collider's present object.
        col.gameObject = rb ? &rb->gameObject() : (gb ? gb : &cb->gameObject());
        col.transform = &col.gameObject->transform();
        col.relativeVelocity = e.relVel;
        deliverCollision(ga, ra ? &ra->gameObject() : nullptr, kExit, col);
    }
    ca = e.a.get();
    cb = e.b.get();
    ga = e.ga.get();
    gb = e.gb.get();
    ra = e.ra.get();
    rb = e.rb.get();
    if (gb && ca && cb) {
        Collision2D col;
        col.collider = ca;
        col.otherCollider = cb;
        col.rigidbody = ra;
        col.otherRigidbody = rb;
        col.gameObject = ra ? &ra->gameObject() : (ga ? ga : &ca->gameObject());
        col.transform = &col.gameObject->transform();
        col.relativeVelocity = -e.relVel;
        deliverCollision(gb, rb ? &rb->gameObject() : nullptr, kExit, col);
    }
}

bool PhysicsWorldImpl::deliverCollision(GameObject* self, GameObject* selfBodyObj, int kind,
                                        const Collision2D& col) {
    if (!selfBodyObj || selfBodyObj == self) return deliverTo(*self, kind, &col, nullptr);
    Ref<GameObject> bodyRef = selfBodyObj;
    bool ran = deliverTo(*self, kind, &col, nullptr);
    if (GameObject* g = bodyRef.get()) ran = deliverTo(*g, kind, &col, nullptr) || ran;
    return ran;
}

bool PhysicsWorldImpl::deliverTrigger(GameObject* self, GameObject* selfBodyObj, int kind,
                                      Collider2D& other) {
    if (!selfBodyObj || selfBodyObj == self) return deliverTo(*self, kind, nullptr, &other);
    Ref<GameObject> bodyRef = selfBodyObj;
    Ref<Collider2D> otherRef = other;
    if (!deliverTo(*self, kind, nullptr, &other)) return deliverTo(*selfBodyObj, kind, nullptr, &other);
    if (GameObject* g = bodyRef.get(); g && otherRef.get()) deliverTo(*g, kind, nullptr, otherRef.get());
    return true;
}

namespace {
/// Calls the handler of this kind on one component.
void callHandler(Component& c, int kind, const Collision2D* col, Collider2D* other) {
    if (col) {
        switch (kind) {
        case kEnter:
            c.onCollisionEnter(*col);
            break;
        case kStay:
            c.onCollisionStay(*col);
            break;
        default:
            c.onCollisionExit(*col);
            break;
        }
    } else {
        switch (kind) {
        case kEnter:
            c.onTriggerEnter(*other);
            break;
        case kStay:
            c.onTriggerStay(*other);
            break;
        default:
            c.onTriggerExit(*other);
            break;
        }
    }
}

/// Whether everything a contact names is still there (an earlier handler may have destroyed it).
bool stillThere(const Collision2D* col, const Ref<Collider2D>& c1, const Ref<Collider2D>& c2,
                const Ref<GameObject>& g, const Ref<Rigidbody2D>& r1, const Ref<Rigidbody2D>& r2,
                const Ref<Collider2D>& other) {
    if (!col) return other.get() != nullptr;
    if (!c1.get() || !c2.get() || !g.get()) return false;
    return (!col->rigidbody || r1.get()) && (!col->otherRigidbody || r2.get());
}
} // namespace

bool PhysicsWorldImpl::deliverTo(GameObject& go, int kind, const Collision2D* col, Collider2D* other) {
    // Only the components with a handler of their own for this kind of contact hear of it (the
    // others' handlers do nothing); most objects in a contact have none at all.
    const uint8_t bit = handlerBit(kind, col != nullptr);
    if (!(go.contactMask() & bit)) return false;
    if (!go.activeInHierarchy() || go.isDestroyRequested()) return false;
    // A scene being unloaded tells its objects nothing about each other leaving.
    if (const Engine* e = Engine::currentOrNull(); e && e->phase() == FramePhase::SceneChange) return false;
    // The Collision2D's pointers stay valid as long as the colliders do; check them per call.
    Ref<Collider2D> otherRef = other;
    Ref<Collider2D> c1 = col ? col->collider : nullptr, c2 = col ? col->otherCollider : nullptr;
    Ref<GameObject> gref = col ? col->gameObject : nullptr;
    Ref<Rigidbody2D> r1 = col ? col->rigidbody : nullptr, r2 = col ? col->otherRigidbody : nullptr;
    if (!(go.sharedContactMask() & bit)) {
        // One listener (the usual case): nothing runs between the look and the call.
        Component& c = *go.components()[go.soleContactListener(kind + (col ? 0 : 3))];
        if (c.isBeingDestroyed() || !stillThere(col, c1, c2, gref, r1, r2, otherRef)) return false;
        callHandler(c, kind, col, other);
        return true;
    }
    const std::vector<uint8_t>& masks = go.componentContactMasks();
    // Handles first: handlers may add or remove components of this very object.
    const size_t base = receiverScratch.size();
    const auto& comps = go.components();
    for (size_t i = 0; i < masks.size(); ++i)
        if ((masks[i] & bit) && !comps[i]->isBeingDestroyed()) receiverScratch.push_back(comps[i]->handle());
    const size_t end = receiverScratch.size();
    bool ran = false;
    for (size_t i = base; i < end; ++i) {
        auto* c = static_cast<Component*>(Object::resolve(receiverScratch[i]));
        if (!c || c->isBeingDestroyed()) continue;
        if (!stillThere(col, c1, c2, gref, r1, r2, otherRef)) break;
        callHandler(*c, kind, col, otherRef.get());
        ran = true;
    }
    receiverScratch.resize(base);
    return ran;
}

// ---------------------------------------------------------------- bodies

void PhysicsWorldImpl::addBody(Rigidbody2D& rb) {
    detail::receiversChanged();
    Transform& t = rb.transform();
    rb.m_tf = &t;
    b2BodyDef d;
    d.type = rb.m_bodyType == RigidbodyType2D::Dynamic     ? b2_dynamicBody
             : rb.m_bodyType == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                           : b2_staticBody;
    const Vec2 p = t.position().xy();
    const float r = t.rotation();
    d.position = toB2(p);
    d.angle = r * kDeg2Rad;
    d.linearVelocity = toB2(rb.m_velocity);
    d.angularVelocity = rb.m_angularVelocity * kDeg2Rad;
    d.linearDamping = rb.m_drag;
    d.angularDamping = rb.m_angularDrag;
    d.gravityScale = rb.m_gravityScale;
    d.fixedRotation = rb.m_freezeRotation;
    d.bullet = rb.m_collisionDetection == CollisionDetectionMode2D::Continuous;
    d.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.m_body = world.CreateBody(&d);
    rb.m_stepped = false;
    rb.m_syncedPos = p;
    rb.m_syncedRot = r;
    rb.m_worldIndex = static_cast<int32_t>(bodies.size());
    bodies.push_back(&rb);
    bodiesSorted = false;

    // Colliders below that now belong to this body move onto it. Bodies come and go all through
    // a fight, so the list keeps its storage (nothing below calls back in here).
    rb.gameObject().getComponentsInChildren<Collider2D>(bodyColliders);
    for (size_t i = 0; i < bodyColliders.size(); ++i) {
        Collider2D* c = bodyColliders[i];
        if (c->m_world != &owner || !c->isActiveAndEnabled()) continue;
        if (c->m_attached == &rb) continue;
        Rigidbody2D* nearest = nullptr;
        for (Transform* x = &c->transform(); x && !nearest; x = x->parent())
            if (auto* b = x->gameObject().getComponent<Rigidbody2D>(); b && b->m_body) nearest = b;
        if (nearest == &rb) attachCollider(*c);
    }
    bodyColliders.clear();
    rb.applyMassData();
    jointsPending = true;
    createPendingJoints();
}

void PhysicsWorldImpl::removeBody(Rigidbody2D& rb, bool reattach) {
    detail::receiversChanged();
    if (!rb.m_body) return;
    b2Body* b = rb.m_body;
    rb.m_velocity = fromB2(b->GetLinearVelocity());
    rb.m_angularVelocity = b->GetAngularVelocity() * kRad2Deg;
    const size_t base = colliderScratch.size();
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        if (Collider2D* c = colliderOf(f)) colliderScratch.push_back(c);
    const size_t end = colliderScratch.size();
    // The fixtures go with the body, all in one pass: destroyed one by one, each would cost Box2D
    // a pass over the body's other fixtures (its mass data) and a search of its fixture list.
    watchedDirty = true;
    for (size_t k = base; k < end; ++k) {
        Collider2D* c = colliderScratch[k];
        if (!c->m_fixture) continue;
        forgetPairsOf(c->m_fixture);
        c->m_fixture = nullptr;
        c->m_attached = nullptr;
    }
    if (dispatching) detail::receiversChanged();
    for (b2JointEdge* e = b->GetJointList(); e; e = e->next)
        if (auto* j = reinterpret_cast<Joint2D*>(e->joint->GetUserData().pointer)) j->m_joint = nullptr;
    // Joints go with the body (Box2D destroys them); they are made again when both bodies are back.
    world.DestroyBody(b);
    jointsPending = true;
    rb.m_body = nullptr;
    const int32_t i = rb.m_worldIndex;
    if (i >= 0 && i < int32_t(bodies.size()) && bodies[size_t(i)] == &rb) {
        bodies[size_t(i)] = bodies.back();
        bodies[size_t(i)]->m_worldIndex = i;
        bodies.pop_back();
        bodiesSorted = false;
    }
    rb.m_worldIndex = -1;
    if (reattach)
        for (size_t k = base; k < end; ++k) {
            Collider2D* c = colliderScratch[k];
            if (c->isActiveAndEnabled() && !c->gameObject().isDestroyRequested()) attachCollider(*c);
        }
    colliderScratch.resize(base);
}

// ---------------------------------------------------------------- colliders

void PhysicsWorldImpl::addCollider(Collider2D& c) {
    detail::receiversChanged();
    if (c.m_worldIndex >= 0) return;
    c.m_worldIndex = static_cast<int32_t>(colliders.size());
    colliders.push_back(&c);
    attachCollider(c);
}

void PhysicsWorldImpl::removeCollider(Collider2D& c, bool forgetIgnores) {
    detail::receiversChanged();
    detachCollider(c);
    const int32_t i = c.m_worldIndex;
    if (i >= 0 && i < int32_t(colliders.size()) && colliders[size_t(i)] == &c) {
        colliders[size_t(i)] = colliders.back();
        colliders[size_t(i)]->m_worldIndex = i;
        colliders.pop_back();
    }
    c.m_worldIndex = -1;
    // Ignore-collision pairs are forgotten with the collider.
    auto& ign = IgnoredPairs::current().pairs;
    if (forgetIgnores && !ign.empty()) {
        const uint32_t id = uint32_t(c.instanceId());
        std::erase_if(ign, [id](uint64_t k) { return uint32_t(k >> 32) == id || uint32_t(k) == id; });
    }
}

void PhysicsWorldImpl::detachCollider(Collider2D& c) {
    watchedDirty = true;
    Rigidbody2D* was = c.m_attached;
    if (c.m_fixture) {
        b2Fixture* f = c.m_fixture;
        c.m_fixture = nullptr;
        forgetPairsOf(f);
        if (!c.m_ownStatic) f->GetBody()->DestroyFixture(f);
    }
    if (c.m_ownStatic) {
        b2Body* s = c.m_ownStatic;
        c.m_ownStatic = nullptr;
        world.DestroyBody(s);
    }
    c.m_attached = nullptr;
    // Its pairs are gone with its fixture; only a stay being told may still go on to its side.
    if (dispatching) detail::receiversChanged();
    if (was && was->m_body && !was->isBeingDestroyed()) was->massDataChanged();
}

void PhysicsWorldImpl::attachCollider(Collider2D& c) {
    detachCollider(c);
    c.m_layer = c.gameObject().layer();
    Vec2 corners[8];
    const char* why = "";
    const int n = c.shapeCorners(corners, why);
    if (n < 3) {
        log::warn("Collider on '{}' is not simulated: {}", c.gameObject().name(), why);
        return;
    }
    Rigidbody2D* rb = nullptr;
    for (Transform* x = &c.transform(); x && !rb; x = x->parent())
        if (auto* b = x->gameObject().getComponent<Rigidbody2D>(); b && b->m_body && b->m_world == &owner)
            rb = b;

    const Transform& ct = c.transform();
    Vec2 framePos;
    float frameRot;
    b2Body* body;
    if (rb) {
        framePos = rb->transform().position().xy();
        frameRot = rb->transform().rotation() * kDeg2Rad;
        body = rb->m_body;
    } else {
        framePos = ct.position().xy();
        frameRot = ct.rotation() * kDeg2Rad;
        b2BodyDef d;
        d.type = b2_staticBody;
        d.position = toB2(framePos);
        d.angle = frameRot;
        body = world.CreateBody(&d);
        c.m_ownStatic = body;
    }
    const float cs = std::cos(-frameRot), sn = std::sin(-frameRot);
    b2Vec2 pts[8];
    float area2 = 0;
    for (int i = 0; i < n; ++i) {
        const Vec2 w = ct.transformPoint(corners[i]) - framePos;
        pts[i] = {cs * w.x - sn * w.y, sn * w.x + cs * w.y};
    }
    for (int i = 0; i < n; ++i)
        area2 += b2Cross(pts[i], pts[(i + 1) % n]);
    if (!(std::fabs(area2) > 1e-6f) || !std::isfinite(area2)) {
        log::warn("Collider on '{}' is not simulated: its shape has no area (check its size and scale)",
                  c.gameObject().name());
        if (c.m_ownStatic) {
            world.DestroyBody(c.m_ownStatic);
            c.m_ownStatic = nullptr;
        }
        return;
    }
    b2PolygonShape shape;
    shape.Set(pts, n);
    b2CircleShape round;
    b2FixtureDef fd;
    fd.shape = &shape;
    if (Vec2 centre; c.circleShape(centre, round.m_radius)) {
        // Scaled by the larger of the object's two scales (a circle stays a circle).
        const Vec2 scale = ct.lossyScale();
        round.m_radius *= std::max(std::fabs(scale.x), std::fabs(scale.y));
        const Vec2 w = ct.transformPoint(centre) - framePos;
        round.m_p = {cs * w.x - sn * w.y, sn * w.x + cs * w.y};
        fd.shape = &round;
    }
    // Made without density and given it after: Box2D works out a body's mass data again on every
    // solid fixture made, a pass over all its fixtures, which many colliders on one body would
    // repeat for each; the body does it once, before its mass is next read or stepped.
    fd.density = 0.f;
    fd.friction = c.m_friction;
    fd.restitution = c.m_bounciness;
    fd.isSensor = c.m_isTrigger;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.m_fixture = body->CreateFixture(&fd);
    if (!c.m_isTrigger) c.m_fixture->SetDensity(1.f);
    c.m_attached = rb;
    if (dispatching) detail::receiversChanged();
    c.m_shapeVersion = ct.version();
    if (rb) rb->massDataChanged();
}

void PhysicsWorldImpl::refilterAttachedTo(const Rigidbody2D& rb) {
    for (Collider2D* c : colliders)
        if (c->m_attached == &rb && c->m_fixture && &c->gameObject() != &rb.gameObject()) c->m_fixture->Refilter();
}

void PhysicsWorldImpl::refilterCollider(Collider2D& c) {
    if (!c.m_fixture) return;
    c.m_fixture->Refilter();
    // Box2D does not update contacts between sleeping bodies, so without this a newly allowed
    // overlap could go unnoticed until something else woke the body.
    c.m_fixture->GetBody()->SetAwake(true);
}

// ---------------------------------------------------------------- joints

void PhysicsWorldImpl::addJoint(Joint2D& j) {
    breakableDirty = true;
    if (j.m_worldIndex < 0) {
        j.m_worldIndex = static_cast<int32_t>(joints.size());
        joints.push_back(&j);
    }
    // Creation fails while a needed body is missing. The flag makes the step try again until both
    // ends exist.
    if (!tryCreateJoint(j)) jointsPending = true;
}

void PhysicsWorldImpl::destroyJoint(Joint2D& j) {
    if (!j.m_joint) return;
    b2Joint* bj = j.m_joint;
    // The component lets go before the joint is freed, so it never holds a pointer to a destroyed
    // joint.
    j.m_joint = nullptr;
    world.DestroyJoint(bj);
}

void PhysicsWorldImpl::removeJoint(Joint2D& j) {
    breakableDirty = true;
    destroyJoint(j);
    const int32_t i = j.m_worldIndex;
    if (i >= 0 && i < int32_t(joints.size()) && joints[size_t(i)] == &j) {
        joints[size_t(i)] = joints.back();
        joints[size_t(i)]->m_worldIndex = i;
        joints.pop_back();
    }
    j.m_worldIndex = -1;
}

bool PhysicsWorldImpl::tryCreateJoint(Joint2D& j) {
    if (j.m_joint) return true;
    if (j.m_broken || j.isBeingDestroyed()) return false;
    Rigidbody2D* own = j.getComponent<Rigidbody2D>();
    if (!own || !own->m_body || own->m_world != &owner) return false;
    b2Body* a = ground;
    // Three cases are told apart here. A null handle means the joint is tied to the world, a live
    // body without a Box2D body means waiting, and a handle that no longer resolves falls back to
    // the ground body.
    if (!j.m_connectedBody.handle().isNull()) {
        if (Rigidbody2D* conn = j.m_connectedBody.get()) {
            if (!conn->m_body || conn->m_world != &owner) return false; // waits for it
            a = conn->m_body;
        }
        // A connected body that was destroyed leaves the joint tied to the world.
    }
    if (a == own->m_body) {
        // The joint is tried again at later steps, so the flag limits the warning to one per
        // component.
        if (!j.m_warnedSelf)
            log::warn("Joint on '{}' connects its body to itself; not simulated", j.gameObject().name());
        j.m_warnedSelf = true;
        return false;
    }
    // Anchors are taken from where the objects are now, also if they were just moved from code.
    syncFromTransform(*own);
    // The ground body is excluded because it has no component behind it. Any other body that gets
    // here came from a Rigidbody2D, so the cast of its user data holds.
    if (a != ground) syncFromTransform(*reinterpret_cast<Rigidbody2D*>(a->GetUserData().pointer));
    j.captureConfig(a, own->m_body);
    j.m_joint = j.createJoint(owner, a, own->m_body);
    // Lets SayGoodbye and removeBody find the component when Box2D destroys the joint along with
    // one of its bodies.
    if (j.m_joint) j.m_joint->GetUserData().pointer = reinterpret_cast<uintptr_t>(&j);
    return j.m_joint != nullptr;
}

void PhysicsWorldImpl::createPendingJoints() {
    bool any = false;
    // One joint that cannot be made yet does not stop the others from being tried. The flag stays
    // set while at least one is missing, so a world whose joints all exist skips this pass in its
    // steps.
    for (size_t i = 0; i < joints.size(); ++i)
        if (!joints[i]->m_joint && !tryCreateJoint(*joints[i])) any = true;
    jointsPending = any;
}

} // namespace engine
