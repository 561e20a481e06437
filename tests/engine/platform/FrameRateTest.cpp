// The frame rate rule: 60 frames a second whatever the display, on a simulated clock.
#include "engine/platform/FrameRate.h"
#include "engine/core/Clock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

TEST(FrameRate, VsyncOnlyWhereTheDisplayRefreshesAtSixty) {
    const struct {
        int hz;
        bool vsync;
    } cases[] = {{60, true},   {59, true},   {61, true},  {75, false}, {120, false},
                 {144, false}, {240, false}, {30, false}, {0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(pacingFor(c.hz).vsync, c.vsync) << c.hz << " Hz";
}

/// A display refreshing at `hz`: presenting a frame takes until the next refresh when the
/// renderer waits for vsync, nothing otherwise; `work` is each frame's own cost.
struct SimulatedDisplay {
    double now = 0;
    double hz;
    bool vsync;
    double work;
    void frame() {
        now += work;
        if (vsync) now = std::ceil(now * hz - 1e-9) / hz;
    }
};

TEST(FrameRate, TheLimiterHoldsSixtyOnFasterDisplays) {
    for (double hz : {60.0, 120.0, 144.0, 240.0}) {
        SCOPED_TRACE(hz);
        SimulatedDisplay d{0, hz, pacingFor(static_cast<int>(hz)).vsync, 0.002};
        FrameLimiter limiter([&] { return d.now; }, [&](double s) { d.now += s; });
        for (int i = 0; i < 600; ++i) {
            d.frame();
            limiter.wait();
        }
        EXPECT_NEAR(600 / d.now, 60.0, 0.6) << "frames per second";
    }
}

TEST(FrameRate, ALateFrameIsNotMadeUpWithARushOfShortOnes) {
    double now = 0;
    FrameLimiter limiter([&] { return now; }, [&](double s) { now += s; });
    limiter.wait();
    now += 0.5; // a stall
    limiter.wait();
    const double after = now;
    limiter.wait();
    EXPECT_NEAR(now - after, kFrameSeconds, 1e-9) << "the next frame is a whole frame later";
}

TEST(FrameRate, HeadlessRunsAdvanceSixtyVirtualFramesASecond) {
    VirtualClock clock;
    for (int i = 0; i < 60; ++i)
        clock.beginFrame();
    EXPECT_NEAR(clock.now(), 1.0, 1e-9);
}

} // namespace
} // namespace engine
