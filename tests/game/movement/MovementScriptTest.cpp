#include "game/movement/MovementScript.h"
#include "engine/assets/Documents.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/match/GUIManager.h"
#include "game/state/BadLogic.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <memory>

using namespace engine;

namespace {

// A two-body fighter in a world without gravity: the root carries the main body, one child a
// second body. One physics step per frame, so a rotation asked for in one frame lands in the next.
struct Movement : ::testing::Test {
    std::unique_ptr<Engine> eng;
    // Both point at the bodies of the fighter made last and are owned by its objects. A test that
    // makes several fighters has to keep its own reference if it still needs an earlier one.
    Rigidbody2D* main = nullptr;
    Rigidbody2D* limb = nullptr;

    void SetUp() override {
        BadLogic::resetForTests();
        Physics2D::resetSettings();
        Physics2D::setGravity({0, 0});
        eng = std::make_unique<Engine>();
        // Set again for every test, because one of them changes the step to 0.02 s. One step per
        // frame is what makes the per-frame numbers below exact.
        Time::fixedDeltaTime = 1.f / 60.f;
        GUIManager::Instance = nullptr;
    }
    void TearDown() override {
        // The engine owns the scene, and Instance may point at a component in it, so the pointer
        // is cleared straight after the engine is gone.
        eng.reset();
        GUIManager::Instance = nullptr;
        Physics2D::resetSettings();
        BadLogic::resetForTests();
    }

    // Builds the root and its arm, fills in the script's fields and runs one frame, so the script
    // has started when the caller gets it. That frame may already have moved the ramp, which is
    // why tests that measure it set speedTemp to 0 first.
    MovementScript& makeFighter(Vec2 at = {0, -5}, float moveSpeed = 5) {
        GameObject& root = eng->activeScene().createObject("Fighter");
        root.transform().setPosition({at, 0});
        main = &root.addComponent<Rigidbody2D>();
        GameObject& arm = eng->activeScene().createObject("Arm", &root.transform());
        arm.transform().setLocalPosition({1, 0, 0});
        limb = &arm.addComponent<Rigidbody2D>();
        MovementScript& m = root.addComponent<MovementScript>();
        m.rigi2d = main;
        m.moveSpeed = moveSpeed;
        m.power = 100;
        m.timeLockControl = 0.5f;
        eng->frame(); // start
        return m;
    }

