/*
 * Hands hand-built SDL events to SdlInputEvents::handle and checks the resulting state of an
 * Input, so neither a window nor a device is needed. The helpers zero an event and fill in only
 * the fields the tests depend on. SdlInputEvents keeps the link between fingers and pointer ids
 * across calls, so the events of one test must go through the same object in order.
 */
#include "engine/input/SdlInputEvents.h"

#include "engine/input/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// A which of 0 stands for an ordinary mouse. SDL_TOUCH_MOUSEID marks the mouse events SDL makes up
// from touches.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window, 0..1, not in pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Scancode sc, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

TEST(SdlInputEvents, FingersBecomeSeparatePointersInScreenPixels) {
    engine::Input in;
    engine::SdlInputEvents ev;
    // With no window to ask, this size scales the fractions: (0.1, 0.5) becomes (0.1 * 1000, 0.5 *
    // 500) = (100, 250).
    ev.setFallbackScreenSize({1000, 500});
    ev.handle(finger(SDL_FINGERDOWN, 77, 0.1f, 0.5f), in);
    ev.handle(finger(SDL_FINGERDOWN, 90, 0.9f, 0.2f), in);
    ASSERT_NE(in.pointer(1), nullptr);
    ASSERT_NE(in.pointer(2), nullptr);
    EXPECT_EQ(in.pointer(1)->position, (engine::Vec2{100, 250}));
    EXPECT_EQ(in.pointer(2)->position, (engine::Vec2{900, 100}));

    ev.handle(finger(SDL_FINGERUP, 77, 0.1f, 0.5f), in);
    // Pointer 1 leaves the list only here, which is what frees its id for the next finger.
    in.endFrame();
    EXPECT_EQ(in.pointer(1), nullptr);
    // A new finger takes the smallest free id again.
    ev.handle(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), in);
    ASSERT_NE(in.pointer(1), nullptr);
    EXPECT_EQ(in.pointer(1)->position, (engine::Vec2{500, 250}));
    // Moves of a finger that never went down are ignored.
    ev.handle(finger(SDL_FINGERMOTION, 1234, 0.3f, 0.3f), in);
    // The two are fingers 90 and 5. The stray motion created no pointer.
    EXPECT_EQ(in.pointers().size(), 2u);
}

TEST(SdlInputEvents, LeftMouseButtonIsPointerZeroAndTouchMouseEchoesAreDropped) {
    engine::Input in;
    engine::SdlInputEvents ev;
    ev.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 3, 4), in);
    EXPECT_TRUE(in.pointers().empty());
    ev.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40, SDL_TOUCH_MOUSEID), in);
    EXPECT_TRUE(in.pointers().empty()) << "mouse events made from touches are not a second pointer";
    ev.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40), in);
    ASSERT_NE(in.pointer(0), nullptr);
    EXPECT_TRUE(in.pointer(0)->down);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 50;
    move.motion.y = 60;
    ev.handle(move, in);
    EXPECT_EQ(in.pointer(0)->position, (engine::Vec2{50, 60}));
    EXPECT_EQ(in.mousePosition(), (engine::Vec2{50, 60}));
    ev.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 51, 61), in);
    EXPECT_FALSE(in.pointer(0)->down);
}

TEST(SdlInputEvents, KeysAreScancodesAndRepeatsAreSkipped) {
    engine::Input in;
    engine::SdlInputEvents ev;
    ev.handle(key(SDL_KEYDOWN, SDL_SCANCODE_W), in);
    EXPECT_FLOAT_EQ(in.getAxis("Vertical"), 1.f);
    // Clears the first press mark, so a repeat mistaken for a press would show up in getKeyDown.
    in.endFrame();
    ev.handle(key(SDL_KEYDOWN, SDL_SCANCODE_W, true), in);
    EXPECT_FALSE(in.getKeyDown(engine::key::W));
    ev.handle(key(SDL_KEYUP, SDL_SCANCODE_W), in);
    EXPECT_FLOAT_EQ(in.getAxis("Vertical"), 0.f);
    // The named scancodes match SDL's.
    EXPECT_EQ(engine::key::A, SDL_SCANCODE_A);
    // Tests and games ask by engine name while events carry SDL codes, so a lookup finds the right
    // key only while the numbers agree.
    EXPECT_EQ(engine::key::Up, SDL_SCANCODE_UP);
    EXPECT_EQ(engine::key::Escape, SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(engine::key::F11, SDL_SCANCODE_F11);
    EXPECT_EQ(static_cast<int>(engine::GamepadButton::DpadRight), SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(static_cast<int>(engine::GamepadAxis::TriggerRight), SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
}

TEST(SdlInputEvents, NoGamepadMeansNoRumble) {
    engine::SdlInputEvents ev;
    EXPECT_EQ(ev.firstGamepadSlot(), -1);
    EXPECT_FALSE(ev.rumble(0, 1.f, 100));
    // A slot number out of range is refused just like an empty slot.
    EXPECT_FALSE(ev.rumble(99, 1.f, 100));
}

} // namespace
