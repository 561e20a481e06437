/*
 * Feeds key, pointer, gamepad and override calls straight into Input, with no SDL events, and
 * checks what game code would read back. Presses and releases are marked until endFrame, while
 * held keys, held pointers and axis overrides outlast it, so the tests call endFrame wherever a
 * new frame should begin. Most tests use a private Input. The last one goes through the shared
 * instance and a running Engine, because there a scene component switches the keyboard mode, and
 * it must therefore clean up the shared state itself.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;
namespace key = engine::key;

// GoogleTest builds a new fixture for each test, so no held key or pad carries over from one to
// the next.
class InputTest : public ::testing::Test {
protected:
    Input in;
};

// ---------------------------------------------------------------- virtual axes

struct AxisCase {
    const char* what;
    // Applied to a new Input before the four axes are read. There is no endFrame in between, so
    // the axes must follow their sources at once.
    std::function<void(Input&)> feed;
    float horizontal, vertical, horizontal2, vertical2;
};

TEST_F(InputTest, VirtualAxesFromEachSource) {
    const AxisCase cases[] = {
        {"nothing", [](Input&) {}, 0, 0, 0, 0},
        {"D", [](Input& i) { i.keyDown(key::D); }, 1, 0, 0, 0},
        {"A and W",
         [](Input& i) {
             i.keyDown(key::A);
             i.keyDown(key::W);
         },
         -1, 1, 0, 0},
        {"A and D cancel",
         [](Input& i) {
             i.keyDown(key::A);
             i.keyDown(key::D);
         },
         0, 0, 0, 0},
        {"S", [](Input& i) { i.keyDown(key::S); }, 0, -1, 0, 0},
        {"arrows steer player one alone",
         [](Input& i) {
             // With two-player mode off, the arrows act like WASD and leave the second pair of
             // axes at 0.
             i.keyDown(key::Left);
             i.keyDown(key::Up);
         },
         -1, 1, 0, 0},
        {"arrows steer player two with two players",
         [](Input& i) {
             i.setTwoPlayerKeyboard(true);
             i.keyDown(key::Right);
             i.keyDown(key::Down);
         },
         0, 0, 1, -1},
        {"WASD stays player one's with two players",
         [](Input& i) {
             i.setTwoPlayerKeyboard(true);
             i.keyDown(key::D);
         },
         1, 0, 0, 0},
        {"override",
         [](Input& i) {
             i.setAxisOverride("Horizontal2", -0.5f);
             i.setAxisOverride("Vertical", 0.25f);
         },
         0, 0.25f, -0.5f, 0},
        {"override clamped",
         [](Input& i) {
             // Overrides are limited to -1..1: 7 reads as 1 and -3 as -1.
             i.setAxisOverride("Horizontal", 7.f);
             i.setAxisOverride("Vertical", -3.f);
         },
         1, -1, 0, 0},
        {"override NaN reads 0", [](Input& i) { i.setAxisOverride("Horizontal", NAN); }, 0, 0, 0, 0},
        {"stronger source wins",
         [](Input& i) {
             // The value furthest from 0 wins and sources are not added up: 0.3 against -1 gives
             // -1, not -0.7.
             i.setAxisOverride("Horizontal", 0.3f);
             i.keyDown(key::A);
         },
         -1, 0, 0, 0},
        {"gamepad 1 stick, y down on the pad is up negative",
         [](Input& i) {
             i.gamepadConnected(0, "pad");
             i.gamepadAxis(0, GamepadAxis::LeftX, 1.f);
             i.gamepadAxis(0, GamepadAxis::LeftY, 1.f);
         },
         1, -1, 0, 0},
        {"gamepad 2 feeds player two",
         [](Input& i) {
             // Slot 1 drives the axes ending in 2, and the name may be left out.
             i.gamepadConnected(1);
             i.gamepadAxis(1, GamepadAxis::LeftX, -1.f);
         },
         0, 0, -1, 0},
        {"gamepad dead zone",
         [](Input& i) {
             i.gamepadConnected(0);
             // 0.15 falls inside the dead zone and reads 0. The 0.5 expected for a y of -0.6 fits
             // a zone of 0.2 with the remainder stretched to the full range: (0.6 - 0.2) / 0.8.
             // Each stick axis is treated separately, otherwise the strong y would let the small x
             // through.
             i.gamepadAxis(0, GamepadAxis::LeftX, 0.15f);
             i.gamepadAxis(0, GamepadAxis::LeftY, -0.6f);
         },
         0, 0.5f, 0, 0},
        {"gamepad d-pad",
         [](Input& i) {
             i.gamepadConnected(0);
             i.gamepadButton(0, GamepadButton::DpadLeft, true);
             i.gamepadButton(0, GamepadButton::DpadUp, true);
         },
         -1, 1, 0, 0},
        {"stick of an unplugged pad is ignored",
         [](Input& i) {
             // The stick is never centred before the pad goes, so disconnecting alone has to
             // silence it.
             i.gamepadConnected(0);
             i.gamepadAxis(0, GamepadAxis::LeftX, 1.f);
             i.gamepadDisconnected(0);
         },
         0, 0, 0, 0},
    };
    for (const AxisCase& c : cases) {
        // Each case needs its own Input, as keys, overrides and the two-player switch would
        // otherwise leak into the following rows.
        Input i;
        c.feed(i);
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(i.getAxis("Horizontal"), c.horizontal, 1e-5f);
        EXPECT_NEAR(i.getAxis("Vertical"), c.vertical, 1e-5f);
        EXPECT_NEAR(i.getAxis("Horizontal2"), c.horizontal2, 1e-5f);
        EXPECT_NEAR(i.getAxis("Vertical2"), c.vertical2, 1e-5f);
    }
}

TEST_F(InputTest, OverrideIsHeldUntilSetAgainAndOtherNamesReadOverridesOnly) {
    in.setAxisOverride("Horizontal", 0.4f);
    in.endFrame();
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.4f);
    in.setAxisOverride("Horizontal", 0.f);
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.f);
    // D moves only the axis it is bound to. "Mouse X" has no such source and stays 0 until
    // overridden.
    in.keyDown(key::D);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 0.f);
    in.setAxisOverride("Mouse X", -0.2f);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), -0.2f);
    // D is still held here, so Horizontal reads 0 afterwards only because reset drops held keys
    // along with overrides.
    in.reset();
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 0.f);
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.f);
}

// ---------------------------------------------------------------- keys

TEST_F(InputTest, KeyDownAndUpLastOneFrameAndRepeatsAreIgnored) {
    in.keyDown(key::Space);
    in.keyDown(key::Space); // auto-repeat
    EXPECT_TRUE(in.getKey(key::Space));
    EXPECT_TRUE(in.getKeyDown(key::Space));
    in.endFrame();
    EXPECT_TRUE(in.getKey(key::Space));
    // Held and just pressed are separate states: endFrame ends the second and leaves the first.
    EXPECT_FALSE(in.getKeyDown(key::Space));
    in.keyUp(key::Space);
    EXPECT_FALSE(in.getKey(key::Space));
    EXPECT_TRUE(in.getKeyUp(key::Space));
    in.endFrame();
    EXPECT_FALSE(in.getKeyUp(key::Space));
}

// ---------------------------------------------------------------- pointers

TEST_F(InputTest, SeveralTouchesAtOnceEachWithItsOwnState) {
    in.pointerDown(1, {100, 500});
    in.pointerDown(2, {1100, 520});
    ASSERT_EQ(in.pointers().size(), 2u);
    EXPECT_TRUE(in.pointer(1)->pressedThisFrame);
    in.endFrame();
    in.pointerMove(2, {1050, 480});
    // The released pointer stays in the list until endFrame, so code running later in this frame
    // can still see the release.
    in.pointerUp(1, {110, 505});
    EXPECT_FALSE(in.pointer(1)->down);
    EXPECT_TRUE(in.pointer(1)->releasedThisFrame);
    EXPECT_EQ(in.pointer(2)->position, (engine::Vec2{1050, 480}));
    // Moving changes position only. The press position stays where the finger landed, so a drag
    // can be measured from it.
    EXPECT_EQ(in.pointer(2)->pressPosition, (engine::Vec2{1100, 520}));
    EXPECT_FALSE(in.pointer(2)->pressedThisFrame);
    in.endFrame();
    EXPECT_EQ(in.pointer(1), nullptr) << "released pointers go at the end of the frame";
    ASSERT_NE(in.pointer(2), nullptr);
    EXPECT_TRUE(in.pointer(2)->down);
}

TEST_F(InputTest, TapWithinOneFrameIsSeenAsPressAndRelease) {
    in.pointerDown(0, {5, 5});
    in.pointerUp(0, {6, 5});
    const engine::Pointer* p = in.pointer(0);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->pressedThisFrame);
    EXPECT_TRUE(p->releasedThisFrame);
    EXPECT_FALSE(p->down);
    // Down again in the same frame: a fresh press.
    in.pointerDown(0, {9, 9});
    // The pointer is looked up again rather than read through p, and the new press reuses id 0
    // instead of adding a second entry.
    EXPECT_TRUE(in.pointer(0)->down);
    EXPECT_EQ(in.pointer(0)->pressPosition, (engine::Vec2{9, 9}));
    EXPECT_EQ(in.pointers().size(), 1u);
}

TEST_F(InputTest, PrimaryPointerSkipsPointersTakenByTheUi) {
    in.mouseMove({40, 30});
    EXPECT_FALSE(in.primaryPointerPressed());
    EXPECT_EQ(in.primaryPointerPosition(), (engine::Vec2{40, 30}));
    in.pointerDown(1, {200, 300});
    // The flag belongs to one pointer. Pointer 1 stays down but no longer counts as primary, so
    // the position falls back to the mouse until pointer 2 lands.
    in.pointerMutable(1)->consumedByUi = true; // a button took it
    EXPECT_FALSE(in.primaryPointerPressed());
    EXPECT_EQ(in.primaryPointerPosition(), (engine::Vec2{40, 30}));
    in.pointerDown(2, {700, 400});
    EXPECT_TRUE(in.primaryPointerPressed());
    EXPECT_EQ(in.primaryPointerPosition(), (engine::Vec2{700, 400}));
}

// ---------------------------------------------------------------- gamepads

TEST_F(InputTest, GamepadsHotPlugIntoSlots) {
    EXPECT_EQ(in.connectedGamepadCount(), 0);
    in.gamepadConnected(1, "second");
    // A slot out of range is dropped on connect, and reading one, as with -1 below, gives a pad
    // that is not connected.
    in.gamepadConnected(9, "ignored");
    EXPECT_EQ(in.connectedGamepadCount(), 1);
    EXPECT_FALSE(in.gamepad(0).connected);
    EXPECT_EQ(in.gamepad(1).name, "second");
    EXPECT_FALSE(in.gamepad(-1).connected);
    in.gamepadButton(1, GamepadButton::South, true);
    EXPECT_TRUE(in.gamepad(1).buttonDown(GamepadButton::South));
    in.endFrame();
    EXPECT_TRUE(in.gamepad(1).button(GamepadButton::South));
    EXPECT_FALSE(in.gamepad(1).buttonDown(GamepadButton::South));
    in.gamepadAxis(1, GamepadAxis::TriggerLeft, -0.5f);
    EXPECT_EQ(in.gamepad(1).axis(GamepadAxis::TriggerLeft), 0.f) << "triggers are 0..1";
    in.reset();
    EXPECT_TRUE(in.gamepad(1).connected) << "reset keeps pads connected";
    // The button was never released, so reset has to clear it while keeping the connection.
    EXPECT_FALSE(in.gamepad(1).button(GamepadButton::South));
    in.gamepadDisconnected(1);
    EXPECT_EQ(in.connectedGamepadCount(), 0);
}

} // namespace

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/TwoPlayerKeyboard.h"

namespace {

TEST(TwoPlayerKeyboard, ArrowsGoToPlayerTwoOnlyWhileTheSceneHasIt) {
    engine::Engine engine;
    engine::Input& in = engine::Input::instance();
    // The instance is shared by the whole process, so keys or modes left by earlier tests are
    // cleared first.
    in.reset();
    in.setTwoPlayerKeyboard(false);
    engine.scenes().registerScene("Duel", [](engine::Scene& s) {
        s.createObject("Keyboard").addComponent<engine::TwoPlayerKeyboard>();
        return true;
    });
    engine.scenes().registerScene("Level", [](engine::Scene&) { return true; });
    ASSERT_TRUE(engine.loadSceneNow("Duel"));
    in.keyDown(engine::key::Left);
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal2"), -1.f);
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.f);
    // load only requests the change, and the frame that follows carries it out.
    engine.scenes().load("Level");
    engine.frame();
    EXPECT_FALSE(in.twoPlayerKeyboard());
    // Left has been held since the first scene. The same key now steers player one without a new
    // press, as the mode is applied when axes are read.
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), -1.f);
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal2"), 0.f);
    // Lets go of Left, which would otherwise stay held in the shared instance for later tests.
    in.reset();
}

} // namespace
