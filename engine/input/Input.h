#pragma once
// Player input as the game and the UI see it: pointers (mouse and touches), keys, gamepads
// and named virtual axes. The platform layer feeds it events; everything else only reads it.
//
// Pointer positions are in screen pixels, origin at the top-left, y down.
// The UI looks at pointers first and marks those it took (`consumedByUi`); gameplay
// code (on-screen joysticks included) ignores consumed pointers, so a touch on a button never steers.
//
// Timing: events fed between two frames (by the platform's event pump at the start of a frame,
// or by a test before calling Engine::frame) are seen by the whole next frame; endFrame(),
// called after the frame's render, clears the per-frame flags and drops released pointers.
// Main thread only.
#include "engine/core/Math.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// Key codes are SDL scancodes, kept as ints so game code never needs SDL. The common ones:
namespace key {
inline constexpr int A = 4;
inline constexpr int D = 7;
inline constexpr int P = 19;
inline constexpr int S = 22;
inline constexpr int W = 26;
inline constexpr int Return = 40;
inline constexpr int Escape = 41;
inline constexpr int Backspace = 42;
inline constexpr int Tab = 43;
inline constexpr int Space = 44;
inline constexpr int F11 = 68;
inline constexpr int Right = 79;
inline constexpr int Left = 80;
inline constexpr int Down = 81;
inline constexpr int Up = 82;
inline constexpr int KeypadEnter = 88;
inline constexpr int LeftShift = 225;
inline constexpr int RightShift = 229;
} // namespace key

struct Pointer {
    int id = 0;         ///< 0 is the mouse; touches get their own ids (1, 2, ...)
    Vec2 position;      ///< screen pixels
    Vec2 pressPosition; ///< where it went down
    bool down = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    bool consumedByUi = false; ///< set by the UI when it took this pointer on press
};

/// Gamepad buttons, in the usual controller layout (the values of SDL_GameControllerButton).
enum class GamepadButton : int {
    South = 0,
    East,
    West,
    North,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count = 15
};
/// Gamepad axes (the values of SDL_GameControllerAxis). Sticks are -1..1 with y down, triggers 0..1.
enum class GamepadAxis : int { LeftX = 0, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

struct GamepadState {
    bool connected = false;
    std::string name;
    std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes{};
    std::array<bool, static_cast<size_t>(GamepadButton::Count)> buttons{};
    std::array<bool, static_cast<size_t>(GamepadButton::Count)> pressed{}; ///< went down this frame

    float axis(GamepadAxis a) const { return axes[static_cast<size_t>(a)]; }
    bool button(GamepadButton b) const { return buttons[static_cast<size_t>(b)]; }
    bool buttonDown(GamepadButton b) const { return pressed[static_cast<size_t>(b)]; }
};

class Input {
public:
    /// Gamepad slots: slot 0 is gamepad 1 (player one), slot 1 gamepad 2 (player two), ...
    static constexpr int kMaxGamepads = 4;
    /// Stick deflection below this fraction reads as 0 (sticks rarely rest at exactly 0).
    static constexpr float kGamepadDeadZone = 0.2f;

    /// The process-wide input state.
    static Input& instance();

    // ---- fed by the platform layer (or by tests) ----
    /// Clears per-frame flags and drops released pointers. The platform calls it after each frame.
    void endFrame();
    /// A pointer goes down. A second down for an id that is already down is treated as a move.
    void pointerDown(int id, Vec2 screenPos);
    void pointerMove(int id, Vec2 screenPos);
    void pointerUp(int id, Vec2 screenPos);
    /// Where the mouse is, pressed or not (primaryPointerPosition falls back to it).
    void mouseMove(Vec2 screenPos) { m_mousePosition = screenPos; }
    /// The mouse wheel turned by `notches` (positive away from the user) since the last frame.
    void wheel(float notches) { m_wheel += notches; }
    /// The middle mouse button went down or up (where the mouse is: mousePosition).
    void middleButton(bool down) {
        m_middlePressed = m_middlePressed || (down && !m_middleDown);
        m_middleDown = down;
    }
    /// Keys are SDL scancodes (see `key`). Repeats of a held key are ignored.
    void keyDown(int scancode);
    void keyUp(int scancode);
    /// A gamepad appeared in `slot` (0-based). Out-of-range slots are ignored.
    void gamepadConnected(int slot, std::string name = {});
    /// The gamepad in `slot` went away: its sticks and buttons read as released.
    void gamepadDisconnected(int slot);
    /// Stick or trigger value in -1..1 (sticks, y down) or 0..1 (triggers); clamped.
    void gamepadAxis(int slot, GamepadAxis axis, float value);
    void gamepadButton(int slot, GamepadButton button, bool down);
    /// Text typed this frame (UTF-8), as the keyboard or an on-screen keyboard composes it.
    void textTyped(std::string_view utf8) { m_typed += utf8; }
    /// A file was dropped onto the window (its full path); kept until taken.
    void fileDropped(std::string path) { m_dropped.push_back(std::move(path)); }
    /// Lets go of every pointer, key, stick and axis override (focus lost, scene tests).
    /// Gamepads stay connected.
    void reset();

