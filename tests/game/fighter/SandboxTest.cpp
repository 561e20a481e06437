// The sandbox arena run headless for a minute of game time: the ragdolls stay finite, joined
// and standing on the floor.
#include "FighterFixture.h"

#include "engine/assets/SceneDocuments.h"
#include "engine/input/Input.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"

#include <cmath>

using namespace engine;
using fighters::FighterTest;

namespace {

// Loads the real Sandbox scene and judges the fighters by what can be measured from outside. One
// test leaves them alone and then checks joints, feet and heads; the other holds keys down and
// measures how far the player's fighter travels. The content scenes must be registered before one
// can be loaded by name.
struct Sandbox : FighterTest {};

/// Distance between a joint's anchor on its own body and its anchor on the connected body.
float anchorGap(const Joint2D& j) {
    const Vec2 own = j.transform().transformPoint(j.anchor());
    // Both anchors are compared in world space, where an intact joint has a gap near 0. Without a
    // connected body the connected anchor is already a world point and must not be transformed.
    const Vec2 other = j.connectedBody() ? j.connectedBody()->transform().transformPoint(j.connectedAnchor())
                                         : j.connectedAnchor();
    return Vec2::distance(own, other);
}

TEST_F(Sandbox, AMinuteOfGameTimeLeavesEveryFighterJoinedAndStanding) {
    registerContentScenes(eng->scenes());
    ASSERT_TRUE(eng->loadSceneNow("Sandbox"));
    auto fightersFound = eng->findObjectsOfType<HealthScript>();
    ASSERT_EQ(fightersFound.size(), 3u);
    const float floorTop = -10.f;

    // 3600 frames at 60 per second.
    eng->stepFrames(60 * 60);

    // Searched again after the run, so that no pointer from before it is relied on.
    for (HealthScript* h : eng->findObjectsOfType<HealthScript>()) {
        SCOPED_TRACE(h->gameObject().name());
        for (Rigidbody2D* rb : h->getComponentsInChildren<Rigidbody2D>()) {
            EXPECT_TRUE(rb->position().isFinite()) << rb->gameObject().name();
            EXPECT_TRUE(std::isfinite(rb->rotation())) << rb->gameObject().name();
        }
        for (auto& j : h->fixedJoint2D) {
            ASSERT_TRUE(j);
            EXPECT_TRUE(j->enabled());
            EXPECT_LT(anchorGap(*j), 0.15f) << j->gameObject().name();
        }
        for (auto& j : h->hingeJoint2D)
            EXPECT_LT(anchorGap(*j), 0.15f) << j->gameObject().name();
        for (const char* foot : {"Foot_Left", "Foot_Right"}) {
            // With the floor at -10, a foot must lie between -10.1 and -9.4: not sunk in and not
            // lifted off.
            const float y = h->transform().find(foot)->position().y;
            EXPECT_GT(y, floorTop - 0.1f) << foot;
            EXPECT_LT(y, floorTop + 0.6f) << foot << " is not on the floor";
        }
        EXPECT_GT(h->transform().find("HeadPlayer")->position().y, floorTop + 5.f) << "still standing";
        EXPECT_FALSE(h->deathed);
    }
}

TEST_F(Sandbox, TheKeyboardSteersThePlayersFighter) {
    registerContentScenes(eng->scenes());
    ASSERT_TRUE(eng->loadSceneNow("Sandbox"));
    // Half a second to settle, so that the first drop does not count as steering.
    eng->stepFrames(30);
    GameObject* player = eng->findWithTag("Player");
    ASSERT_NE(player, nullptr);
    const Vec2 start = player->transform().position().xy();
    Input& in = Input::instance();
    in.reset();
    in.keyDown(key::D);
    in.keyDown(key::W);
    eng->stepRealSeconds(0.8);
    // The input object is shared by the whole process, so held keys would carry over into later
    // tests.
    in.reset();
    const Vec2 moved = player->transform().position().xy() - start;
    EXPECT_GT(moved.x, 2.f) << "steered right";
    EXPECT_GT(moved.y, 1.f) << "and up";
}

} // namespace
