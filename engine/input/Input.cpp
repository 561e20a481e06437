/*
 * Keeps the state of pointers, keys and gamepads in one process-wide object, changed by event
 * calls and read back through queries. Events update held state (what is down) and per-frame state
 * (what went down or up); endFrame wipes the second kind and leaves the first, so it must run
 * after a frame's readers are done. Named axes are not stored: getAxis works them out on each call
 * from overrides, held keys and pad state. The game block is tested in the queries, so events are
 * still recorded while it is on.
 */
#include "engine/input/Input.h"
#include "engine/replay/ReplayTap.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

const GamepadState kNoGamepad{};

// Guards the clamps: NaN fails comparisons, so it could pass through one and stay in the stored
// state. Infinity also becomes 0, not the limit.
float finiteOrZero(float v) {
    return std::isfinite(v) ? v : 0.f;
}

bool isTrigger(GamepadAxis a) {
    return a == GamepadAxis::TriggerLeft || a == GamepadAxis::TriggerRight;
}

// Which player an axis name belongs to and whether it is the vertical one; -1 for other names.
struct AxisName {
    int player = -1;
    bool vertical = false;
};

AxisName parseAxisName(std::string_view name) {
    if (name == "Horizontal") return {0, false};
    if (name == "Vertical") return {0, true};
    if (name == "Horizontal2") return {1, false};
    if (name == "Vertical2") return {1, true};
    return {};
}

// The value with the larger magnitude; on a tie the first one.
float stronger(float a, float b) {
    return std::fabs(b) > std::fabs(a) ? b : a;
}

} // namespace

Input& Input::instance() {
    static Input input;
    return input;
}

// Released pointers stay in the list until here so that readers can still see releasedThisFrame
// and the last position. Held ones keep their position and consumedByUi across frames.
void Input::endFrame() {
    std::erase_if(m_pointers, [](const Pointer& p) { return !p.down; });
    for (Pointer& p : m_pointers) {
        p.pressedThisFrame = false;
        p.releasedThisFrame = false;
    }
    m_keysPressed.clear();
    m_keysReleased.clear();
    m_typed.clear();
    m_wheel = 0;
    m_middlePressed = false;
    for (GamepadState& pad : m_pads)
        pad.pressed.fill(false);
}

void Input::pointerDown(int id, Vec2 screenPos) {
    if (id == 0) m_mousePosition = screenPos;
    if (Pointer* p = pointerMutable(id)) {
        if (p->down) {
            p->position = screenPos;
            return;
        }
        // Released earlier this frame and down again: a fresh press of the same pointer.
        *p = Pointer{};
        // The reset also clears consumedByUi, so the UI decides anew about this press.
        p->id = id;
        p->position = p->pressPosition = screenPos;
        p->down = true;
        p->pressedThisFrame = true;
        return;
    }
    Pointer p;
    p.id = id;
    p.position = p.pressPosition = screenPos;
    p.down = true;
    p.pressedThisFrame = true;
    m_pointers.push_back(p);
}

void Input::pointerMove(int id, Vec2 screenPos) {
    if (id == 0) m_mousePosition = screenPos;
    if (Pointer* p = pointerMutable(id); p && p->down) p->position = screenPos;
}

void Input::pointerUp(int id, Vec2 screenPos) {
    if (id == 0) m_mousePosition = screenPos;
    Pointer* p = pointerMutable(id);
    // An up without a down, such as a late one after reset, reports no release.
    if (!p || !p->down) return;
    p->position = screenPos;
    p->down = false;
    p->releasedThisFrame = true;
}

// A key tapped within one frame leaves m_keysDown again but stays in m_keysPressed until endFrame,
// so getKeyDown still reports it although getKey is false.
void Input::keyDown(int scancode) {
    if (std::find(m_keysDown.begin(), m_keysDown.end(), scancode) != m_keysDown.end()) return;
    m_keysDown.push_back(scancode);
    m_keysPressed.push_back(scancode);
}

