/*
 * Opens SDL windows and checks that the window, the shared Screen sizes and the render backend
 * agree through opening, resizing and switching to full screen. Events are built by hand and
 * passed straight to handleEvent(), or polled from SDL by pump(), and the sizes are then read back
 * from each side. Screen is static and outlives a test, so both fixtures put it back in
 * TearDown(). Each fixture also sets its video driver hint before a Window is made.
 */
#include "engine/render/Window.h"

#include "engine/render/Screen.h"
#include "engine/render/SdlRenderBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace engine {
namespace {

/// Runs on SDL's dummy video driver, so no display is needed.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy"); }
    void TearDown() override {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        Screen::width = 1280;
        Screen::height = 720;
        Screen::pixelRatio = 1;
    }
};

TEST_F(WindowTest, OpensLandscapeAtTheDefaultSizeAndSetsTheScreen) {
    // A wrong size is set first, so the checks below pass only if opening the window writes
    // Screen.
    Screen::width = Screen::height = 1;
    Window w;
    EXPECT_EQ(w.width(), 1280);
    EXPECT_EQ(w.height(), 720);
    EXPECT_EQ(Screen::width, 1280);
    EXPECT_EQ(Screen::height, 720);
    EXPECT_FALSE(w.isFullscreen());
    EXPECT_TRUE(SDL_GetWindowFlags(w.sdlWindow()) & SDL_WINDOW_RESIZABLE);
}

TEST_F(WindowTest, F11TogglesFullscreenAndIsConsumed) {
    Window w;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_F11;
    EXPECT_TRUE(w.handleEvent(e));
    EXPECT_TRUE(w.isFullscreen());
    e.key.repeat = 1; // a held key does not flip it back and forth
    EXPECT_TRUE(w.handleEvent(e));
    EXPECT_TRUE(w.isFullscreen());
    e.key.repeat = 0;
    EXPECT_TRUE(w.handleEvent(e));
    EXPECT_FALSE(w.isFullscreen());
    e.key.keysym.scancode = SDL_SCANCODE_A;
    EXPECT_FALSE(w.handleEvent(e));
}

TEST_F(WindowTest, ResizeUpdatesTheScreenAndTheRenderer) {
    Window w;
    SdlRenderBackend backend(w, false);
    SDL_SetWindowSize(w.sdlWindow(), 800, 600);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.windowID = SDL_GetWindowID(w.sdlWindow());
    // A resize is acted on but not consumed: false comes back although Screen has changed, where
    // F11 above returns true.
    EXPECT_FALSE(w.handleEvent(e));
    EXPECT_EQ(Screen::width, 800);
    EXPECT_EQ(Screen::height, 600);
    backend.clear(Color::black());
    EXPECT_EQ(backend.width(), 800);
    EXPECT_EQ(backend.height(), 600);
}

TEST_F(WindowTest, NoDisplayGivesAClearError) {
    // Replaces the dummy driver chosen in SetUp(); TearDown() resets the hint, so the bad name
    // does not reach the next test.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "no-such-driver");
    std::string reason;
    EXPECT_FALSE(Window::videoAvailable(&reason));
    EXPECT_FALSE(reason.empty());
    try {
        Window w;
        FAIL() << "a window opened without a video driver";
    } catch (const WindowError& err) {
        EXPECT_NE(std::string(err.what()).find("Cannot open the game window"), std::string::npos)
            << err.what();
    }
}

