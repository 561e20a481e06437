#pragma once
// The window's event pump: once a frame it drains SDL's event queue and hands each event on:
// closing the window asks the app to quit, focus changes pause and resume the game's clock,
// F11 and size changes go to the window, input events become Input calls. Platform-facing.
// Main thread only.
#include "engine/input/SdlInputEvents.h"

#include <functional>

union SDL_Event;

namespace engine {

class Input;
class SystemClock;
class Window;

class SdlEventPump {
public:
    /// `window` and `clock` may be null (no window to tell, no clock to pause); neither is owned.
    SdlEventPump(Window* window, SystemClock* clock);

    /// Drains SDL's queue (SDL's event subsystem must be up).
    void pumpAll(Input& input);
    /// Handles one event.
    void handle(const SDL_Event& event, Input& input);

    /// While the window is in the background the clock stands still, and held keys and fingers
    /// are let go (their releases may never arrive).
    void setFocused(bool focused, Input& input);
    bool focused() const { return m_focused; }

    SdlInputEvents& inputEvents() { return m_events; }

    /// Called after focus went and input was let go (the app resets the UI's pointer state here).
    std::function<void()> onFocusLost;

private:
    Window* m_window;
    SystemClock* m_clock;
    SdlInputEvents m_events;
    bool m_focused = true;
};

} // namespace engine