void Input::keyUp(int scancode) {
    auto it = std::find(m_keysDown.begin(), m_keysDown.end(), scancode);
    if (it == m_keysDown.end()) return;
    m_keysDown.erase(it);
    m_keysReleased.push_back(scancode);
}

void Input::gamepadConnected(int slot, std::string name) {
    if (slot < 0 || slot >= kMaxGamepads) return;
    GamepadState& pad = m_pads[static_cast<size_t>(slot)];
    // Starts blank so that no stick value or button of a former pad in this slot carries over.
    pad = GamepadState{};
    pad.connected = true;
    pad.name = std::move(name);
}

void Input::gamepadDisconnected(int slot) {
    if (slot < 0 || slot >= kMaxGamepads) return;
    m_pads[static_cast<size_t>(slot)] = GamepadState{};
}

void Input::gamepadAxis(int slot, GamepadAxis axis, float value) {
    if (slot < 0 || slot >= kMaxGamepads) return;
    const auto i = static_cast<size_t>(axis);
    // Also rejects a negative axis, which the cast to size_t turns into a huge index.
    if (i >= static_cast<size_t>(GamepadAxis::Count)) return;
    value = finiteOrZero(value);
    m_pads[static_cast<size_t>(slot)].axes[i] =
        isTrigger(axis) ? clampf(value, 0.f, 1.f) : clampf(value, -1.f, 1.f);
}

void Input::gamepadButton(int slot, GamepadButton button, bool down) {
    if (slot < 0 || slot >= kMaxGamepads) return;
    const auto i = static_cast<size_t>(button);
    if (i >= static_cast<size_t>(GamepadButton::Count)) return;
    GamepadState& pad = m_pads[static_cast<size_t>(slot)];
    // Only a change from up to down counts as a press; a release in the same frame leaves the flag
    // set.
    if (down && !pad.buttons[i]) pad.pressed[i] = true;
    pad.buttons[i] = down;
}

void Input::reset() {
    m_gameBlocked = false;
    m_pointers.clear();
    m_wheel = 0;
    m_middleDown = m_middlePressed = false;
    m_keysDown.clear();
    m_keysPressed.clear();
    m_keysReleased.clear();
    m_typed.clear();
    m_overrides.clear();
    // Cleared field by field, because assigning a blank GamepadState would also lose connected and
    // name.
    for (GamepadState& pad : m_pads) {
        pad.axes.fill(0.f);
        pad.buttons.fill(false);
        pad.pressed.fill(false);
    }
}

const Pointer* Input::pointer(int id) const {
    for (const Pointer& p : m_pointers)
        if (p.id == id) return &p;
    return nullptr;
}

// The result points into m_pointers: a later pointerDown may reallocate the list, and endFrame or
// reset may remove the entry, so it must not be kept.
Pointer* Input::pointerMutable(int id) {
    for (Pointer& p : m_pointers)
        if (p.id == id) return &p;
    return nullptr;
}

bool Input::primaryPointerPressed() const {
    if (m_gameBlocked) return false;
    return std::any_of(m_pointers.begin(), m_pointers.end(),
                       [](const Pointer& p) { return p.down && !p.consumedByUi; });
}

Vec2 Input::primaryPointerPosition() const {
    for (const Pointer& p : m_pointers)
        if (p.down && !p.consumedByUi) return p.position;
    return m_mousePosition;
}

bool Input::getKey(int scancode) const {
    if (m_gameBlocked) return false;
    return std::find(m_keysDown.begin(), m_keysDown.end(), scancode) != m_keysDown.end();
}

bool Input::getKeyDown(int scancode) const {
    if (m_gameBlocked) return false;
    return std::find(m_keysPressed.begin(), m_keysPressed.end(), scancode) != m_keysPressed.end();
}

bool Input::getKeyUp(int scancode) const {
    if (m_gameBlocked) return false;
    return std::find(m_keysReleased.begin(), m_keysReleased.end(), scancode) != m_keysReleased.end();
}

