#pragma once
// Turns SDL's input events into Input calls: the mouse's left button is pointer 0, each finger
// gets its own pointer id (1, 2, ...; the smallest free one), keys are scancodes, and game
// controllers are opened when plugged in and given the first free gamepad slot. Platform-facing:
// only the platform layer and tests include this. Main thread only.
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class Input;

class SdlInputEvents {
public:
    SdlInputEvents();
    ~SdlInputEvents(); ///< Closes the controllers it opened.
    SdlInputEvents(const SdlInputEvents&) = delete;
    SdlInputEvents& operator=(const SdlInputEvents&) = delete;

    /// Feeds one event to `input`. Returns true if it was an input event.
    bool handle(const SDL_Event& event, Input& input);

    /// Size of the screen that touches are measured on, in screen pixels, used when the event's
    /// window cannot be looked up (no window, tests).
    void setFallbackScreenSize(Vec2 size) { m_fallbackSize = size; }

    /// Rumbles the gamepad in `slot` at `strength` (0..1) for `milliseconds`. False when there is
    /// no gamepad there or it cannot rumble.
    bool rumble(int slot, float strength, int milliseconds);
    /// Slot of the first connected gamepad, or -1.
    int firstGamepadSlot() const;

    /// Closes every controller it opened (before SDL's controller subsystem shuts down).
    void closeControllers();
    /// Lets go of every finger (the window lost focus: the fingers' ups may never arrive).
    void forgetFingers() { m_fingers.clear(); }

private:
    struct Finger {
        int64_t touch;
        int64_t finger;
        int pointer;
    };
    struct Pad {
        _SDL_GameController* controller = nullptr;
        int32_t instance = -1;
    };
    int pointerFor(int64_t touch, int64_t finger, bool create);
    Vec2 touchToScreen(uint32_t windowId, float x, float y) const;
    int slotOfInstance(int32_t instance) const;
    void addController(int deviceIndex, Input& input);
    void removeController(int32_t instance, Input& input);

    std::vector<Finger> m_fingers;
    std::vector<Pad> m_pads;
    Vec2 m_fallbackSize{1280, 720};
};

} // namespace engine
