// Enemy steering: approach, back-off at the range, boxer-mode switching and the evasive manoeuvre.
#include "../fighter/CombatFixture.h"

#include "game/movement/EnemyMovement.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// One player at the origin and one enemy that has a MovementScript but no rigid body. A test calls
// build once, steps frames and reads the steering the AI wrote into move->h and move->v; the enemy
// changes place only when a test sets its position.
struct EnemySteering : CombatFixture {
    Fighter player;
    GameObject* enemy = nullptr;
    MovementScript* move = nullptr;
    EnemyMovement* ai = nullptr;

    void build(Vec3 enemyAt, float range, bool boxer = false) {
        // The match manager is in place before either fighter is activated, so the mode flag is
        // there when the enemy's start-up code looks for it.
        if (boxer) {
            GUIManager& gm = scene().createObject("Match").addComponent<GUIManager>();
            gm.modeBoxer = true;
            GUIManager::Instance = &gm;
        }
        player = fighter("Player", "Player1", 10, {0, 0, 0});
        // FollowPoint and CenterPoint stay at their parents' own positions, so measured distances
        // equal those between the roots: an enemy at (4, 0) measures 4.
        scene().createObject("FollowPoint", &player.root->transform());
        enemy = &scene().createObject("Enemy");
        // The enemy stays inactive while its components are added and wired, so movement and
        // rangeAttack are set before the AI runs. The player is activated first, which lets the
        // enemy find a live target when it wakes.
        enemy->setActive(false);
        enemy->setTag("Enemy");
        enemy->transform().setPosition(enemyAt);
        scene().createObject("CenterPoint", &enemy->transform());
        move = &enemy->addComponent<MovementScript>();
        ai = &enemy->addComponent<EnemyMovement>();
        ai->movement = move;
        ai->rangeAttack = range;
        player.root->setActive(true);
        enemy->setActive(true);
    }
};

} // namespace

TEST_F(EnemySteering, FirstInputPointsAwayThenItApproaches) {
    build({4, 0, 0}, 2);
    // The input of a frame is chosen from the range flag left over from before, and only then does
    // the new distance update it. The way to the player is (-1, 0): the initial true flag gives h
    // = 1, the distance 4 > 2 clears it, and the second frame gives -1.
    eng->frame();
    EXPECT_FLOAT_EQ(move->h, 1) << "inRanger starts true, so the first step backs off";
    EXPECT_FLOAT_EQ(move->v, 0);
    EXPECT_FALSE(ai->inRanger);
    EXPECT_FLOAT_EQ(ai->distance, 4);
    eng->frame();
    EXPECT_FLOAT_EQ(move->h, -1) << "out of range it steers to the player";
}

TEST_F(EnemySteering, BacksOffInsideTheRangeAndTheEdgeCountsAsInside) {
    build({3, 0, 0}, 3);
    // More than one frame is needed, because the first backs off whatever the distance is. Still
    // steering +1 after three shows that the comparison 3 <= 3 kept the flag set.
    eng->stepFrames(3);
    EXPECT_TRUE(ai->inRanger) << "a distance equal to the range is in range";
    EXPECT_FLOAT_EQ(move->h, 1);
}

TEST_F(EnemySteering, InBoxerModeItAsksForTheManoeuvreAndSuppressesSteering) {
    build({1, 0, 0}, 2, true);
    eng->frame();
    EXPECT_TRUE(ai->modeBoxer);
    EXPECT_TRUE(ai->switchDirec) << "its first frame in range asks for a switch";
    EXPECT_TRUE(move->inranger);
    EXPECT_EQ(ai->transPlayer.get(), &player.root->transform()) << "in boxer mode it follows the root itself";
}

// Covers the two flags apart and together. Backward negates both components, then mirrored negates
// the one of smaller magnitude: (0.6, 0.8) becomes (-0.6, -0.8) and then (0.6, -0.8). On a tie y
// is the one that flips.
TEST_F(EnemySteering, EvasiveInputNegatesTheSmallerComponent) {
    struct Case {
        Vec2 in;
        bool backward, mirrored;
        Vec2 out;
    } cases[] = {
        {{0.6f, 0.8f}, false, true, {-0.6f, 0.8f}},  {{0.8f, 0.6f}, false, true, {0.8f, -0.6f}},
        {{0.6f, 0.8f}, true, true, {0.6f, -0.8f}},   {{0.5f, 0.5f}, false, true, {0.5f, -0.5f}},
        {{0.6f, 0.8f}, true, false, {-0.6f, -0.8f}}, {{0.6f, 0.8f}, false, false, {0.6f, 0.8f}},
    };
    for (const Case& c : cases) {
        const Vec2 r = EnemyMovement::evasiveInput(c.in, c.backward, c.mirrored);
        EXPECT_FLOAT_EQ(r.x, c.out.x);
        EXPECT_FLOAT_EQ(r.y, c.out.y);
    }
}

