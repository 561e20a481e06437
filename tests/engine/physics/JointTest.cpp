#include "PhysicsFixture.h"

#include <cmath>

using namespace engine;
using test::PhysicsTest;

namespace {
/// Adds a force or torque to its body in every fixedUpdate while `on`.
class Loader : public Component {
    ENGINE_COMPONENT(Loader)
public:
    Vec2 force;
    float torque = 0;
    bool on = true;
    void fixedUpdate() override {
        if (!on) return;
        auto* b = getComponent<Rigidbody2D>();
        if (force.sqrLength() > 0) b->addForce(force);
        if (torque != 0) b->addTorque(torque);
    }
};

Vec2 rotate(Vec2 v, float deg) {
    const float r = deg * kDeg2Rad;
    return {std::cos(r) * v.x - std::sin(r) * v.y, std::sin(r) * v.x + std::cos(r) * v.y};
}
} // namespace

// A lever welded to a static block, loaded by its own weight.
TEST_F(PhysicsTest, WeldFrequencyAndDamping) {
    struct Case {
        float hz, damping;
        float maxErrorBelow, maxErrorAbove; // degrees
        bool oscillates;
    };
    const Case cases[] = {
        {0, 0, 0.5f, -1, false}, // rigid
        {5, 0, 90, 1, true},     // soft spring, undamped: swings
        {5, 1, 90, 1, false},    // critically damped: settles without swinging back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz * 10 + c.damping);
        restart(0.02);
        auto& base = box("Base", {0, 0}, {1, 1}, RigidbodyType2D::Static);
        auto& lever = box("Lever", {1.5f, 0}, {2, 0.5f});
        auto& j = lever.addComponent<FixedJoint2D>();
        j.setAnchor({-1, 0}); // the lever's end at the block
        j.setConnectedBody(&rb(base));
        j.setFrequency(c.hz);
        j.setDampingRatio(c.damping);
        ASSERT_TRUE(j.isSimulated());
        float maxErr = 0, lastW = 0;
        int signChanges = 0;
        float maxSep = 0;
        for (int i = 0; i < 150; ++i) {
            frames(1);
            maxErr = std::max(maxErr, std::fabs(lever.transform().rotation()));
            const float w = rb(lever).angularVelocity();
            if (i > 2 && std::fabs(w) > 0.5f && std::fabs(lastW) > 0.5f && (w > 0) != (lastW > 0))
                ++signChanges;
            if (std::fabs(w) > 0.5f) lastW = w;
            // The linear hold is never soft: the anchor points stay together.
            const Vec2 onLever = rb(lever).getRelativePoint(j.anchor());
            const Vec2 onBase = rb(base).getRelativePoint(j.connectedAnchor());
            maxSep = std::max(maxSep, Vec2::distance(onLever, onBase));
        }
        EXPECT_LT(maxErr, c.maxErrorBelow);
        if (c.maxErrorAbove > 0) {
            EXPECT_GT(maxErr, c.maxErrorAbove);
        }
        EXPECT_EQ(signChanges >= 2, c.oscillates) << signChanges;
        EXPECT_LT(maxSep, 0.02f);
        EXPECT_EQ(j.referenceAngle(), 0.f);
    }
}

// breakForce 3000: holds the body's own weight and moderate loads, breaks at the first step
// whose reaction exceeds it; onJointBreak runs once on the object, then the component is gone.
TEST_F(PhysicsTest, WeldBreaksOnlyAboveBreakForce) {
    struct Case {
        float load; // extra downward force, newtons
        bool breaks;
    };
    for (const Case c : {Case{0, false}, Case{2500, false}, Case{4000, true}, Case{100000, true}}) {
        SCOPED_TRACE(c.load);
        restart(0.02);
        auto& base = box("Base", {0, 0}, {1, 1}, RigidbodyType2D::Static);
        auto& hanging = box("Hanging", {0, -1.2f}, {0.5f, 1});
        rb(hanging).setMass(1);
        auto& j = hanging.addComponent<FixedJoint2D>();
        j.setConnectedBody(&rb(base));
        j.setBreakForce(3000);
        auto& p = probe(hanging);
        auto& load = hanging.addComponent<Loader>();
        load.on = false;
        frames(50); // its own weight: holds
        ASSERT_NE(hanging.getComponent<FixedJoint2D>(), nullptr);
        EXPECT_NEAR(j.reactionForce().length(), 9.81f, 0.2f);
        load.force = {0, -c.load};
        load.on = true;
        const int64_t s0 = world().stepCount();
        frames(3);
        EXPECT_EQ(hanging.getComponent<FixedJoint2D>() == nullptr, c.breaks);
        EXPECT_EQ(p.breaks, c.breaks ? 1 : 0);
        if (c.breaks) {
            // It broke in the first loaded step.
            ASSERT_FALSE(test::contactLog().empty());
            EXPECT_EQ(test::contactLog().back(), std::to_string(s0 + 1) + ":Hanging.break()");
            load.on = false;
            const float y = hanging.transform().position().y;
            frames(20);
            EXPECT_LT(hanging.transform().position().y, y - 0.5f); // falls free
        }
    }
}

