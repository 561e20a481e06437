#include "PhysicsFixture.h"

#include <cmath>

using namespace engine;
using test::PhysicsTest;

namespace {
struct PartSpec {
    const char* name;
    Vec2 pos; // centre, relative to the ragdoll root
    Vec2 size;
    int parent; // index of the part it is jointed to (-1: none)
    int hinge;  // 0 weld, 1 left-knee hinge, 2 right-knee hinge
};

// A stick figure of 14 parts: two torso segments, neck, head, upper/lower arms and fists, thighs
// and shins; welds everywhere except the knees, which are limited hinges.
const PartSpec kParts[] = {
    {"Body1", {0, 0}, {0.5f, 0.8f}, -1, 0},          {"Body2", {0, 0.8f}, {0.5f, 0.8f}, 0, 0},
    {"Neck", {0, 1.35f}, {0.2f, 0.3f}, 1, 0},        {"Head", {0, 1.8f}, {0.6f, 0.6f}, 2, 0},
    {"ArmL", {-0.55f, 0.9f}, {0.6f, 0.2f}, 1, 0},    {"ForeL", {-1.15f, 0.9f}, {0.6f, 0.2f}, 4, 0},
    {"FistL", {-1.55f, 0.9f}, {0.2f, 0.2f}, 5, 0},   {"ArmR", {0.55f, 0.9f}, {0.6f, 0.2f}, 1, 0},
    {"ForeR", {1.15f, 0.9f}, {0.6f, 0.2f}, 7, 0},    {"FistR", {1.55f, 0.9f}, {0.2f, 0.2f}, 8, 0},
    {"ThighL", {-0.15f, -0.8f}, {0.2f, 0.8f}, 0, 0}, {"ShinL", {-0.15f, -1.6f}, {0.2f, 0.8f}, 10, 1},
    {"ThighR", {0.15f, -0.8f}, {0.2f, 0.8f}, 0, 0},  {"ShinR", {0.15f, -1.6f}, {0.2f, 0.8f}, 12, 2},
};

struct Ragdoll {
    std::vector<Rigidbody2D*> bodies;
    std::vector<Joint2D*> joints;
};

Ragdoll makeRagdoll(Scene& scene, Vec2 at, int layer) {
    Ragdoll r;
    auto& root = scene.createObject("Ragdoll");
    root.transform().setPosition({at, 0});
    for (const PartSpec& p : kParts) {
        auto& go = scene.createObject(p.name, &root.transform());
        go.setLayer(layer);
        go.transform().setLocalPosition({p.pos, 0});
        go.addComponent<BoxCollider2D>().setSize(p.size);
        auto& b = go.addComponent<Rigidbody2D>();
        b.setMass(p.size.x * p.size.y * 4);
        r.bodies.push_back(&b);
    }
    for (size_t i = 0; i < std::size(kParts); ++i) {
        const PartSpec& p = kParts[i];
        if (p.parent < 0) continue;
        GameObject& go = r.bodies[i]->gameObject();
        if (p.hinge) {
            auto& h = go.addComponent<HingeJoint2D>();
            h.setAnchor({0, p.size.y * 0.5f});
            h.setLimits(p.hinge == 1 ? JointAngleLimits2D{-10, 43} : JointAngleLimits2D{-43, 10});
            h.setUseLimits(true);
            h.setConnectedBody(r.bodies[size_t(p.parent)]);
            r.joints.push_back(&h);
        } else {
            auto& w = go.addComponent<FixedJoint2D>();
            w.setConnectedBody(r.bodies[size_t(p.parent)]);
            w.setFrequency(i % 3 == 0 ? 6.f : 0.f);
            w.setDampingRatio(1);
            r.joints.push_back(&w);
        }
    }
    return r;
}

float anchorGap(const Joint2D& j) {
    const Vec2 a = j.attachedRigidbody()->getRelativePoint(j.anchor());
    const Vec2 b = j.connectedBody()->getRelativePoint(j.connectedAnchor());
    return Vec2::distance(a, b);
}
} // namespace

// Dropped on a floor, the figure stays in one piece for a minute of simulated time.
TEST_F(PhysicsTest, RagdollStaysTogetherForAMinute) {
    Physics2D::ignoreLayerCollision(8, 8);
    staticBox("Floor", {0, -5}, {40, 1});
    Ragdoll r = makeRagdoll(scene(), {0, 2}, 8);
    ASSERT_EQ(r.bodies.size(), 14u);
    for (Joint2D* j : r.joints)
        ASSERT_TRUE(j->isSimulated());
    r.bodies[3]->addForce({400, 0}); // a shove at the head
    float worstGap = 0, settledGap = 0;
    for (int frame = 0; frame < 3000; ++frame) {
        frames(1);
        if (frame % 10) continue;
        for (Rigidbody2D* b : r.bodies) {
            ASSERT_TRUE(b->position().isFinite()) << b->gameObject().name() << " at frame " << frame;
            ASSERT_TRUE(std::isfinite(b->rotation()));
            ASSERT_GT(b->position().y, -5.f) << b->gameObject().name() << " fell through the floor";
        }
        for (Joint2D* j : r.joints) {
            worstGap = std::max(worstGap, anchorGap(*j));
            if (frame >= 500) settledGap = std::max(settledGap, anchorGap(*j));
        }
    }
    // The landing stretches the light neck link for a moment; at rest the joints hold tight.
    EXPECT_LT(worstGap, 0.5f);
    EXPECT_LT(settledGap, 0.01f);
    for (Joint2D* j : r.joints)
        EXPECT_TRUE(j->isSimulated());
    // It came to rest on the floor.
    for (Rigidbody2D* b : r.bodies)
        EXPECT_LT(b->velocity().length(), 0.5f) << b->gameObject().name();
}
