// Leg spacing (FixLegContact, made by the left thigh at creation), the tracking point's move to
// the head at death and back at revival (AutoCheckOut), and the tag push (BodyScript).
#include "../fighter/CombatFixture.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/movement/AutoCheckOut.h"
#include "game/movement/BodyScript.h"
#include "game/movement/FixLegContact.h"

using engine::GameObject;
using engine::Rigidbody2D;
using engine::Vec2;
using engine::Vec3;

namespace {

// Assembles fighters part by part with the helpers of CombatFixture, in a world without gravity,
// so that a change in velocity comes from the push under test. build() adds the four leg parts and
// activates the fighter before it looks up FixLegContact, which the fixture never adds itself. The
// tests then move parts, run frames and read back distances, parents and velocities. Dynamic legs
// show the effect of a push, while Kinematic ones stay where they were put.
struct BodyHelpers : CombatFixture {
    Fighter f;
    SwapColorOnHit *thighL = nullptr, *thighR = nullptr, *shinL = nullptr, *shinR = nullptr;
    FixLegContact* legs = nullptr;

    void SetUp() override {
        CombatFixture::SetUp();
        // Comes after the base SetUp so that nothing done there can override it.
        engine::Physics2D::setGravity({0, 0});
    }

    // Makes one leg part with its own body and a box 0.3 wide and 1 high. A thigh also gets a
    // PointForce child half a unit below its centre, at the lower edge of that box.
    SwapColorOnHit& leg(const char* name, Vec3 at, engine::RigidbodyType2D type, bool thigh) {
        SwapColorOnHit& p = part(f, name, "LEG", TYPE_ATTACK::KICK, at);
        p.gameObject().addComponent<Rigidbody2D>().setBodyType(type);
        p.gameObject().addComponent<engine::BoxCollider2D>().setSize({0.3f, 1.f});
        if (thigh)
            scene().createObject("PointForce", &p.transform()).transform().setLocalPosition({0, -0.5f, 0});
        return p;
    }

    /// Legs set up with the feet 2 units apart: left foot at x = 0, right foot at x = 2.
    void build(engine::RigidbodyType2D type) {
        f = fighter("Player", "Player1", 20, {0, 0, 0});
        thighL = &leg("3Quad_Leg_Left", {0, 0, 0}, type, true);
        thighR = &leg("3Quad_Leg_Right", {2, 0, 0}, type, true);
        shinL = &leg("3Quad_Leg_Left (1)", {0, -1.5f, 0}, type, false);
        shinR = &leg("3Quad_Leg_Right (1)", {2, -1.5f, 0}, type, false);
        // Activation has to come before the lookup below, which would otherwise find no component.
        activate(f);
        legs = thighL->getComponent<FixLegContact>();
    }

    /// Puts the right leg so that the feet are `gap` apart, neither leg turned.
    void feetApart(float gap) {
        // The left leg stays at x = 0, so the right leg's x is the gap itself. Thigh and shin move
        // together to keep the leg straight.
        thighR->transform().setLocalPosition({gap, 0, 0});
        shinR->transform().setLocalPosition({gap, -1.5f, 0});
    }
};

} // namespace

TEST_F(BodyHelpers, TheLeftThighSetsUpLegSpacingWithItsMarkers) {
    build(engine::RigidbodyType2D::Kinematic);
    ASSERT_NE(legs, nullptr);
    EXPECT_TRUE(legs->checking);
    EXPECT_EQ(legs->swapMain.get(), thighL);
    EXPECT_EQ(legs->swapDual.get(), thighR);
    EXPECT_EQ(legs->swapMain_2.get(), shinL);
    EXPECT_EQ(legs->swapDual_2.get(), shinR);
    ASSERT_TRUE(legs->transMainDirec && legs->transDualDirec);
    EXPECT_EQ(legs->transMainDirec->gameObject().name(), "PosFixLeg");
    // The markers lie crosswise: the one under pointMain sits at x = 2 and the one under pointDual
    // at x = 0, each at the other foot's starting place.
    EXPECT_EQ(legs->transMainDirec->parent(), legs->pointMain.get());
    EXPECT_NEAR(legs->transMainDirec->position().x, 2.f, 1e-4f) << "where the right foot sat";
    EXPECT_EQ(legs->transDualDirec->gameObject().name(), "PosFixLegDual");
    EXPECT_EQ(legs->transDualDirec->parent(), legs->pointDual.get());
    EXPECT_NEAR(legs->transDualDirec->position().x, 0.f, 1e-4f);
}

TEST_F(BodyHelpers, FeetCloserThanTheRangeArePushedApartAwayFromEachOther) {
    build(engine::RigidbodyType2D::Dynamic);
    ASSERT_NE(legs, nullptr);
    feetApart(0.5f);
    // This frame measures the gap and raises ignore; velocities are read only after the next one.
    eng->frame();
    EXPECT_NEAR(legs->distance, 0.5f, 1e-3f);
    EXPECT_TRUE(legs->ignore);
    eng->frame(); // the forces act in the next physics step
    const auto vx = [](SwapColorOnHit* p) { return p->rg2d->velocity().x; };
    EXPECT_LT(vx(thighL), 0.f) << "the left leg goes towards -x";
    EXPECT_GT(vx(thighR), 0.f) << "the right leg goes towards +x";
    EXPECT_LT(vx(shinL), 0.f);
    EXPECT_GT(vx(shinR), 0.f);
    // Compares only which speed is greater, not the exact ratio.
    EXPECT_LT(std::fabs(vx(shinL)), std::fabs(vx(thighL))) << "the lower leg at 0.6 of the strength";
}