// Limits are relative to the starting pose; a positive angle turns this body counter-clockwise
// relative to the connected one (so positive torque on this body runs into the upper limit).
TEST_F(PhysicsTest, HingeLimitsRelativeToStart) {
    struct Case {
        float startRotation, lo, hi, torque, expect;
    };
    const Case cases[] = {
        {0, -10, 43, 50, 43},   {0, -10, 43, -50, -10}, {0, -43, 10, 50, 10},
        {0, -43, 10, -50, -43}, {30, -10, 43, 50, 43},  {-90, -10, 43, -50, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.startRotation) + " " + std::to_string(c.torque));
        restart(0.02);
        noGravity();
        auto& thigh = box("Thigh", {0, 0}, {0.4f, 2}, RigidbodyType2D::Static);
        thigh.transform().setRotation(c.startRotation);
        auto& shin = box("Shin", rotate({0, -2}, c.startRotation), {0.4f, 2});
        shin.transform().setRotation(c.startRotation);
        auto& h = shin.addComponent<HingeJoint2D>();
        h.setAnchor({0, 1}); // the shin's top end
        h.setLimits({c.lo, c.hi});
        h.setUseLimits(true);
        h.setConnectedBody(&rb(thigh));
        EXPECT_NEAR(h.connectedAnchor().x, 0.f, 1e-4f); // auto: the thigh's bottom end
        EXPECT_NEAR(h.connectedAnchor().y, -1.f, 1e-4f);
        EXPECT_NEAR(h.jointAngle(), 0.f, 1e-3f);
        shin.addComponent<Loader>().torque = c.torque;
        frames(100);
        EXPECT_NEAR(h.jointAngle(), c.expect, 1.5f);
        EXPECT_NEAR(shin.transform().rotation() - c.startRotation, c.expect, 1.5f);
    }
}

TEST_F(PhysicsTest, HingeDisableEnableKeepsItsStartingPose) {
    noGravity();
    Physics2D::ignoreLayerCollision(8, 8); // the two parts never push each other
    auto& thigh = box("Thigh", {0, 0}, {0.4f, 2}, RigidbodyType2D::Static);
    auto& shin = box("Shin", {0, -2}, {0.4f, 2});
    thigh.setLayer(8);
    shin.setLayer(8);
    auto& h = shin.addComponent<HingeJoint2D>();
    h.setAnchor({0, 1});
    h.setConnectedBody(&rb(thigh));
    h.setLimits({-10, 10});
    h.setUseLimits(true);
    frames(2);
    h.setEnabled(false);
    EXPECT_FALSE(h.isSimulated());
    // While the joint is off, the shin is turned by 25 degrees about the knee.
    shin.transform().setRotation(25);
    shin.transform().setPosition({rotate({0, -1}, 25) + Vec2{0, -1}, 0});
    frames(1);
    h.setEnabled(true);
    ASSERT_TRUE(h.isSimulated());
    EXPECT_NEAR(h.jointAngle(), 25.f, 0.1f); // measured from the first start, not re-zeroed
    frames(60);
    // Pushed back to the limit (the solver leaves up to its 2-degree slop).
    EXPECT_NEAR(h.jointAngle(), 10.f, 2.5f);
}

TEST_F(PhysicsTest, JointWithoutConnectedBodyHoldsToTheWorld) {
    auto& lamp = box("Lamp", {0, 5}, {0.5f, 0.5f});
    auto& hinge = lamp.addComponent<HingeJoint2D>();
    hinge.setAnchor({0, 0.25f});
    auto& brick = box("Brick", {3, 5}, {0.5f, 0.5f});
    brick.addComponent<FixedJoint2D>();
    frames(100);
    EXPECT_NEAR(lamp.transform().position().y, 5.f, 0.05f);
    EXPECT_NEAR(brick.transform().position().y, 5.f, 0.05f);
    EXPECT_NEAR(hinge.connectedAnchor().y, 5.25f, 1e-4f); // a world point
}

// A joint goes when either body leaves the simulation and comes back with it.
TEST_F(PhysicsTest, JointFollowsItsBodiesInAndOut) {
    auto& base = box("Base", {0, 0}, {1, 1}, RigidbodyType2D::Static);
    auto& arm = box("Arm", {1.2f, 0}, {1, 0.3f});
    auto& j = arm.addComponent<FixedJoint2D>();
    j.setConnectedBody(&rb(base));
    frames(5);
    base.setActive(false);
    EXPECT_FALSE(j.isSimulated());
    frames(30);
    EXPECT_LT(arm.transform().position().y, -1.f); // fell
    arm.transform().setPosition({1.2f, 0, 0});
    arm.transform().setRotation(0);
    base.setActive(true);
    EXPECT_TRUE(j.isSimulated());
    rb(arm).setVelocity({0, 0});
    frames(30);
    EXPECT_NEAR(arm.transform().position().y, 0.f, 0.05f);
    // A destroyed connected body leaves the joint tied to the world where it was.
    destroy(base);
    frames(30);
    EXPECT_TRUE(j.isSimulated());
    EXPECT_NEAR(arm.transform().position().y, 0.f, 0.1f);
}

