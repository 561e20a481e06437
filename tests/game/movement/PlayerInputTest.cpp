// Player steering from the virtual axes, the pass-through handle on the player's health, and
// the autoplay bot's choice of target and its steering, and the chaser's.
#include "../fighter/CombatFixture.h"

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/movement/AutoplayBot.h"
#include "game/movement/ChaseBot.h"
#include "game/movement/PlayerMovement.h"
#include "game/movement/PlayerNumberTwoMovement.h"

using engine::Input;
using engine::Vec2;

namespace {
// Axis overrides live in the Input singleton, which outlives the fixture, so a stick left held by
// one test would steer the fighters of the next. They are dropped before the base fixture takes
// the scene down.
struct PlayerInput : CombatFixture {
    void TearDown() override {
        Input::instance().reset();
        CombatFixture::TearDown();
    }
};
} // namespace

TEST_F(PlayerInput, EachPlayerReadsItsOwnAxesStraightThrough) {
    Fighter one = fighter("Player", "Player1", 10);
    PlayerMovement& p1 = one.root->addComponent<PlayerMovement>();
    // The movement is handed over by hand before activation. The health handle is not, yet once
    // the fighter is active healthPlayer must point at that fighter's own health.
    p1.movement = one.movement;
    Fighter two = fighter("Enemy", "Enemy1", 10);
    PlayerNumberTwoMovement& p2 = two.root->addComponent<PlayerNumberTwoMovement>();
    p2.movement = two.movement;
    activate(one);
    activate(two);
    EXPECT_EQ(PlayerMovement::Instance.get(), &p1);
    EXPECT_EQ(PlayerNumberTwoMovement::Instance.get(), &p2);
    EXPECT_EQ(p1.healthPlayer.get(), one.health);

    // One axis is pushed for each player, and in different directions, so the two zeros expected
    // below would show an axis that reached the wrong player or the wrong component.
    Input::instance().setAxisOverride("Horizontal", 0.25f);
    Input::instance().setAxisOverride("Vertical2", -0.5f);
    eng->frame();
    EXPECT_FLOAT_EQ(one.movement->h, 0.25f);
    EXPECT_FLOAT_EQ(one.movement->v, 0.f);
    EXPECT_FLOAT_EQ(two.movement->h, 0.f);
    EXPECT_FLOAT_EQ(two.movement->v, -0.5f);

    Input::instance().setAxisOverride("Horizontal", 0);
    eng->frame();
    EXPECT_FLOAT_EQ(one.movement->h, 0.f) << "a joystick at rest reaches the movement the same frame";

    // Taking 3 from a health of 10 leaves 7, which the handle reports as 70 percent. The reset
    // below is called on the movement but read back on the health component, because the movement
    // only passes it on.
    one.health->changeHealth(3);
    EXPECT_EQ(p1.perHealthLeft(), 70);
    p1.resetDameHealth();
    EXPECT_EQ(one.health->dame, 0);
}

TEST_F(PlayerInput, TheBotRunsAtTheNearestLivingEnemyAndLetsGoWhenDead) {
    Fighter me = fighter("Player", "Player1", 10, {0, 0, 0});
    PlayerMovement& p = me.root->addComponent<PlayerMovement>();
    p.movement = me.movement;
    AutoplayBot& bot = me.root->addComponent<AutoplayBot>();
    // All three enemies, at distances 5, 8 and 12, stand outside this distance, so the bot steers
    // at full tilt whichever it picks. They lie up, left and right of it, so the axes alone tell
    // which one was chosen.
    bot.holdDistance = 2;
    Fighter near = fighter("Enemy", "Enemy1", 10, {0, 5, 0});
    Fighter far = fighter("Enemy", "Enemy2", 10, {-8, 0, 0});
    Fighter farther = fighter("Enemy", "Enemy3", 10, {12, 0, 0});
    activate(me);
    activate(near);
    activate(far);
    activate(farther);
    eng->frame();
    EXPECT_NEAR(Input::instance().getAxis("Vertical"), 1.f, 1e-5f) << "all fresh: the nearest";
    EXPECT_NEAR(Input::instance().getAxis("Horizontal"), 0.f, 1e-5f);

    // Only the flag is set: the body stays 5 units away, still the closest, so a choice made by
    // distance alone would keep steering up. The next one, hurt by 3, is 8 units to the left
    // against 12 for the last.
    near.health->deathed = true;
    far.health->changeHealth(3);
    eng->stepFrames(2); // the player input reads the axes before or after the bot writes them
    EXPECT_NEAR(Input::instance().getAxis("Horizontal"), -1.f, 1e-5f) << "the nearer of the living";
    EXPECT_NEAR(me.movement->h, -1.f, 1e-5f);

    far.health->deathed = true;
    eng->frame();
    EXPECT_NEAR(Input::instance().getAxis("Horizontal"), 1.f, 1e-5f) << "dead enemies are no targets";

    // No frame runs between switching off and the check, so the axes have to be released by the
    // switch itself and not by a later update.
    bot.setEnabled(false);
    EXPECT_FLOAT_EQ(Input::instance().getAxis("Horizontal"), 0.f) << "a switched-off bot lets go of the axes";
}