const GamepadState& Input::gamepad(int slot) const {
    if (slot < 0 || slot >= kMaxGamepads) return kNoGamepad;
    return m_pads[static_cast<size_t>(slot)];
}

int Input::connectedGamepadCount() const {
    return static_cast<int>(
        std::count_if(m_pads.begin(), m_pads.end(), [](const GamepadState& p) { return p.connected; }));
}

// Opposite keys held together cancel to 0.
float Input::keyPair(int negative, int positive) const {
    return (getKey(positive) ? 1.f : 0.f) - (getKey(negative) ? 1.f : 0.f);
}

float Input::padAxis(int slot, bool vertical) const {
    const GamepadState& pad = gamepad(slot);
    if (!pad.connected) return 0.f;
    // The d-pad is digital and wins when pressed.
    float dpad = vertical ? (pad.button(GamepadButton::DpadUp) ? 1.f : 0.f) -
                                (pad.button(GamepadButton::DpadDown) ? 1.f : 0.f)
                          : (pad.button(GamepadButton::DpadRight) ? 1.f : 0.f) -
                                (pad.button(GamepadButton::DpadLeft) ? 1.f : 0.f);
    if (dpad != 0.f) return dpad;
    // Stick y points down; the virtual axes point up.
    float v = vertical ? -pad.axis(GamepadAxis::LeftY) : pad.axis(GamepadAxis::LeftX);
    float mag = std::fabs(v);
    if (mag < kGamepadDeadZone) return 0.f;
    // Rescale so the output starts at 0 just outside the dead zone and still reaches 1.
    float scaled = (mag - kGamepadDeadZone) / (1.f - kGamepadDeadZone);
    // With the dead zone of 0.2, a deflection of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5; copysign
    // restores the direction that mag lost.
    return clampf(std::copysign(scaled, v), -1.f, 1.f);
}

float Input::getAxis(std::string_view name) const {
    if (m_gameBlocked) return 0.f;
    float value = 0.f;
    for (const auto& [n, v] : m_overrides)
        if (n == name) value = v;
    const AxisName axis = parseAxisName(name);
    if (axis.player < 0) return value;

    float keys = 0.f;
    // The arrows belong to one player at a time: index 1 in two-player mode, otherwise index 0,
    // where they compete with WASD. Holding A and Right then gives -1, since the first argument
    // wins a tie.
    const bool arrowsHere = axis.player == (m_twoPlayerKeyboard ? 1 : 0);
    if (axis.player == 0) keys = axis.vertical ? keyPair(key::S, key::W) : keyPair(key::A, key::D);
    if (arrowsHere)
        keys = stronger(keys, axis.vertical ? keyPair(key::Down, key::Up) : keyPair(key::Left, key::Right));

    // Each source replaces the value only when strictly stronger, so a tie keeps the earlier one.
    // With an override of 0.5 and D held the value becomes 1; a stick fully left gives -1, equal
    // in size, and the result stays 1.
    value = stronger(value, keys);
    value = stronger(value, padAxis(axis.player, axis.vertical));
    // Clamped before the tap sees it. The tap gets the axis as player * 2, plus 1 for vertical, so
    // Vertical2 is 3.
    value = clampf(value, -1.f, 1.f);
    // A recording notes the value as read; playback answers with the recorded one.
    if (ReplayTap* tap = replayTap()) value = tap->axisRead(axis.player * 2 + (axis.vertical ? 1 : 0), value);
    return value;
}

void Input::setAxisOverride(std::string_view name, float value) {
    value = clampf(finiteOrZero(value), -1.f, 1.f);
    auto it =
        std::find_if(m_overrides.begin(), m_overrides.end(), [&](const auto& o) { return o.first == name; });
    // Zero is stored as absence, so the list holds just the axes being driven. A NaN or infinite
    // value has become 0 by now and releases the axis too.
    if (value == 0.f) {
        if (it != m_overrides.end()) m_overrides.erase(it);
        return;
    }
    if (it != m_overrides.end())
        it->second = value;
    else
        m_overrides.emplace_back(std::string(name), value);
}

} // namespace engine