// Breaking and destroying joints from contact handlers.
TEST_F(PhysicsTest, JointsBrokenAndDestroyedInHandlers) {
    staticBox("Floor", {0, -3}, {20, 1});
    auto& base = box("Base", {0, 0}, {1, 1}, RigidbodyType2D::Static);
    auto& a = box("A", {0, -1.2f}, {0.5f, 1});
    auto& b = box("B", {0, -2.2f}, {0.5f, 1});
    auto& ja = a.addComponent<FixedJoint2D>();
    rb(a).setMass(5);
    ja.setConnectedBody(&rb(base));
    auto& jb = b.addComponent<HingeJoint2D>();
    jb.setConnectedBody(&rb(a));
    jb.setAnchor({0, 0.5f});
    auto& pb = probe(b);
    pb.onEnter = [&](test::ContactProbe&, const Collision2D&) {
        if (auto* j = a.getComponent<FixedJoint2D>()) j->setBreakForce(0); // breaks after the next step
        if (auto* h = b.getComponent<HingeJoint2D>()) destroy(*h);         // removed at the end of the frame
    };
    frames(1);
    b.transform().setPosition({0, -2.45f, 0}); // touches the floor
    frames(3);
    EXPECT_GE(pb.enters, 1);
    EXPECT_EQ(a.getComponent<FixedJoint2D>(), nullptr);
    EXPECT_EQ(b.getComponent<HingeJoint2D>(), nullptr);
    frames(50);
    EXPECT_TRUE(a.transform().position().xy().isFinite());
}

TEST_F(PhysicsTest, WeldDisableEnableRecreatesFromItsSettings) {
    auto& base = box("Base", {0, 0}, {1, 1}, RigidbodyType2D::Static);
    auto& arm = box("Arm", {1.2f, 0}, {1, 0.3f});
    auto& j = arm.addComponent<FixedJoint2D>();
    j.setConnectedBody(&rb(base));
    j.setBreakForce(5000);
    frames(5);
    j.setEnabled(false);
    EXPECT_FALSE(j.isSimulated());
    frames(20);
    EXPECT_LT(arm.transform().position().y, -0.5f); // free: it fell
    // Enabled again, it holds the pose it was first made with: the arm is pulled back up.
    j.setEnabled(true);
    EXPECT_TRUE(j.isSimulated());
    EXPECT_EQ(j.breakForce(), 5000.f);
    frames(60);
    EXPECT_NEAR(arm.transform().position().y, 0.f, 0.05f);
    EXPECT_NEAR(arm.transform().rotation(), 0.f, 1.f);
    // A new connected body makes it take the current pose instead.
    auto& other = box("Other", {5, 5}, {1, 1}, RigidbodyType2D::Static);
    const Vec2 here = arm.transform().position().xy();
    j.setConnectedBody(&rb(other));
    frames(30);
    EXPECT_NEAR(Vec2::distance(arm.transform().position().xy(), here), 0.f, 0.05f);
}

// A copy of a jointed figure is simulated on its own: its joint ties the copy's parts.
TEST_F(PhysicsTest, InstantiatedCopiesGetTheirOwnBodiesAndJoints) {
    auto& root = scene().createObject("Pair");
    auto& top = scene().createObject("Top", &root.transform());
    top.addComponent<BoxCollider2D>();
    top.addComponent<Rigidbody2D>().setBodyType(RigidbodyType2D::Static);
    auto& bottom = scene().createObject("Bottom", &root.transform());
    bottom.transform().setLocalPosition({0, -1.2f, 0});
    bottom.addComponent<BoxCollider2D>();
    bottom.addComponent<Rigidbody2D>();
    bottom.addComponent<FixedJoint2D>().setConnectedBody(top.getComponent<Rigidbody2D>());
    GameObject& copy = instantiate(root, Vec3{10, 0, 0}, 0);
    auto* copyBottom = copy.transform().find("Bottom");
    ASSERT_NE(copyBottom, nullptr);
    auto* cj = copyBottom->gameObject().getComponent<FixedJoint2D>();
    ASSERT_NE(cj, nullptr);
    EXPECT_EQ(cj->connectedBody(), copy.transform().find("Top")->gameObject().getComponent<Rigidbody2D>());
    EXPECT_TRUE(cj->isSimulated());
    frames(50);
    EXPECT_NEAR(copyBottom->position().y, -1.2f, 0.05f);
    EXPECT_NEAR(copyBottom->position().x, 10.f, 0.05f);
    EXPECT_NEAR(bottom.transform().position().x, 0.f, 0.05f);
    EXPECT_EQ(world().bodyCount(), 4);
}