/// On a real X display with no window manager: ctest runs these under xvfb-run (the test
/// window_fullscreen_xvfb, which sets RAGFIGHT_XVFB); elsewhere they are skipped, so that they
/// never take over a desktop's screen.
class WindowOnXTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here keeps the test body from running, so no window opens; TearDown() still runs.
        if (!std::getenv("RAGFIGHT_XVFB"))
            GTEST_SKIP() << "runs under xvfb-run (ctest -R window_fullscreen_xvfb)";
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    void TearDown() override {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        Screen::width = 1280;
        Screen::height = 720;
        Screen::pixelRatio = 1;
    }
    /// Hands the platform's events to the window for a while (the X server answers in its time).
    static void pump(Window& w, int ms = 400) {
        const Uint32 end = SDL_GetTicks() + static_cast<Uint32>(ms);
        while (SDL_GetTicks() < end) {
            SDL_Event e;
            // Drains the queue each round, then sleeps 10 ms, so 400 ms gives at most about 40
            // rounds. The wait runs its full time even when no event comes.
            while (SDL_PollEvent(&e))
                w.handleEvent(e);
            SDL_Delay(10);
        }
    }
    static void pressF11(Window& w) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = SDL_SCANCODE_F11;
        // The key goes to the window directly, not through SDL's queue; the pump that follows
        // delivers the size events the switch brings from X.
        w.handleEvent(e);
        pump(w);
    }
    /// The picture is whole: the window, the screen the camera and UI lay out for, and what is
    /// drawn all have the expected size, and a clear reaches every corner of it.
    static void expectWholePicture(Window& w, SdlRenderBackend& backend, int width, int height) {
        EXPECT_EQ(w.width(), width);
        EXPECT_EQ(w.height(), height);
        EXPECT_EQ(Screen::width, width);
        EXPECT_EQ(Screen::height, height);
        backend.clear(Color{1, 0, 0, 1});
        backend.present();
        // SDL does not promise what the back buffer holds after a present, so the colour is drawn
        // again before the pixels are read.
        backend.clear(Color{1, 0, 0, 1});
        EXPECT_EQ(backend.width(), width);
        EXPECT_EQ(backend.height(), height);
        std::vector<uint8_t> rgba;
        int pw = 0, ph = 0;
        ASSERT_TRUE(backend.readPixels(rgba, pw, ph));
        EXPECT_EQ(pw, width);
        EXPECT_EQ(ph, height);
        const int corners[4][2] = {{0, 0}, {pw - 1, 0}, {0, ph - 1}, {pw - 1, ph - 1}};
        for (const auto& c : corners) {
            // Four bytes a pixel, row by row: the last corner of 1280 x 720 is pixel 719 * 1280 +
            // 1279 = 921599, at byte 3686396.
            const uint8_t* p =
                &rgba[(static_cast<size_t>(c[1]) * static_cast<size_t>(pw) + static_cast<size_t>(c[0])) * 4];
            EXPECT_EQ(p[0], 255) << "corner " << c[0] << "," << c[1] << " not drawn";
            EXPECT_EQ(p[1], 0) << "corner " << c[0] << "," << c[1];
        }
    }
};

TEST_F(WindowOnXTest, F11CoversTheDisplayAndComesBackWithoutAWindowManager) {
    Window w;
    SdlRenderBackend backend(w, false);
    pump(w);
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    // On a display no wider than 1280 the full-screen width could not be told from the window's.
    ASSERT_GT(display.w, 1280) << "xvfb-run needs a screen larger than the window";
    expectWholePicture(w, backend, 1280, 720);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        pressF11(w);
        EXPECT_TRUE(w.isFullscreen());
        expectWholePicture(w, backend, display.w, display.h);
        pressF11(w);
        EXPECT_FALSE(w.isFullscreen());
        expectWholePicture(w, backend, 1280, 720);
    }
}

TEST_F(WindowOnXTest, OpensFullscreenWithoutAWindowManager) {
    WindowOptions o;
    o.fullscreen = true;
    Window w(o);
    SdlRenderBackend backend(w, false);
    pump(w);
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    EXPECT_TRUE(w.isFullscreen());
    expectWholePicture(w, backend, display.w, display.h);
    // This window has not yet been shown at its normal size, so F11 must find 1280 x 720 without
    // an earlier one to return to.
    pressF11(w);
    expectWholePicture(w, backend, 1280, 720);
}

} // namespace
} // namespace engine