TEST_F(BodyHelpers, ExactlyTheRangeGivesNoPushAndCloseFeetArePushedEveryHalfRealSecond) {
    // Kinematic legs take no force, so the feet stay close however often they are pushed.
    build(engine::RigidbodyType2D::Kinematic);
    ASSERT_NE(legs, nullptr);
    feetApart(0.9f);
    // Several frames, so that a push at the limit would have had time to show up.
    for (int i = 0; i < 5; ++i)
        eng->frame();
    EXPECT_NEAR(legs->distance, 0.9f, 1e-6f);
    EXPECT_FALSE(legs->ignore) << "exactly 0.9 apart is not too close";

    feetApart(0.5f);
    int pushes = 0;
    bool was = false;
    double firstAgain = -1;
    const double t0 = engine::Time::realtimeSinceStartup;
    // The window fits two pushes, one near 0 s and one near 0.5 s. A third would be due near 1 s,
    // after the loop ends.
    while (engine::Time::realtimeSinceStartup - t0 < 0.75) {
        eng->frame();
        // Counts only the change from false to true, because ignore stays raised for many frames
        // after a single push.
        if (legs->ignore && !was) {
            ++pushes;
            if (pushes == 2) firstAgain = engine::Time::realtimeSinceStartup - t0;
        }
        was = legs->ignore;
    }
    EXPECT_EQ(pushes, 2);
    EXPECT_GE(firstAgain, 0.5);
    // Allows three frames of 1/60 s for the timer to be noticed, so the second push must come
    // before 0.55 s.
    EXPECT_LT(firstAgain, 0.5 + 3.0 / 60);

    // A dead fighter's legs (their combat component disabled) are not checked.
    thighL->setEnabled(false);
    // Zero serves as a marker: the feet are 0.5 apart, so any check would overwrite it. The 0.6 s
    // wait is longer than the half second between pushes.
    legs->distance = 0;
    eng->stepRealSeconds(0.6);
    EXPECT_EQ(legs->distance, 0.f);
}

TEST_F(BodyHelpers, TheTrackingPointRidesTheHeadDuringDeathAndReturnsAtRevival) {
    // With a health of 1, the single point of damage below is enough to kill.
    f = fighter("Player", "Player1", 1);
    SwapColorOnHit& head = part(f, "HeadPlayer", "HEAD", TYPE_ATTACK::PUNCH, {0, 1, 0});
    GameObject& follow = scene().createObject("FollowPoint", &f.root->transform());
    follow.transform().setLocalPosition({0, 1, 0}); // over the head, as the player's template has it
    follow.addComponent<AutoCheckOut>();
    activate(f);
    // The head starts at the same place as the tracking point, so it is moved away first.
    // Otherwise a point that never followed it would look right.
    head.transform().setPosition({3, 4, 0});

    f.health->changeHealth(1); // dies
    ASSERT_TRUE(f.health->deathed);
    // No frame has run since the damage, so the new parent must be set during changeHealth()
    // itself.
    EXPECT_EQ(follow.transform().parent(), &head.transform());
    EXPECT_EQ(follow.transform().localPosition(), (Vec3{0, 0, 0}));
    EXPECT_NEAR(follow.transform().position().x, 3.f, 1e-4f);

    f.health->RevivePlayer();
    // The return is checked after 0.6 real seconds rather than straight after the revival.
    eng->stepRealSeconds(0.6);
    EXPECT_EQ(follow.transform().parent(), &f.root->transform());
    EXPECT_EQ(follow.transform().localPosition(), (Vec3{0, 1, 0})) << "back where the template put it";
}

TEST_F(BodyHelpers, BodyScriptPushesTowardsTheTaggedObjectItTouches) {
    GameObject& go = scene().createObject("Crate");
    Rigidbody2D& rb = go.addComponent<Rigidbody2D>();
    go.addComponent<engine::BoxCollider2D>();
    BodyScript& push = go.addComponent<BodyScript>();
    push.nameTag = "platform";
    push.power = 50;
    GameObject& wall = thing("Wall", "platform", TYPE_ATTACK::KICK, {5, 0, 0});
    // Stands at the same place as the wall, so the tag is the only difference between the two.
    GameObject& other = thing("Other", "Untagged", TYPE_ATTACK::KICK, {5, 0, 0});
    eng->frame();
    struct Case {
        const char* what;
        GameObject* o;
        int points;
        float vx; // sign of the velocity after the push
    } cases[] = {
        {"tagged object, one point", &wall, 1, 1},
        {"no contact point", &wall, 0, 0},
        {"another tag", &other, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without gravity the last case's push would carry over, so each case starts from rest.
        rb.setVelocity({0, 0});
        // The collision is filled in by hand and passed straight to the handler; the crate never
        // really reaches the objects at x = 5.
        engine::Collision2D col;
        col.gameObject = c.o;
        col.contactCount = c.points;
        // Filled in even when the count is 0, so that case shows that contactCount decides. From
        // (1, 0) to the wall at (5, 0) the direction is +x.
        col.contacts[0].point = {1, 0};
        push.onCollisionEnter(col);
        eng->frame();
        const float v = rb.velocity().x;
        // Reduces the velocity to its sign: 0.5 gives 1 - 0 = 1, -0.5 gives 0 - 1 = -1, and
        // anything within 1e-4 of zero gives 0.
        EXPECT_EQ((v > 1e-4f) - (v < -1e-4f), static_cast<int>(c.vx));
        EXPECT_NEAR(rb.velocity().y, 0.f, 1e-4f) << "from the point towards the object's origin";
    }
}
