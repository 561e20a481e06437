// Hot-plugging through SDL's own controller layer, with virtual controllers standing in for
// real ones: plug-in and removal events, sticks and buttons, and rumble.
#include "engine/input/Input.h"
#include "engine/input/SdlInputEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The fixture owns this log and SDL reaches it through a raw pointer, so it must stay alive until
// TearDown has detached the devices.
struct RumbleLog {
    std::vector<Uint16> strengths;
};

// SDL calls this through the device's descriptor. Returning 0 reports success, which lets
// SDL_JoystickRumble succeed as on a real pad.
int SDLCALL recordRumble(void* userdata, Uint16 low, Uint16) {
    static_cast<RumbleLog*>(userdata)->strengths.push_back(low);
    return 0;
}

class GamepadHotPlug : public ::testing::Test {
protected:
    void SetUp() override {
        // Lets SDL deliver joystick input even when no window of the program has keyboard focus.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            GTEST_SKIP() << "no controller support: " << SDL_GetError();
        // Works off what starting the subsystem queued, before a test plugs in its own pads.
        pump();
    }
    void TearDown() override {
        // The open controllers go first, while the devices and the subsystem behind them still
        // exist.
        events.closeControllers();
        // Counts down because detaching a device shifts the indices of those after it.
        for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
            if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    /// Plugs in a virtual controller; returns its joystick instance id.
    SDL_JoystickID plugIn(const char* name) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // One axis and one button for each controller enum value, so tests can pass
        // SDL_CONTROLLER_* values as joystick indices.
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = name;
        desc.userdata = &rumble;
        desc.Rumble = recordRumble;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        // The index may change with the next plug-in or removal, so callers get the instance id
        // instead.
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
        // The pad takes its slot only when its added event is handled, so the queue is emptied
        // before returning.
        pump();
        return id;
    }
    void unplug(SDL_JoystickID id) {
        // Device indices shift as devices go; the instance id stays.
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) {
                SDL_JoystickDetachVirtual(i);
                break;
            }
        pump();
    }
    void pump() {
        // Polling also updates the joysticks, which turns values set on a virtual device into
        // events. Without a pump after the setters, Input sees nothing.
        SDL_Event e;
        while (SDL_PollEvent(&e))
            events.handle(e, in);
    }
    SDL_Joystick* stick(SDL_JoystickID id) { return SDL_JoystickFromInstanceID(id); }

    engine::Input in;
    engine::SdlInputEvents events;
    RumbleLog rumble;
};

TEST_F(GamepadHotPlug, PadsTakeSlotsSteerTheirPlayerAndGoAway) {
    const SDL_JoystickID first = plugIn("Pad One");
    const SDL_JoystickID second = plugIn("Pad Two");
    ASSERT_EQ(in.connectedGamepadCount(), 2);
    EXPECT_EQ(in.gamepad(0).name, "Pad One");
    EXPECT_EQ(in.gamepad(1).name, "Pad Two");

    SDL_JoystickSetVirtualAxis(stick(first), SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // SDL's y axis grows downwards, so -32768 is fully up and must read as +1.
    SDL_JoystickSetVirtualAxis(stick(second), SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_JoystickSetVirtualButton(stick(first), SDL_CONTROLLER_BUTTON_A, 1);
    pump();
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 1.f);
    EXPECT_FLOAT_EQ(in.getAxis("Vertical2"), 1.f) << "stick up is axis up";
    EXPECT_TRUE(in.gamepad(0).buttonDown(engine::GamepadButton::South));

    unplug(first);
    EXPECT_EQ(in.connectedGamepadCount(), 1);
    EXPECT_FALSE(in.gamepad(0).connected);
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.f) << "an unplugged pad lets go";
    // The second pad keeps slot 1 rather than moving down into the freed slot 0.
    EXPECT_EQ(events.firstGamepadSlot(), 1);

    // A pad plugged in later takes the free slot: player one again.
    plugIn("Pad Three");
    EXPECT_EQ(in.gamepad(0).name, "Pad Three");
    unplug(second);
    EXPECT_EQ(in.connectedGamepadCount(), 1);
}

TEST_F(GamepadHotPlug, RumbleReachesThePad) {
    EXPECT_FALSE(events.rumble(0, 1.f, 100)) << "nothing plugged in";
    plugIn("Rumbler");
    ASSERT_EQ(events.firstGamepadSlot(), 0);
    EXPECT_TRUE(events.rumble(0, 1.f, 100));
    EXPECT_TRUE(events.rumble(0, 0.5f, 100));
    // At least two, since SDL may call back again to stop an effect.
    ASSERT_GE(rumble.strengths.size(), 2u);
    EXPECT_EQ(rumble.strengths[0], 0xFFFF);
    // Half of 65535 is 32767.5, so either rounding is accepted.
    EXPECT_NEAR(rumble.strengths[1], 0x7FFF, 1);
}

} // namespace
