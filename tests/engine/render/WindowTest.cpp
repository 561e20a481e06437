/*
 * Checks the game window against SDL's dummy driver: its opening size, the F11 toggle, resizing
 * and the failure to open. Events are built by hand and passed straight to handleEvent, whose
 * result tells whether the window consumed them. The static Screen values are shared by the tests,
 * so the fixture sets the driver hint before each one and puts Screen back after it.
 */
#include "engine/render/Window.h"

#include "engine/render/Screen.h"
#include "engine/render/SdlRenderBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

/// Runs on SDL's dummy video driver, so no display is needed.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy"); }
    void TearDown() override {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        // Without this the 800 by 600 left by the resize test would carry over into later tests.
        Screen::width = 1280;
        Screen::height = 720;
        Screen::pixelRatio = 1;
    }
};

TEST_F(WindowTest, OpensLandscapeAtTheDefaultSizeAndSetsTheScreen) {
    // A wrong size first, so the later checks pass only if opening the window writes Screen.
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
    // A size change is applied but not consumed, unlike F11.
    EXPECT_FALSE(w.handleEvent(e));
    EXPECT_EQ(Screen::width, 800);
    EXPECT_EQ(Screen::height, 600);
    backend.clear(Color::black());
    EXPECT_EQ(backend.width(), 800);
    EXPECT_EQ(backend.height(), 600);
}

TEST_F(WindowTest, NoDisplayGivesAClearError) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "no-such-driver");
    std::string reason;
    EXPECT_FALSE(Window::videoAvailable(&reason));
    EXPECT_FALSE(reason.empty());
    try {
        // The unknown driver is still hinted here, so the constructor has to throw.
        Window w;
        FAIL() << "a window opened without a video driver";
    } catch (const WindowError& err) {
        EXPECT_NE(std::string(err.what()).find("Cannot open the game window"), std::string::npos)
            << err.what();
    }
}

} // namespace
} // namespace engine