TEST_F(PlayerInput, TheBotLetsGoOfTheStickWithinHoldDistanceAndShunsHazards) {
    Fighter me = fighter("Player", "Player1", 10, {0, 0, 0});
    AutoplayBot& bot = me.root->addComponent<AutoplayBot>();
    // The enemy stands 3 units away, inside the 4 to hold, so both axes rest. It stays there for
    // the second half, which leaves the spikes as the one reason to move.
    bot.holdDistance = 4;
    bot.hazardMargin = 1;
    Fighter enemy = fighter("Enemy", "Enemy1", 10, {3, 0, 0});
    activate(me);
    activate(enemy);
    eng->frame();
    EXPECT_FLOAT_EQ(Input::instance().getAxis("Horizontal"), 0.f);
    EXPECT_FLOAT_EQ(Input::instance().getAxis("Vertical"), 0.f);

    // Spikes whose edge is half a unit to the left: the bot is pushed off them to the right.
    engine::GameObject& spikes = thing("Spikes", "SPIKES", TYPE_ATTACK::SPIKES, {-1.5f, 0, 0});
    // A box 2 wide centred at x = -1.5 reaches from -2.5 to -0.5. Its edge is thus 0.5 from the
    // bot, inside the margin of 1, and the push comes out at full length, not scaled by how deep
    // the margin is entered.
    spikes.addComponent<engine::BoxCollider2D>().setSize({2, 2});
    eng->frame();
    EXPECT_NEAR(Input::instance().getAxis("Horizontal"), 1.f, 1e-5f);
    EXPECT_NEAR(Input::instance().getAxis("Vertical"), 0.f, 1e-5f);
}

TEST_F(PlayerInput, TheChaserHoldsTheStickFullyTowardTheNearestLivingHead) {
    Fighter me = fighter("Player", "Player1", 10, {0, 0, 0});
    PlayerMovement& p = me.root->addComponent<PlayerMovement>();
    p.movement = me.movement;
    ChaseBot& chase = me.root->addComponent<ChaseBot>();
    // Near by its body, far by its head; and the other way round. The head is what counts.
    Fighter tall = fighter("Enemy", "Enemy1", 10, {2, 0, 0});
    // The head sits at (2, 10), about 10.2 away, though the body is 2 away. The other enemy has
    // its body about 7.6 away and its head at (-7, 1), about 7.1 away, so going by bodies would
    // pick the wrong one.
    scene().createObject("HeadPlayer", &tall.root->transform()).transform().setLocalPosition({0, 10, 0});
    Fighter low = fighter("Enemy", "Enemy2", 10, {-7, -3, 0});
    scene().createObject("HeadPlayer", &low.root->transform()).transform().setLocalPosition({0, 4, 0});
    activate(me);
    activate(tall);
    activate(low);
    eng->stepFrames(2); // the player input reads the axes before or after the chaser writes them
    const Vec2 toLow = Vec2{-7, 1}.normalized();
    EXPECT_NEAR(Input::instance().getAxis("Horizontal"), toLow.x, 1e-4f);
    EXPECT_NEAR(Input::instance().getAxis("Vertical"), toLow.y, 1e-4f);
    EXPECT_NEAR(me.movement->h, toLow.x, 1e-4f);

    // However hurt or close the target, the stick stays at full tilt: no holding back.
    low.root->transform().setPosition({-1, -4, 0}); // its head a unit to the left
    low.health->changeHealth(8);
    eng->stepFrames(2);
    EXPECT_NEAR(Input::instance().getAxis("Horizontal"), -1.f, 1e-4f);
    EXPECT_NEAR(Input::instance().getAxis("Vertical"), 0.f, 1e-4f);

    low.health->deathed = true;
    eng->frame();
    const Vec2 toTall = Vec2{2, 10}.normalized();
    EXPECT_NEAR(Input::instance().getAxis("Horizontal"), toTall.x, 1e-4f) << "dead enemies are no targets";
    EXPECT_NEAR(Input::instance().getAxis("Vertical"), toTall.y, 1e-4f);

    tall.health->deathed = true;
    eng->frame();
    EXPECT_FLOAT_EQ(Input::instance().getAxis("Horizontal"), 0.f) << "nobody left: the stick at rest";
    EXPECT_FLOAT_EQ(Input::instance().getAxis("Vertical"), 0.f);

    // With nobody alive the stick is already at rest, and switching off would prove nothing. One
    // enemy is brought back and a frame run so that there is a held axis to let go of.
    tall.health->deathed = false;
    eng->frame();
    chase.setEnabled(false);
    EXPECT_FLOAT_EQ(Input::instance().getAxis("Horizontal"), 0.f)
        << "a switched-off chaser lets go of the axes";
}

TEST(AutoplayBotSteer, RunsStraightAtAFarTargetAndHoldsANearOne) {
    AutoplayBot bot;
    bot.holdDistance = 6;
    // The third case is (-6, 8), of length 10, hence (-0.6, 0.8). An enemy at exactly the hold
    // distance of 6 already counts as near, and two fighters on the same spot must give zero, not
    // the result of dividing by a zero length.
    struct Case {
        Vec2 me, enemy, want;
    } cases[] = {
        {{0, 0}, {10, 0}, {1, 0}}, {{0, 0}, {0, -8}, {0, -1}}, {{1, 1}, {-5, 9}, {-0.6f, 0.8f}},
        {{0, 0}, {6, 0}, {0, 0}},  {{0, 0}, {1, 1}, {0, 0}},   {{2, 2}, {2, 2}, {0, 0}},
    };
    for (const Case& c : cases) {
        const Vec2 s = bot.engage(c.me, c.enemy);
        EXPECT_NEAR(s.x, c.want.x, 1e-5f) << c.enemy.x << "," << c.enemy.y;
        EXPECT_NEAR(s.y, c.want.y, 1e-5f) << c.enemy.x << "," << c.enemy.y;
    }
}
