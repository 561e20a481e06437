/*
 * Feeds hand-made SDL events to the pump, with no window open, and checks what they do to the
 * input state, the game clock and the quit flag of Device. The clock is optional: one test passes
 * a real one to see it pause, the other passes null.
 */
#include "engine/platform/SdlEventPump.h"

#include "engine/core/Clock.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST(SdlEventPump, LosingFocusStopsTheGameClockAndLetsGoOfInput) {
    engine::SystemClock clock;
    engine::Input in;
    engine::SdlEventPump pump(nullptr, &clock);
    int focusLost = 0;
    pump.onFocusLost = [&] { ++focusLost; };

    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.scancode = SDL_SCANCODE_D;
    pump.handle(down, in);
    // A pointer is held along with the key, so the focus loss has both kinds of input to release.
    in.pointerDown(1, {10, 10});
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 1.f);

    pump.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), in);
    EXPECT_FALSE(pump.focused());
    EXPECT_TRUE(clock.paused());
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.f) << "a key held when focus went is released";
    EXPECT_TRUE(in.pointers().empty());
    EXPECT_EQ(focusLost, 1);
    pump.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), in); // repeated: nothing more happens
    EXPECT_EQ(focusLost, 1);
    const double stopped = clock.now();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_DOUBLE_EQ(clock.now(), stopped);

    pump.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), in);
    EXPECT_TRUE(pump.focused());
    EXPECT_FALSE(clock.paused());
    // The bound is shorter than the 30 ms sleep: had the pause been counted, the difference would
    // be at least 0.03.
    EXPECT_LT(clock.now() - stopped, 0.02) << "the time in the background is not counted";
}

TEST(SdlEventPump, ClosingTheWindowAsksToQuit) {
    engine::Input in;
    engine::SdlEventPump pump(nullptr, nullptr);
    // The quit flag is static, so it is cleared before the event, to prove the event sets it, and
    // again afterwards for later tests.
    engine::Device::clearQuit();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    pump.handle(quit, in);
    EXPECT_TRUE(engine::Device::quitRequested());
    engine::Device::clearQuit();
    // Without a clock, focus changes still release input.
    in.keyDown(engine::key::W);
    pump.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), in);
    EXPECT_FALSE(in.getKey(engine::key::W));
}

} // namespace