    /// Runs frames until the clock has reached `t` real seconds after `t0`.
    void runUntil(double t0, double t) {
        // The small tolerance keeps rounding in the summed frame times from costing one frame too
        // many.
        while (Time::realtimeSinceStartup < t0 + t - 1e-9)
            eng->frame();
    }
};

// The input's angle in degrees is also the spin in degrees per second. Straight left is 180
// degrees, so 180 / 60 = 3 a frame; straight down is -90, so -1.5. Neutral input counts as angle 0
// and does not spin.
TEST_F(Movement, SpinFollowsTheInputAngle) {
    struct Case {
        float h, v, degreesPerFrame;
    } cases[] = {{-1, 0, 3.f}, {1, 0, 0.f}, {0, 0, 0.f}, {0, 1, 1.5f}, {0, -1, -1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "input (" << c.h << ", " << c.v << ")");
        MovementScript& m = makeFighter();
        m.setHV(c.h, c.v);
        // A few frames pass before measuring, because a rotation lands one frame after it was
        // asked for.
        eng->stepFrames(3);
        const float before = main->rotation();
        eng->stepFrames(10);
        EXPECT_NEAR(main->rotation() - before, 10 * c.degreesPerFrame, 0.3f);
        EXPECT_NEAR(m.angleTemp, std::atan2(c.v, c.h) * 57.29578f, 1e-4f);
        eng->destroy(m.gameObject());
        eng->frame();
    }
}

TEST_F(Movement, SpinRateHoldsWhenFramesAndPhysicsStepsDoNotLineUp) {
    Time::fixedDeltaTime = 0.02f; // 50 steps a second against 60 frames
    MovementScript& m = makeFighter();
    m.setHV(-1, 0);
    eng->stepFrames(6);
    const float before = main->rotation();
    eng->stepFrames(60);
    // One second at 180 degrees a second. A single step of 0.02 s turns 3.6 degrees, so the
    // tolerance of 4 allows for one step falling on either side of the measured span.
    EXPECT_NEAR(main->rotation() - before, 180.f, 4.f) << "straight left spins at 180 degrees a second";
}

TEST_F(Movement, RampGrowsByTheGameSpeedAndMayPassTheCapByLessThanAStep) {
    MovementScript& m = makeFighter({0, -5}, 0.35f);
    EXPECT_FLOAT_EQ(m.speedVelocity, 0.1f) << "no stored game speed means 0.1";
    m.speedTemp = 0;
    std::vector<float> seen;
    for (int i = 0; i < 6; ++i) {
        eng->frame();
        seen.push_back(m.speedTemp);
    }
    EXPECT_NEAR(seen[0], 0.1f, 1e-5f);
    EXPECT_NEAR(seen[2], 0.3f, 1e-5f);
    EXPECT_NEAR(seen[3], 0.4f, 1e-5f);
    EXPECT_NEAR(seen[5], 0.4f, 1e-5f);

    BadLogic::speedVelocity = 1.5f;
    MovementScript& fast = makeFighter();
    EXPECT_FLOAT_EQ(fast.speedVelocity, 1.5f);

    // A damaged game-speed setting must neither stall nor reverse the ramp, nor feed NaN to the
    // bodies: anything but a finite positive step counts as no setting.
    for (float bad : {std::nanf(""), -1.f, std::numeric_limits<float>::infinity()}) {
        BadLogic::speedVelocity = bad;
        MovementScript& odd = makeFighter();
        EXPECT_FLOAT_EQ(odd.speedVelocity, 0.1f) << bad;
        odd.setHV(1, 0);
        eng->stepFrames(3);
        EXPECT_GT(main->velocity().x, 0.f) << bad << ": steering right moves right";
    }
    // A stored speed far past any the options offer is cut to the limit when the fighter starts,
    // so the bodies never leave the world.
    for (float huge : {1e30f, std::numeric_limits<float>::max()}) {
        BadLogic::speedVelocity = huge;
        MovementScript& wild = makeFighter();
        EXPECT_FLOAT_EQ(wild.speedVelocity, MovementScript::kMaxGameSpeed) << huge;
        wild.setHV(1, 0);
        eng->stepFrames(3);
        EXPECT_TRUE(std::isfinite(main->velocity().x)) << huge;
        EXPECT_GT(main->velocity().x, 0.f) << huge << ": steering right moves right";
    }
}

TEST_F(Movement, NeutralInputRampsButChangesNothing) {
    MovementScript& m = makeFighter();
    m.speedTemp = 0;
    // The world has no gravity, so a velocity that stays at (1, 2) means steering added nothing,
    // although the ramp went through five steps of 0.1.
    main->setVelocity({1, 2});
    eng->stepFrames(5);
    EXPECT_NEAR(m.speedTemp, 0.5f, 1e-5f);
    EXPECT_NEAR(main->velocity().x, 1, 1e-4f);
    EXPECT_NEAR(main->velocity().y, 2, 1e-4f);
}

TEST_F(Movement, AnAxisAboveTheCapIsNotSteeredTheOtherStillIs) {
    MovementScript& m = makeFighter({0, -5}, 5);
    m.setHV(1, 1);
    m.speedTemp = 0;
    // x is already above the cap of 5 and is left alone, neither pushed nor slowed. y gains the
    // current ramp value each frame: 0.1 in the first, then 0.2 more, which makes 0.3.
    main->setVelocity({10, 0});
    eng->frame();
    EXPECT_NEAR(main->velocity().x, 10, 1e-3f);
    EXPECT_NEAR(main->velocity().y, 0.1f, 1e-3f);
    eng->frame();
    EXPECT_NEAR(main->velocity().x, 10, 1e-3f);
    EXPECT_NEAR(main->velocity().y, 0.3f, 1e-3f);
}

TEST_F(Movement, GravitySideFlipsAcrossTheLineWithTheMainBodyAtTwiceTheScale) {
    MovementScript& m = makeFighter({0, -0.1f});
    m.gravity = 1.5f;
    // Called by hand because gravity was changed after the start frame. The later crossings of y =
    // 0 are picked up by an ordinary frame.
    m.checkGravity();
    EXPECT_FALSE(m.isUp);
    EXPECT_FLOAT_EQ(limb->gravityScale(), 1.5f);
    EXPECT_FLOAT_EQ(main->gravityScale(), 3.f);

    // World gravity is zero, so the scales change without moving the bodies and the main body
    // stays on the side it was put on.
    main->setPosition({0, 0.1f});
    eng->frame();
    EXPECT_TRUE(m.isUp);
    EXPECT_FLOAT_EQ(limb->gravityScale(), -1.5f);
    EXPECT_FLOAT_EQ(main->gravityScale(), -3.f);

    main->setPosition({0, -0.1f});
    eng->frame();
    EXPECT_FALSE(m.isUp);
    EXPECT_FLOAT_EQ(limb->gravityScale(), 1.5f);
    EXPECT_FLOAT_EQ(main->gravityScale(), 3.f);
}

TEST_F(Movement, PushesDuringTheLockExtendItUntilAQuietLockLengthPasses) {
    MovementScript& m = makeFighter();
    m.setHV(1, 0);
    const double t0 = Time::realtimeSinceStartup;
    m.add_force({1, 0});
    EXPECT_TRUE(m.isAdded);
    EXPECT_EQ(m.countAdd, 1);

    runUntil(t0, 0.3);
    m.add_force({1, 0});
    EXPECT_EQ(m.countAdd, 2) << "the 0.2 s cool-down is over, so this push counts";
    runUntil(t0, 0.55);
    EXPECT_TRUE(m.isAdded);
    runUntil(t0, 0.6);
    m.add_force({1, 0});
    EXPECT_EQ(m.countAdd, 3);
    runUntil(t0, 1.05);
    EXPECT_TRUE(m.isAdded);
    runUntil(t0, 1.45);
    EXPECT_TRUE(m.isAdded);
    const float rampWhileLocked = m.speedTemp;
    runUntil(t0, 1.55);
    EXPECT_FALSE(m.isAdded);
    EXPECT_EQ(m.countAdd, 0);
    EXPECT_EQ(m.countAddLate, 0);
    EXPECT_EQ(rampWhileLocked, 0.f) << "a push restarts the ramp and the lock pauses it";
}

TEST_F(Movement, NormalPushIsTheFullStrengthAlongTheNormalisedDirection) {
    MovementScript& m = makeFighter();
    m.add_force({0, -3});
    eng->frame();
    EXPECT_NEAR(main->velocity().x, 0, 1e-4f);
    // Power 100 times the factor 6, acting for 1/60 s on mass 1, gives 10. The direction's length
    // of 3 has no part in it; without normalising the result would be 30.
    EXPECT_NEAR(main->velocity().y, -100.f * 6 / 60, 1e-3f);
}

TEST_F(Movement, TheSteeringLockCountsGameSeconds) {
    // At half speed the lock of 0.5 game seconds lasts a whole real second.
    MovementScript& m = makeFighter();
    Time::timeScale = 0.5f;
    const double t0 = Time::realtimeSinceStartup;
    m.add_force({1, 0});
    // A lock counting real time would have opened at 0.5 s, so being locked at 0.8 s tells the two
    // clocks apart.
    runUntil(t0, 0.8);
    EXPECT_TRUE(m.isAdded) << "0.8 real seconds are only 0.4 game seconds";
    runUntil(t0, 1.1);
    EXPECT_FALSE(m.isAdded);
    // The time scale is static and would slow down later tests. EXPECT checks carry on after a
    // failure, so this line is still reached.
    Time::timeScale = 1.f;
}

TEST_F(Movement, APushWithinTheCoolDownGivesNoImpulseAndIsNotCounted) {
    MovementScript& m = makeFighter();
    const double t0 = Time::realtimeSinceStartup;
    m.add_force({0, 1});
    eng->frame();
    const Vec2 afterFirst = main->velocity();
    EXPECT_GT(afterFirst.y, 0.f);
    runUntil(t0, 0.1);
    // 0.1 s is inside the 0.2 s cool-down. A push that got through would add another 10 to the
    // velocity and raise the counter to 2.
    m.add_force({0, 1});
    eng->frame();
    EXPECT_EQ(m.countAdd, 1);
    EXPECT_NEAR(main->velocity().y, afterFirst.y, 1e-4f);
}

TEST_F(Movement, APushReversesOrDampsTheVelocityPerAxis) {
    MovementScript& m = makeFighter();
    main->setVelocity({4, 3});
    m.add_force({-1, 0});
    // (4 × -1, 3 × 0) before the push force acts in the next step.
    EXPECT_NEAR(main->velocity().x, -4, 1e-4f);
    EXPECT_NEAR(main->velocity().y, 0, 1e-4f);
}

TEST_F(Movement, AZeroPushStopsTheBodyAndStillLocks) {
    MovementScript& m = makeFighter();
    main->setVelocity({4, 3});
    // A zero vector has no direction to normalise. The velocity must come out as plain zero, and
    // the lock, cool-down and counter behave as for a real push.
    m.add_force({0, 0});
    eng->frame();
    EXPECT_NEAR(main->velocity().x, 0, 1e-4f);
    EXPECT_NEAR(main->velocity().y, 0, 1e-4f);
    EXPECT_TRUE(m.isAdded);
    EXPECT_TRUE(m.delayAddForce);
    EXPECT_EQ(m.countAdd, 1);
}

TEST_F(Movement, LightPushHalfStrengthNoLockAndACoolDown) {
    MovementScript& m = makeFighter();
    m.add_force_FixAI({1, 0});
    EXPECT_FALSE(m.isAdded);
    EXPECT_EQ(m.countAdd, 0);
    EXPECT_TRUE(m.addForceFixAI);
    eng->frame();
    const float vx = main->velocity().x;
    // Force power ÷ 2 × rangerMoveScript for one step of 1/60 s on a body of mass 1.
    EXPECT_NEAR(vx, 100.f / 2 * 6 / 60, 1e-3f) << "half the normal push";
    // If this push were not held back, the velocity would go from 5 to 10.
    m.add_force_FixAI({1, 0});
    eng->frame();
    EXPECT_NEAR(main->velocity().x, vx, 1e-4f) << "no force during the 0.5 s cool-down";
    eng->stepRealSeconds(0.55);
    EXPECT_FALSE(m.addForceFixAI);
}

TEST_F(Movement, BoxerModeAddsToThePowerOnceAtStart) {
    GameObject& match = eng->activeScene().createObject("Match");
    GUIManager& gui = match.addComponent<GUIManager>();
    gui.modeBoxer = true;
    // Set before makeFighter, because the bonus is applied at start: 100 + 200 = 300. The five
    // frames afterwards show that it is not added again.
    GUIManager::Instance = &gui;
    MovementScript& m = makeFighter();
    EXPECT_FLOAT_EQ(m.power, 300.f);
    eng->stepFrames(5);
    EXPECT_FLOAT_EQ(m.power, 300.f);
}

TEST_F(Movement, ReviveClearsTheLockAndCounters) {
    MovementScript& m = makeFighter();
    // Sets the lock, the cool-down and the counter, so that the checks after the revive see each
    // of them go back. speedRo returns to 1, not to 0.
    m.add_force({1, 0});
    m.speedRo = 3;
    m.revivePlayer();
    EXPECT_FALSE(m.isAdded);
    EXPECT_FALSE(m.delayAddForce);
    EXPECT_EQ(m.countAdd, 0);
    EXPECT_EQ(m.speedTemp, 0.f);
    EXPECT_EQ(m.speedRo, 1.f);
}

} // namespace