    // ---- read by the UI and the game ----
    const std::vector<Pointer>& pointers() const { return m_pointers; }
    /// The pointer with this id, or nullptr.
    const Pointer* pointer(int id) const;
    Pointer* pointerMutable(int id);
    /// True while some pointer (touch or left mouse button) is down and not taken by the UI.
    bool primaryPointerPressed() const;
    /// Screen position of the first pointer that is down and not taken by the UI; when there is
    /// none, the last mouse position.
    Vec2 primaryPointerPosition() const;
    Vec2 mousePosition() const { return m_mousePosition; }
    /// Wheel notches turned since the last frame (positive away from the user).
    float wheelDelta() const { return m_wheel; }
    bool middleButtonDown() const { return m_middleDown; }
    /// True only in the frame the middle button went down.
    bool middleButtonPressed() const { return m_middlePressed; }
    bool getKey(int scancode) const;
    /// True only in the frame the key went down.
    bool getKeyDown(int scancode) const;
    bool getKeyUp(int scancode) const;
    /// The text typed this frame ("" when none).
    const std::string& typedText() const { return m_typed; }
    /// The files dropped onto the window since the last call, oldest first.
    std::vector<std::string> takeDroppedFiles() { return std::exchange(m_dropped, {}); }
    /// The gamepad in `slot` (connected or not); out-of-range slots read as a disconnected pad.
    const GamepadState& gamepad(int slot) const;
    int connectedGamepadCount() const;

    /// A named virtual axis in -1..1. "Horizontal" and "Vertical" (x right, y up) are player
    /// one's, "Horizontal2" and "Vertical2" player two's. Sources are combined and the one with
    /// the largest magnitude wins: the axis override (on-screen joystick, bot), the keyboard
    /// (WASD for player one; the arrows for player one, or for player two when
    /// twoPlayerKeyboard is set) and the gamepad of that player (left stick and d-pad).
    /// Any other name reads its override only (0 when none was set).
    float getAxis(std::string_view name) const;
    /// An on-screen joystick or a bot writes an axis value (clamped to -1..1), held until set
    /// again; 0 releases it.
    void setAxisOverride(std::string_view name, float value);

    /// Two players share the keyboard: the arrows steer player two instead of player one.
    /// The game sets it when a two-player scene starts and clears it when one-player play resumes.
    void setTwoPlayerKeyboard(bool on) { m_twoPlayerKeyboard = on; }
    bool twoPlayerKeyboard() const { return m_twoPlayerKeyboard; }

    /// Something covers the game (a full-screen advert): the game reads no keys, no axes and no
    /// primary pointer until it is lifted. The UI still sees pointers (the advert's own buttons).
    void setGameBlocked(bool on) { m_gameBlocked = on; }
    bool gameBlocked() const { return m_gameBlocked; }

private:
    float keyPair(int negative, int positive) const;
    float padAxis(int slot, bool vertical) const;

    std::vector<Pointer> m_pointers;
    std::vector<int> m_keysDown;
    std::vector<int> m_keysPressed;
    std::vector<int> m_keysReleased;
    std::vector<std::pair<std::string, float>> m_overrides;
    std::array<GamepadState, kMaxGamepads> m_pads{};
    Vec2 m_mousePosition;
    std::string m_typed;
    std::vector<std::string> m_dropped;
    float m_wheel = 0;
    bool m_middleDown = false, m_middlePressed = false;
    bool m_twoPlayerKeyboard = false;
    bool m_gameBlocked = false;
};

} // namespace engine
