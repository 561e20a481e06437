// What held weapons and bullets rely on: counted layer-pair switches shared by several holders,
// a body parented under a moving body (it keeps its own pose; only a joint makes it ride), and
// fast continuous bodies that meet thin walls and thin moving parts instead of passing through.
#include "PhysicsFixture.h"

#include "engine/core/Log.h"
#include "engine/physics/CircleCollider2D.h"

using namespace engine;
using test::PhysicsTest;

TEST_F(PhysicsTest, LayerIgnoreHoldsAreCountedPerPair) {
    // layers 8/9: held weapon and its holder; 10 starts out ignored by the matrix already
    Physics2D::ignoreLayerCollision(8, 10, true);
    struct Step {
        const char* what;
        int a, b;
        bool hold; // false = release
        bool ignoredAfter;
        int holdsAfter;
    } steps[] = {
        {"first holder switches the pair off", 8, 9, true, true, 1},
        {"second holder of the same pair (either order)", 9, 8, true, true, 2},
        {"one release leaves the other holder's switch on", 8, 9, false, true, 1},
        {"last release gives the pair back", 8, 9, false, false, 0},
        {"a release without a hold changes nothing", 8, 9, false, false, 0},
        {"a pair ignored before the hold", 8, 10, true, true, 1},
        {"stays ignored after its release", 10, 8, false, true, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.hold)
            Physics2D::holdLayerIgnore(s.a, s.b);
        else
            Physics2D::releaseLayerIgnore(s.a, s.b);
        EXPECT_EQ(Physics2D::getIgnoreLayerCollision(s.a, s.b), s.ignoredAfter);
        EXPECT_EQ(Physics2D::layerIgnoreHolds(s.b, s.a), s.holdsAfter);
    }
    Physics2D::holdLayerIgnore(8, 9);
    Physics2D::resetSettings();
    EXPECT_EQ(Physics2D::layerIgnoreHolds(8, 9), 0) << "a settings reset forgets the holds";
    EXPECT_FALSE(Physics2D::getIgnoreLayerCollision(8, 9));
}

TEST_F(PhysicsTest, HeldLayerPairStopsAndRestoresContacts) {
    auto& floor = staticBox("Floor", {0, -1}, {20, 1});
    floor.setLayer(9);
    auto& crate = box("Crate", {0, 0});
    crate.setLayer(8);
    auto& pc = probe(crate);
    frames(5);
    ASSERT_EQ(pc.enters, 1);
    Physics2D::holdLayerIgnore(8, 9);
    Physics2D::holdLayerIgnore(8, 9);
    frames(1);
    EXPECT_EQ(pc.exits, 1);
    Physics2D::releaseLayerIgnore(8, 9);
    frames(3);
    EXPECT_EQ(pc.enters, 1) << "still held by the second holder";
    Physics2D::releaseLayerIgnore(8, 9);
    frames(3);
    EXPECT_EQ(pc.enters, 2);
}