// The fighters' own physical numbers have ranges like the bodies' fields: a gravity scale of 3e38
// would turn every body NaN, so content past them is refused where it loads.
TEST(MovementRanges, PhysicalFieldsOfTheFightersAreRefusedOutOfRange) {
    struct Case {
        const char* type;
        const char* field;
        double value;
        std::string expected; ///< the problem; empty: accepted
    };
    const Case cases[] = {
        {"MovementScript", "gravity", 9, ""},
        {"MovementScript", "gravity", 3e38, "expected a number from -100 to 100, got 3e+38"},
        {"MovementScript", "gravity", -101, "expected a number from -100 to 100, got -101"},
        {"MovementScript", "moveSpeed", 34, ""},
        {"MovementScript", "moveSpeed", 1e7, "expected a number from 0 to 1000, got 1e+07"},
        {"MovementScript", "power", 1e9, "expected a number from 0 to 100000, got 1e+09"},
        {"BodyScript", "power", 430, ""},
        {"BodyScript", "power", -5, "expected a number from 0 to 100000, got -5"},
    };
    engine::Engine eng;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.field);
        nlohmann::ordered_json fields = nlohmann::ordered_json::object();
        fields[c.field] = c.value;
        nlohmann::ordered_json doc = {{"objects", {{{"name", "F"}, {"active", false}, {"components", {{c.type, fields}}}}}}};
        engine::ContentProblems problems;
        engine::Scene scene("t", -1);
        const bool ok = engine::buildSceneDocument(doc, "t.json", scene, problems);
        if (c.expected.empty()) {
            EXPECT_TRUE(ok) << problems.lines()[0];
        } else {
            EXPECT_FALSE(ok);
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems.lines()[0],
                      "t.json: /objects/0/components/" + std::string(c.type) + "/" + c.field + ": " + c.expected);
        }
    }
}

