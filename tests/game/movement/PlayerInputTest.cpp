// Player steering from the virtual axes, the pass-through handle on the player's health, and
// the autoplay bot's chase.
#include "../fighter/CombatFixture.h"

#include "engine/input/Input.h"
#include "game/movement/AutoplayBot.h"
#include "game/movement/PlayerMovement.h"
#include "game/movement/PlayerNumberTwoMovement.h"

using engine::Input;
using engine::Vec2;

namespace {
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
    p1.movement = one.movement;
    Fighter two = fighter("Enemy", "Enemy1", 10);
    PlayerNumberTwoMovement& p2 = two.root->addComponent<PlayerNumberTwoMovement>();
    p2.movement = two.movement;
    activate(one);
    activate(two);
    EXPECT_EQ(PlayerMovement::Instance.get(), &p1);
    EXPECT_EQ(PlayerNumberTwoMovement::Instance.get(), &p2);
    EXPECT_EQ(p1.healthPlayer.get(), one.health);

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

    one.health->changeHealth(3);
    EXPECT_EQ(p1.perHealthLeft(), 70);
    p1.resetDameHealth();
    EXPECT_EQ(one.health->dame, 0);
}

TEST_F(PlayerInput, TheBotChasesTheNearestLivingEnemy) {
    Fighter me = fighter("Player", "Player1", 10, {0, 0, 0});
    PlayerMovement& p = me.root->addComponent<PlayerMovement>();
    p.movement = me.movement;
    AutoplayBot& bot = me.root->addComponent<AutoplayBot>();
    bot.wander = 0;
    Fighter near = fighter("Enemy", "Enemy1", 10, {0, 3, 0});
    Fighter far = fighter("Enemy", "Enemy2", 10, {-8, 0, 0});
    activate(me);
    activate(near);
    activate(far);
    eng->frame();
    EXPECT_NEAR(Input::instance().getAxis("Vertical"), 1.f, 1e-5f);
    EXPECT_NEAR(Input::instance().getAxis("Horizontal"), 0.f, 1e-5f);

    near.health->deathed = true;
    eng->stepFrames(2);
    EXPECT_NEAR(Input::instance().getAxis("Horizontal"), -1.f, 1e-5f) << "dead enemies are no targets";
    EXPECT_NEAR(me.movement->h, -1.f, 1e-5f);

    bot.setEnabled(false);
    EXPECT_FLOAT_EQ(Input::instance().getAxis("Horizontal"), 0.f) << "a switched-off bot lets go of the axes";
}

TEST(AutoplayBotSteer, TurnsTheLineToTheTargetByTheWanderAngle) {
    const Vec2 s = AutoplayBot::steerTowards({0, 0}, {2, 0}, 90);
    EXPECT_NEAR(s.x, 0.f, 1e-5f);
    EXPECT_NEAR(s.y, 1.f, 1e-5f);
    const Vec2 none = AutoplayBot::steerTowards({1, 1}, {1, 1}, 30);
    EXPECT_FLOAT_EQ(none.x, 0.f);
    EXPECT_FLOAT_EQ(none.y, 0.f);
}