// The manoeuvre measured from the request: straight back until 0.5 s, sideways until 1.5 s, then
// cooling until 5.5 s. blockSwitch stays set through all three, and further requests are refused
// for as long as it is.
TEST_F(EnemySteering, ManoeuvreTimelineAndIgnoredRequests) {
    build({6, 8, 0}, 2); // far away: the way to the player is (-0.6, -0.8)
    // This frame clears the initial range flag (distance 10 against range 2), so normal steering
    // points at the player before the request is made.
    eng->frame();
    const double t0 = engine::Time::realtimeSinceStartup;
    ai->switchDirection();
    EXPECT_TRUE(ai->switchDirec);
    EXPECT_TRUE(ai->moveBackward);
    EXPECT_TRUE(ai->blockSwitch);
    eng->frame();
    EXPECT_NEAR(move->h, 0.6f, 1e-5f) << "phase one steers straight away";
    EXPECT_NEAR(move->v, 0.8f, 1e-5f);

    // Steps whole frames, so it can overshoot t by up to one frame of 1/60 s. The checks therefore
    // sit 0.05 s on either side of each expected change.
    auto runTo = [&](double t) {
        while (engine::Time::realtimeSinceStartup < t0 + t)
            eng->frame();
    };
    runTo(0.45);
    EXPECT_TRUE(ai->moveBackward);
    runTo(0.55);
    // Phase two starts again from the heading to the player, not from the backward input: (-0.6,
    // -0.8) with its smaller component flipped is (0.6, -0.8).
    EXPECT_FALSE(ai->moveBackward);
    EXPECT_TRUE(ai->move90);
    EXPECT_NEAR(move->h, 0.6f, 1e-5f) << "phase two: the smaller component flips";
    EXPECT_NEAR(move->v, -0.8f, 1e-5f);

    // Made at about 0.55 s. The manoeuvre still ends at 1.5 s, so a refused request neither
    // restarts nor lengthens it.
    ai->switchDirection(); // ignored while the manoeuvre runs
    runTo(1.45);
    EXPECT_TRUE(ai->move90);
    runTo(1.55);
    EXPECT_FALSE(ai->switchDirec);
    EXPECT_FALSE(ai->move90);
    EXPECT_TRUE(ai->blockSwitch);
    EXPECT_NEAR(move->h, -0.6f, 1e-5f) << "back to normal steering";
    EXPECT_NEAR(move->v, -0.8f, 1e-5f);

    ai->switchDirection(); // ignored during the 4-second cooling
    EXPECT_FALSE(ai->switchDirec);
    runTo(5.45);
    EXPECT_TRUE(ai->blockSwitch);
    runTo(5.55);
    EXPECT_FALSE(ai->blockSwitch);
    ai->switchDirection();
    EXPECT_TRUE(ai->switchDirec);
}

TEST_F(EnemySteering, LightPushesAskForTheManoeuvre) {
    // At distance 10 with range 2 the range itself gives no cause for a switch, so the request can
    // only come from the push.
    build({0, 10, 0}, 2);
    eng->frame();
    move->add_force_FixAI({1, 0});
    EXPECT_TRUE(ai->switchDirec);
}

TEST_F(EnemySteering, ALightPushInsideItsCoolDownStillAsksForTheManoeuvre) {
    build({0, 10, 0}, 2);
    eng->frame();
    ai->blockSwitch = true; // the first request is refused by the AI itself
    move->add_force_FixAI({1, 0});
    EXPECT_TRUE(move->addForceFixAI);
    EXPECT_FALSE(ai->switchDirec);
    ai->blockSwitch = false;
    move->add_force_FixAI({1, 0}); // within the 0.5 s cool-down: no force, but the request counts
    EXPECT_TRUE(ai->switchDirec);
}

TEST_F(EnemySteering, WhileThePlayerIsDeadItKeepsItsLastInputButMeasures) {
    build({4, 0, 0}, 2);
    eng->stepFrames(2);
    EXPECT_FLOAT_EQ(move->h, -1);
    player.health->deathed = true;
    // At distance 1 a living target would make the enemy back off with h = 1. An input still at -1
    // therefore shows that steering is suspended, while the flag and the distance go on being
    // updated.
    enemy->transform().setPosition({1, 0, 0});
    eng->stepFrames(2);
    EXPECT_FLOAT_EQ(move->h, -1) << "no new input while the target is dead";
    EXPECT_TRUE(ai->inRanger);
    EXPECT_FLOAT_EQ(ai->distance, 1);
}

TEST_F(EnemySteering, BackingOffWithoutGettingFartherForAWhileStartsTheManoeuvre) {
    // No rigid bodies here, so backing off moves nothing: the enemy is as good as against a wall.
    build({2, 0, 0}, 3);
    // The distance stays at 2 inside the range of 3, so the pinned time runs from the start: 1.5 s
    // is short of the limit, 1.5 + 0.6 = 2.1 s is past it.
    ai->pinnedSeconds = 2;
    realSeconds(1.5);
    EXPECT_FALSE(ai->switchDirec) << "not yet: pinned for 1.5 of 2 seconds";
    realSeconds(0.6);
    EXPECT_TRUE(ai->switchDirec) << "pinned for 2 real seconds";

}

TEST_F(EnemySteering, BackingOffThatGainsGroundIsNoPin) {
    build({0.2f, 0, 0}, 3);
    ai->pinnedSeconds = 2;
    // 180 frames of 1/60 s are 3 seconds, longer than pinnedSeconds. The enemy gains 0.01 a frame
    // and ends at 0.2 + 1.79 = 1.99, still inside the range of 3, so it is backing off the whole
    // time.
    for (int i = 0; i < 180; ++i) {
        enemy->transform().setPosition({0.2f + 0.01f * static_cast<float>(i), 0, 0});
        eng->frame();
    }
    EXPECT_TRUE(ai->inRanger);
    EXPECT_FALSE(ai->switchDirec) << "3 seconds of backing off, gaining ground all the time";
}