TEST_F(PhysicsTest, BodyUnderAMovingBodyKeepsItsOwnPoseUnlessJoined) {
    struct Case {
        const char* what;
        bool joined;
        bool childAsleep;
    } cases[] = {
        {"free child body", false, false},
        {"free child body asleep", false, true},
        {"child welded to the parent body rides it", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown(); // a fresh world per case
        SetUp();
        noGravity();
        // The hand is driven at a steady 5 units/s; the weapon sits 2 units above it.
        auto& hand = box("Hand", {0, 0}, {0.3f, 1}, RigidbodyType2D::Kinematic);
        auto& weapon = box("Weapon", {0, 2}, {0.2f, 2});
        weapon.transform().setParent(&hand.transform());
        if (c.joined) weapon.addComponent<FixedJoint2D>().setConnectedBody(&rb(hand));
        frames(1);
        if (c.childAsleep) rb(weapon).sleep();
        rb(hand).setVelocity({5, 0});
        frames(10); // 0.2 s: the hand moves one unit
        EXPECT_NEAR(hand.transform().position().x, 1.f, 1e-3f);
        const float expected = c.joined ? 1.f : 0.f;
        EXPECT_NEAR(weapon.transform().position().x, expected, 0.02f);
        EXPECT_NEAR(rb(weapon).position().x, expected, 0.02f);
        EXPECT_NEAR(weapon.transform().position().y, 2.f, 0.02f);
        EXPECT_EQ(rb(weapon).isAwake(), !c.childAsleep) << "a parent's motion does not wake it";
        // Moving the parent from code carries the child along (a teleport of both).
        hand.transform().setPosition({-5, 0, 0});
        frames(1);
        EXPECT_NEAR(rb(weapon).position().x, expected - 6.f + (c.joined ? 0.1f : 0.f), 0.05f);
    }
}

TEST_F(PhysicsTest, FastContinuousBodiesDoNotPassThroughThinThings) {
    noGravity();
    // 60 units/s is 1.2 units per step: far more than the thickness of any of the targets.
    struct Case {
        const char* what;
        RigidbodyType2D targetType;
        Vec2 targetSize;
    } cases[] = {
        {"thin static wall", RigidbodyType2D::Static, {0.1f, 4}},
        {"thin dynamic part", RigidbodyType2D::Dynamic, {0.2f, 1.2f}},
        {"thin kinematic bar", RigidbodyType2D::Kinematic, {0.1f, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown(); // a fresh world per case
        SetUp();
        noGravity();
        auto& target = box("Target", {5.3f, 0}, c.targetSize, c.targetType, false,
                           c.targetType != RigidbodyType2D::Static);
        auto& bullet = box("Bullet", {0, 0}, {0.3f, 0.1f});
        rb(bullet).setMass(0.05f);
        rb(bullet).setCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
        rb(bullet).setVelocity({60, 0});
        auto& p = probe(bullet);
        frames(10);
        EXPECT_EQ(p.enters, 1) << "the contact is reported";
        EXPECT_LT(bullet.transform().position().x, target.transform().position().x)
            << "the bullet stays on its side";
    }
}

namespace {
/// Rebuilds its collider (a new shape) from inside a contact handler, as a weapon taken into a
/// hand does when it changes parent during the contact dispatch.
class Rebuilder : public Component {
    ENGINE_COMPONENT(Rebuilder)
public:
    bool armed = false;
    int exits = 0;
    void onCollisionExit(const Collision2D&) override {
        ++exits;
        if (!armed) return;
        armed = false;
        getComponent<BoxCollider2D>()->setOffset({0, 0.01f});
    }
};
} // namespace

TEST_F(PhysicsTest, AColliderRebuiltDuringTheDispatchDropsItsEndedPairsSafely) {
    noGravity();
    auto& a = box("A", {0, 0});
    auto& re = a.addComponent<Rebuilder>();
    auto& left = box("Left", {-0.99f, 0});
    auto& right = box("Right", {0.99f, 0});
    frames(2);
    ASSERT_TRUE(a.getComponent<BoxCollider2D>()->isTouching(*left.getComponent<BoxCollider2D>()));
    ASSERT_TRUE(a.getComponent<BoxCollider2D>()->isTouching(*right.getComponent<BoxCollider2D>()));
    // Both leave A within one step; the first exit's handler rebuilds A's shape before the
    // second ended pair's exit is delivered.
    rb(left).setVelocity({-100, 0});
    rb(right).setVelocity({100, 0});
    re.armed = true;
    frames(3);
    EXPECT_FALSE(re.armed);
    EXPECT_EQ(re.exits, 2) << "both ended pairs report their exit";
}

TEST_F(PhysicsTest, CircleColliderRestsAtItsScaledRadiusAndRolls) {
    staticBox("Floor", {0, -0.5f}, {40, 1}); // top at y = 0
    struct Case {
        const char* what;
        float radius;
        Vec2 offset;
        float scale;
        float restY; // the object's y when resting
    } cases[] = {
        {"plain", 0.5f, {0, 0}, 1, 0.5f},
        {"scaled by two", 0.5f, {0, 0}, 2, 1.f},
        {"offset up", 0.4f, {0, 0.3f}, 1, 0.1f},
    };
    float x = -15;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& ball = scene().createObject("Ball");
        ball.transform().setPosition({x += 8, 3, 0});
        ball.transform().setLocalScale({c.scale, c.scale, 1});
        auto& col = ball.addComponent<CircleCollider2D>();
        col.setRadius(c.radius);
        col.setOffset(c.offset);
        ball.addComponent<Rigidbody2D>();
        frames(150);
        EXPECT_NEAR(ball.transform().position().y, c.restY, 0.03f);
        EXPECT_TRUE(col.overlapPoint(ball.transform().transformPoint(c.offset)));
    }
    // A push sets a ball rolling: it turns as it goes (a box would slide).
    auto& ball = scene().createObject("Roller");
    ball.transform().setPosition({10, 0.5f, 0});
    ball.addComponent<CircleCollider2D>();
    auto& body = ball.addComponent<Rigidbody2D>();
    frames(20);
    body.setVelocity({4, 0});
    frames(25);
    EXPECT_LT(body.angularVelocity(), -100.f) << "rolling to +x turns clockwise";
    // A bad radius is refused and the old one kept.
    log::LogCapture cap;
    ball.getComponent<CircleCollider2D>()->setRadius(0);
    EXPECT_TRUE(cap.contains("Roller"));
    EXPECT_FLOAT_EQ(ball.getComponent<CircleCollider2D>()->radius(), 0.5f);
}
