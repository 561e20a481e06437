#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace engine;

namespace {
class StepCounter : public Component {
    ENGINE_COMPONENT(StepCounter)
public:
    int steps = 0;
    float seenDelta = 0;
    void fixedUpdate() override {
        ++steps;
        seenDelta = Time::deltaTime;
    }
};
} // namespace

// (frame length, time scale, fixed step, max delta) -> steps in one frame and game time advanced
TEST(TimeTable, FixedStepsPerFrame) {
    struct Case {
        double frame;
        float scale, fixed, maxDt;
        int steps;
        double time;
    };
    const Case cases[] = {
        {0.01, 1.f, 0.02f, 0.333f, 0, 0.01},  // no step yet
        {0.05, 1.f, 0.02f, 0.333f, 2, 0.05},  // catch-up
        {1.00, 1.f, 0.02f, 0.1f, 5, 0.1},     // capped frame
        {0.05, 0.f, 0.02f, 0.333f, 0, 0.0},   // frozen
        {0.02, 2.f, 0.02f, 0.333f, 2, 0.04},  // double speed
        {0.02, 0.5f, 0.01f, 0.333f, 1, 0.01}, // slow motion with a shorter step
    };
    for (const Case& c : cases) {
        Engine e(std::make_unique<VirtualClock>(c.frame));
        auto& s = e.activeScene().createObject("S").addComponent<StepCounter>();
        Time::timeScale = c.scale;
        Time::fixedDeltaTime = c.fixed;
        Time::maximumDeltaTime = c.maxDt;
        e.frame();
        EXPECT_EQ(s.steps, c.steps) << "frame " << c.frame << " scale " << c.scale;
        EXPECT_NEAR(Time::time, c.time, 1e-6) << "frame " << c.frame << " scale " << c.scale;
        if (c.steps) {
            EXPECT_FLOAT_EQ(s.seenDelta, c.fixed);
        }
        EXPECT_NEAR(Time::unscaledDeltaTime, c.frame, 1e-6);
    }
}

TEST(TimeTable, StepLengthIsReadAtEveryStepAndZeroStepsNever) {
    Engine e(std::make_unique<VirtualClock>(0.1));
    auto& s = e.activeScene().createObject("S").addComponent<StepCounter>();
    Time::fixedDeltaTime = 0.f; // a zero step length must not spin
    e.frame();
    EXPECT_EQ(s.steps, 0);
    Time::fixedDeltaTime = 0.05f;
    e.frame();
    EXPECT_GE(s.steps, 2);
    EXPECT_EQ(Time::frameCount, 2);
}

namespace {
// Counts the steps of each frame and checks that the step times keep going forward.
class StepClock : public Component {
    ENGINE_COMPONENT(StepClock)
public:
    int steps = 0;
    double lastStepTime = -1;
    bool backwards = false;
    void fixedUpdate() override {
        ++steps;
        if (Time::time <= lastStepTime) backwards = true;
        lastStepTime = Time::time;
    }
};
} // namespace

// Slow motion changes the time scale and the step length together between two frames. The
// game time left unstepped by the frames before (up to a whole 20 ms step) must not be spent
// as a burst of short steps in the first slow frame, nor the short remainder stretched into
// extra long steps when the speed comes back: every frame runs at most 2 steps, whatever part
// of a step was left over when the speed changed.
TEST(TimeTable, ChangingTheStepLengthCarriesTheRemainderOverWithoutABurst) {
    struct Speed {
        float scale, step;
    };
    struct Case {
        Speed from, to;
    };
    const Case cases[] = {
        {{1.f, 0.02f}, {0.2f, 0.004f}},   // hit slow motion starts
        {{0.2f, 0.004f}, {1.f, 0.02f}},   // and ends
        {{1.f, 0.02f}, {0.05f, 0.001f}},  // a deeper slow motion
        {{0.05f, 0.001f}, {1.f, 0.02f}},
    };
    for (const Case& c : cases)
        for (int lead = 1; lead <= 6; ++lead) { // frames before the change: every remainder
            Engine e(std::make_unique<VirtualClock>(1.0 / 60.0));
            auto& s = e.activeScene().createObject("S").addComponent<StepClock>();
            Time::timeScale = c.from.scale;
            Time::fixedDeltaTime = c.from.step;
            for (int i = 0; i < lead; ++i) e.frame();
            Time::timeScale = c.to.scale;
            Time::fixedDeltaTime = c.to.step;
            const double timeAtChange = Time::time;
            const int stepsAtChange = s.steps;
            int most = 0;
            for (int i = 0; i < 60; ++i) {
                const int before = s.steps;
                e.frame();
                most = std::max(most, s.steps - before);
                EXPECT_EQ(e.fixedStepsLastFrame(), s.steps - before);
            }
            const std::string what = "from step " + std::to_string(c.from.step) + " to " +
                                     std::to_string(c.to.step) + " after " + std::to_string(lead) + " frames";
            EXPECT_LE(most, 2) << what;
            EXPECT_FALSE(s.backwards) << what;
            // Over a second the steps keep up with game time, within a step either way.
            const double stepped = (s.steps - stepsAtChange) * static_cast<double>(c.to.step);
            EXPECT_NEAR(stepped, Time::time - timeAtChange, c.to.step + 1e-6) << what;
        }
}
