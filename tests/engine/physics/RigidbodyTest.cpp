#include "PhysicsFixture.h"

#include "engine/core/Log.h"

#include <cmath>

using namespace engine;
using test::PhysicsTest;

namespace {
class Pusher : public Component {
    ENGINE_COMPONENT(Pusher)
public:
    Vec2 force;
    bool inFixed = false;
    int remaining = 0; ///< pushes left
    void fixedUpdate() override {
        if (inFixed && remaining > 0) {
            --remaining;
            getComponent<Rigidbody2D>()->addForce(force);
        }
    }
    void update() override {
        if (!inFixed && remaining > 0) {
            --remaining;
            getComponent<Rigidbody2D>()->addForce(force);
        }
    }
};
} // namespace

// A force counts for exactly one step, whichever hook adds it and however many steps the frames take.
TEST_F(PhysicsTest, ForceActsForOneStep) {
    struct Case {
        const char* name;
        bool inFixed;
        double frameLength; // 0.02 = one step per frame, 0.04 = two, 0.01 = every other frame
        bool asleep;
    };
    const Case cases[] = {
        {"fixedUpdate, 1 step/frame", true, 0.02, false}, {"update, 1 step/frame", false, 0.02, false},
        {"update, 2 steps/frame", false, 0.04, false},    {"update, 0-1 steps/frame", false, 0.01, false},
        {"fixedUpdate, asleep", true, 0.02, true},        {"update, asleep, 2 steps", false, 0.04, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart(c.frameLength);
        noGravity();
        auto& go = box("B", {0, 0});
        rb(go).setMass(2);
        auto& p = go.addComponent<Pusher>();
        p.force = {10, 0};
        p.inFixed = c.inFixed;
        frames(1); // start
        if (c.asleep) rb(go).sleep();
        ASSERT_EQ(rb(go).isAwake(), !c.asleep);
        const int64_t s0 = world().stepCount();
        p.remaining = 1;
        // Run until 4 more steps have happened; velocity must show one step of 10 N on 2 kg.
        while (world().stepCount() < s0 + 4)
            frames(1);
        EXPECT_NEAR(rb(go).velocity().x, 10.f / 2.f * 0.02f, 1e-5f);
        EXPECT_TRUE(rb(go).isAwake());
    }
}

TEST_F(PhysicsTest, ForceAtPositionOffCentreTurnsBody) {
    noGravity();
    auto& go = box("B", {0, 0}, {2, 2});
    rb(go).setAngularDrag(0);
    frames(1);
    rb(go).addForceAtPosition({0, 10}, {1, 0}); // upward push on the right edge: counter-clockwise
    frames(1);
    EXPECT_GT(rb(go).angularVelocity(), 0.f);
    EXPECT_GT(rb(go).velocity().y, 0.f);
    rb(go).addForceAtPosition({0, 10}, {0, 0}); // through the centre: no extra spin
    const float w = rb(go).angularVelocity();
    frames(1);
    EXPECT_NEAR(rb(go).angularVelocity(), w, 1e-4f);
}

TEST_F(PhysicsTest, NonFiniteForceIsRefusedAndLogged) {
    noGravity();
    auto& go = box("Crate", {0, 0});
    frames(1);
    log::LogCapture cap;
    rb(go).addForce({NAN, 0});
    rb(go).addForceAtPosition({INFINITY, 0}, {0, 0});
    rb(go).setVelocity({0, NAN});
    frames(2);
    EXPECT_TRUE(cap.contains("Crate"));
    EXPECT_EQ(rb(go).velocity(), (Vec2{0, 0}));
    EXPECT_TRUE(go.transform().position().xy().isFinite());
}

// Inertia is about the centre of mass, also when the centre is off the body origin, and a set
// value survives collider changes.
TEST_F(PhysicsTest, InertiaRoundTripWithOffsetCentre) {
    noGravity();
    auto& go = scene().createObject("B");
    auto& col = go.addComponent<BoxCollider2D>();
    col.setOffset({1.5f, 0});
    auto& body = go.addComponent<Rigidbody2D>();
    body.setMass(3);
    EXPECT_NEAR(body.centerOfMass().x, 1.5f, 1e-5f);
    // A unit box of mass 3: I = m (w² + h²) / 12 = 0.5 about its own centre.
    EXPECT_NEAR(body.inertia(), 0.5f, 1e-4f);
    for (float want : {0.25f, 1.f, 7.5f}) {
        body.setInertia(want);
        EXPECT_NEAR(body.inertia(), want, 1e-4f * want);
    }
    col.setSize({2, 2}); // the shape changes; the set inertia stays
    EXPECT_NEAR(body.inertia(), 7.5f, 1e-3f);
    EXPECT_NEAR(body.mass(), 3.f, 1e-6f);
    // Inertia 0: the body cannot turn, and nothing becomes NaN.
    body.setInertia(0);
    frames(1);
    body.addForceAtPosition({0, 50}, body.worldCenterOfMass() + Vec2{1, 0});
    frames(3);
    EXPECT_EQ(body.angularVelocity(), 0.f);
    EXPECT_TRUE(go.transform().position().xy().isFinite());
    EXPECT_GT(body.velocity().y, 0.f);
}

TEST_F(PhysicsTest, MoveRotationReachesTargetAtNextStep) {
    noGravity();
    struct Case {
        float start, target, after1, after2;
    };
    const Case cases[] = {
        {0, 30, 30, 30},       // small: reached in one step
        {0, -45, -45, -45},    // other direction
        {0, 170, 90, 90},      // clamped to 90 degrees per step; no call in step 2: it stops there
        {170, -170, 190, 190}, // shortest way round (20 degrees through 180)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        auto& go = box("B", {0, 0});
        go.transform().setRotation(c.start);
        frames(1);
        rb(go).moveRotation(c.target + 5); // the last call before the step wins
        rb(go).moveRotation(c.target);
        EXPECT_NEAR(rb(go).rotation(), c.start, 1e-3f); // not before the step
        frames(1);
        EXPECT_NEAR(rb(go).rotation(), c.after1, 1e-2f);
        EXPECT_NEAR(go.transform().rotation(), c.after1, 1e-2f);
        EXPECT_NEAR(rb(go).angularVelocity(), 0.f, 1e-3f); // the move's velocity lasts one step
        frames(1);
        EXPECT_NEAR(rb(go).rotation(), c.after2, 1e-2f);
        eng->destroyNow(go);
    }
}

TEST_F(PhysicsTest, GravityScaleAndVelocityUnits) {
    auto& up = box("Up", {0, 0});
    auto& down = box("Down", {5, 0});
    rb(up).setGravityScale(-1);
    frames(50);
    EXPECT_GT(up.transform().position().y, 4.f); // ~ +4.9 after one second
    EXPECT_LT(down.transform().position().y, -4.f);
    // Angular velocity is in degrees per second.
    auto& spin = box("Spin", {20, 0});
    rb(spin).setGravityScale(0);
    rb(spin).setAngularDrag(0);
    rb(spin).setAngularVelocity(90);
    frames(50);
    EXPECT_NEAR(spin.transform().rotation(), 90.f, 0.5f);
    EXPECT_NEAR(rb(spin).angularVelocity(), 90.f, 1e-3f);
}

TEST_F(PhysicsTest, TransformAndBodySyncBothWays) {
    noGravity();
    auto& root = scene().createObject("Fighter");
    root.transform().setPosition({10, 0, 0});
    auto& part = scene().createObject("Part", &root.transform());
    part.transform().setLocalPosition({1, 0, 0});
    part.addComponent<BoxCollider2D>();
    auto& body = part.addComponent<Rigidbody2D>();
    EXPECT_NEAR(body.position().x, 11.f, 1e-5f);
    body.setVelocity({5, 0});
    frames(10); // 0.2 s at 5 units/s
    EXPECT_NEAR(part.transform().position().x, 12.f, 1e-3f);
    // Moving the (body-less) parent from code teleports the part's body at the next step.
    root.transform().setPosition({0, 0, 0});
    frames(1);
    EXPECT_NEAR(body.position().x, 2.f + 0.1f, 1e-3f);
    EXPECT_NEAR(body.velocity().x, 5.f, 1e-4f); // teleporting keeps the velocity
    // Rotating the object directly turns the body.
    part.transform().setRotation(45);
    frames(1);
    EXPECT_NEAR(body.rotation(), 45.f, 1e-3f);
}

TEST_F(PhysicsTest, InactiveObjectsLeaveTheSimulationAndComeBack) {
    auto& floor = staticBox("Floor", {0, -1}, {20, 1});
    auto& crate = box("Crate", {0, 2});
    auto& p = probe(floor);
    frames(1);
    rb(crate).setVelocity({0, 3});
    crate.setActive(false);
    EXPECT_FALSE(rb(crate).isSimulated());
    const Vec3 held = crate.transform().position();
    frames(20);
    EXPECT_EQ(crate.transform().position(), held); // frozen while inactive
    crate.setActive(true);
    EXPECT_TRUE(rb(crate).isSimulated());
    EXPECT_NEAR(rb(crate).velocity().y, 3.f, 1e-4f); // velocity is kept
    frames(100);
    EXPECT_EQ(p.enters, 1);
    EXPECT_NEAR(crate.transform().position().y, 0.f, 0.05f); // resting on the floor (top at -0.5)
}

TEST_F(PhysicsTest, BadColliderSizeIsRefusedWithObjectName) {
    log::LogCapture cap;
    auto& go = scene().createObject("Flat");
    auto& col = go.addComponent<BoxCollider2D>();
    col.setSize({0, 1});
    EXPECT_TRUE(cap.contains("Flat"));
    EXPECT_TRUE(col.isSimulated());
    EXPECT_EQ(col.size(), (Vec2{1, 1})); // the old size stays
    // A zero scale makes the shape empty: refused, the rest of the world goes on.
    auto& squashed = scene().createObject("Squashed");
    squashed.transform().setLocalScale({0, 1, 1});
    squashed.addComponent<BoxCollider2D>();
    EXPECT_TRUE(cap.contains("Squashed"));
    EXPECT_FALSE(squashed.getComponent<BoxCollider2D>()->isSimulated());
    frames(3);
}

TEST_F(PhysicsTest, KinematicBodiesMoveByVelocityAndPushDynamicOnes) {
    auto& paddle = box("Paddle", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    auto& ball = box("Ball", {2, 0}, {0.5f, 0.5f});
    rb(ball).setGravityScale(0);
    rb(paddle).setVelocity({5, 0});
    frames(50);
    EXPECT_NEAR(paddle.transform().position().x, 5.f, 1e-2f); // gravity does not act on it
    EXPECT_NEAR(paddle.transform().position().y, 0.f, 1e-4f);
    EXPECT_GT(ball.transform().position().x, 5.f); // pushed ahead
    // Switching the body type at run time.
    rb(paddle).setBodyType(RigidbodyType2D::Dynamic);
    rb(paddle).setVelocity({0, 0});
    frames(25);
    EXPECT_LT(paddle.transform().position().y, -1.f);
}

namespace {
struct CountingDraw : PhysicsDebugDraw {
    int polygons = 0, segments = 0, points = 0;
    void polygon(const Vec2*, int count, Color) override { polygons += count == 4; }
    void segment(Vec2, Vec2, Color) override { ++segments; }
    void point(Vec2, Color) override { ++points; }
};
} // namespace

TEST_F(PhysicsTest, DebugDrawShowsCollidersBodiesAndJoints) {
    staticBox("Floor", {0, -1}, {10, 1});
    auto& a = box("A", {0, 2});
    auto& b = box("B", {1.2f, 2});
    b.addComponent<FixedJoint2D>().setConnectedBody(&rb(a));
    CountingDraw d;
    world().debugDraw(d);
    EXPECT_EQ(d.polygons, 3);
    EXPECT_EQ(d.points, 2); // the dynamic bodies' centres of mass
    EXPECT_EQ(d.segments, 1);
}

// Colliders added to a body that has not been stepped yet (a level loading) have their mass data
// worked out once, later; one added to a body in play, at once. Either way what the body tells
// and how it moves are those of all its colliders, read right after they came.
TEST_F(PhysicsTest, MassDataCountsEveryColliderWhenReadRightAfterTheyCame) {
    noGravity();
    for (const bool stepped : {false, true}) {
        SCOPED_TRACE(stepped ? "a body in play" : "a body not stepped yet");
        auto& go = scene().createObject("Heap");
        auto& body = go.addComponent<Rigidbody2D>();
        body.setMass(2);
        go.addComponent<BoxCollider2D>().setOffset({1, 0});
        if (stepped) frames(2);
        go.addComponent<BoxCollider2D>().setOffset({3, 0});
        // Two unit boxes of mass 1 each, 1 on either side of x = 2: I = 2 (1/6 + 1²).
        EXPECT_NEAR(body.centerOfMass().x, 2.f, 1e-5f);
        EXPECT_NEAR(body.inertia(), 2.f * (1.f / 6.f + 1.f), 1e-4f);
        // A push through the centre of mass moves it without turning it.
        body.addForce({0, 10}, ForceMode2D::Impulse);
        body.addForceAtPosition({0, 10}, body.worldCenterOfMass(), ForceMode2D::Impulse);
        frames(1);
        EXPECT_NEAR(body.velocity().y, 10.f, 1e-3f) << "20 units of impulse on a mass of 2";
        EXPECT_NEAR(body.angularVelocity(), 0.f, 1e-3f);
        Engine::current().destroy(go);
        frames(1);
    }
}

namespace {
// Asks the physics about its object while the scene goes, as a death effect might.
class AsksOnDestroy : public Component {
    ENGINE_COMPONENT(AsksOnDestroy)
public:
    static inline int asked = 0;
    Rigidbody2D* rb = nullptr; // taken while the object is whole: lookups skip what is going
    BoxCollider2D* box = nullptr;
    void awake() override {
        rb = getComponent<Rigidbody2D>();
        box = getComponent<BoxCollider2D>();
    }
    void onDestroy() override {
        if (rb && box && rb->velocity().isFinite() && !box->overlapPoint(rb->position())) ++asked;
    }
};
} // namespace

// A scene left before its first step lets go of all its physics at once; what its objects ask on
// the way out is answered (nothing is simulated any more), and the next scene simulates as usual.
TEST_F(PhysicsTest, ASceneLeftBeforeItsFirstStepGoesWholeAndTheNextOneSimulates) {
    eng->scenes().registerScene("Pile", [](Scene& s) {
        for (int i = 0; i < 200; ++i) {
            auto& go = s.createObject("Piece");
            go.transform().setPosition({float(i % 3) * 0.2f, 0, 0});
            if (i % 2) go.addComponent<Rigidbody2D>();
            go.addComponent<BoxCollider2D>().setIsTrigger(i % 4 == 0);
            go.addComponent<AsksOnDestroy>();
        }
        return true;
    });
    eng->scenes().registerScene("Floor", [](Scene& s) {
        s.createObject("Floor").addComponent<BoxCollider2D>().setSize({20, 1});
        auto& ball = s.createObject("Ball");
        ball.transform().setPosition({0, 3, 0});
        ball.addComponent<Rigidbody2D>();
        ball.addComponent<BoxCollider2D>();
        return true;
    });
    ASSERT_TRUE(eng->loadSceneNow("Pile"));
    AsksOnDestroy::asked = 0;
    ASSERT_TRUE(eng->loadSceneNow("Floor"));
    EXPECT_EQ(AsksOnDestroy::asked, 100) << "every body of the pile answered as one outside the world";
    frames(150);
    GameObject* ball = eng->find("Ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_NEAR(ball->transform().position().y, 1.f, 0.05f) << "the ball rests on the floor";
}
