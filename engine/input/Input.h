#pragma once
// Player input as the game and the UI see it: pointers (mouse and touches), keys, and named
// virtual axes. The platform layer feeds it events; everything else only reads it.
//
// Pointer positions are in screen pixels, origin at the top-left, y down.
// The UI looks at pointers first and marks those it took (`consumedByUi`); gameplay
// code ignores consumed pointers, so a touch on a button never steers.
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine {

struct Pointer {
    int id = 0;           ///< 0 is the mouse; touches get their own ids
    Vec2 position;        ///< screen pixels
    Vec2 pressPosition;   ///< where it went down
    bool down = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    bool consumedByUi = false; ///< set by the UI when it took this pointer on press
};

class Input {
public:
    /// The process-wide input state.
    static Input& instance();

    // ---- fed by the platform layer (or by tests) ----
    /// Clears per-frame flags and drops released pointers; call before feeding the frame's events.
    void beginFrame();
    void pointerDown(int id, Vec2 screenPos);
    void pointerMove(int id, Vec2 screenPos);
    void pointerUp(int id, Vec2 screenPos);
    /// Keys are SDL scancodes (SDL_SCANCODE_*), kept as ints so nothing here needs SDL.
    void keyDown(int scancode);
    void keyUp(int scancode);
    /// Clears everything (focus lost, scene tests).
    void reset();

    // ---- read by the UI and the game ----
    const std::vector<Pointer>& pointers() const { return m_pointers; }
    std::vector<Pointer>& pointersMutable() { return m_pointers; }
    /// The first pointer that is down and not taken by the UI.
    bool primaryPointerPressed() const;
    Vec2 primaryPointerPosition() const;
    bool getKey(int scancode) const;
    bool getKeyDown(int scancode) const;

    /// A named virtual axis in -1..1 ("Horizontal", "Vertical", "Horizontal2", "Vertical2").
    /// Sources (keyboard, gamepads, on-screen joysticks) are combined; the strongest wins.
    float getAxis(const std::string& name) const;
    /// An on-screen joystick or a bot writes an axis value for this frame (held until set again; 0 releases it).
    void setAxisOverride(const std::string& name, float value);

private:
    std::vector<Pointer> m_pointers;
    std::vector<int> m_keysDown;
    std::vector<int> m_keysPressed;
    std::vector<std::pair<std::string, float>> m_overrides;
};

} // namespace engine
