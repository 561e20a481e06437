#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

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