// Pushes that never stop (a fighter pressed into a heap in a corner, touching others every step)
// keep renewing the lock only up to maxLockSeconds: then the fighter steers again, pushes lock
// nothing for lockFreeSeconds, and after those a push locks as before. 0 keeps the old endless lock.
TEST_F(Movement, PushesThatNeverStopLockTheSteeringForAtMostMaxLockSeconds) {
    struct Case {
        float maxLock;
        bool freed; ///< steering came back within the run
    };
    for (const Case c : {Case{3.f, true}, Case{0.f, false}}) {
        SCOPED_TRACE("maxLockSeconds " + std::to_string(c.maxLock));
        MovementScript& m = makeFighter({c.maxLock * 10, -5});
        m.maxLockSeconds = c.maxLock;
        m.lockFreeSeconds = 1.f;
        m.setHV(1, 0);
        double freedAt = -1, lockedAgainAt = -1;
        const double t0 = Time::time;
        while (Time::time - t0 < 6) {
            m.add_force({-1, 0}); // pushed every frame, as in a heap
            if (!m.isAdded && freedAt < 0) freedAt = Time::time - t0;
            if (m.isAdded && freedAt >= 0 && lockedAgainAt < 0) lockedAgainAt = Time::time - t0;
            eng->frame();
        }
        if (!c.freed) {
            EXPECT_LT(freedAt, 0) << "never free while pushes keep coming";
        } else {
            // The lock is checked every timeLockControl (0.5 s): it ends at the first check past 3 s.
            EXPECT_GE(freedAt, 3.0);
            EXPECT_LT(freedAt, 3.6);
            EXPECT_NEAR(lockedAgainAt - freedAt, 1.0, 0.05) << "pushes lock again after lockFreeSeconds";
        }
        eng->destroy(m.gameObject());
        eng->frame();
    }
}
