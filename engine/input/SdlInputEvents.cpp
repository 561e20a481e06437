/*
 * Translates SDL events into calls on Input and owns the controllers it opens. handle is the entry
 * point: it switches on the event type, maps SDL's identities (touch and finger, controller
 * instance) to the small pointer ids and slots that Input uses, and passes positions on in screen
 * pixels. The mappings live in m_fingers and m_pads, where an index in m_pads is the gamepad slot.
 * A controller must be added before its axis and button events take effect, and a finger's down
 * must come before its motion and up.
 */
#include "engine/input/SdlInputEvents.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>

namespace engine {
namespace {

// Sint16 reaches -32768, which divides to slightly below -1; the clamp brings it back to -1.
float stickValue(Sint16 raw) {
    return clampf(static_cast<float>(raw) / 32767.f, -1.f, 1.f);
}

} // namespace

SdlInputEvents::SdlInputEvents() : m_pads(Input::kMaxGamepads) {}

SdlInputEvents::~SdlInputEvents() {
    closeControllers();
}

// Blanking each pad after closing lets the destructor run after an explicit call without closing a
// controller twice.
void SdlInputEvents::closeControllers() {
    for (Pad& p : m_pads) {
        if (p.controller) SDL_GameControllerClose(p.controller);
        p = Pad{};
    }
}

int SdlInputEvents::pointerFor(int64_t touch, int64_t finger, bool create) {
    for (const Finger& f : m_fingers)
        if (f.touch == touch && f.finger == finger) return f.pointer;
    if (!create) return -1;
    // 0 is the mouse, so fingers start at 1. With ids 1 and 3 in use the loop stops at 2.
    int id = 1;
    while (std::any_of(m_fingers.begin(), m_fingers.end(), [&](const Finger& f) { return f.pointer == id; }))
        ++id;
    m_fingers.push_back({touch, finger, id});
    return id;
}

// SDL gives touch positions as fractions of the window, so 0.25 across a window 1280 wide becomes
// 320. A zero window id means the window with keyboard focus; a missing or zero-sized window
// leaves m_fallbackSize in use.
Vec2 SdlInputEvents::touchToScreen(uint32_t windowId, float x, float y) const {
    Vec2 size = m_fallbackSize;
    SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : SDL_GetKeyboardFocus();
    if (w) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        if (ww > 0 && wh > 0) size = {static_cast<float>(ww), static_cast<float>(wh)};
    }
    return {clampf(x, 0.f, 1.f) * size.x, clampf(y, 0.f, 1.f) * size.y};
}

int SdlInputEvents::slotOfInstance(int32_t instance) const {
    // The controller test matters because an empty pad keeps instance -1.
    for (size_t i = 0; i < m_pads.size(); ++i)
        if (m_pads[i].controller && m_pads[i].instance == instance) return static_cast<int>(i);
    return -1;
}

// Takes a device index, which SDL may renumber as devices come and go. The instance id stays fixed
// while the device is connected, so that is what is stored to match later events.
void SdlInputEvents::addController(int deviceIndex, Input& input) {
    const int32_t instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (instance >= 0 && slotOfInstance(instance) >= 0) return; // already open (start-up repeats)
    auto free = std::find_if(m_pads.begin(), m_pads.end(), [](const Pad& p) { return !p.controller; });
    if (free == m_pads.end()) {
        log::info("Gamepad ignored: all {} gamepad slots are taken", Input::kMaxGamepads);
        return;
    }
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) {
        log::warn("Gamepad could not be opened: {}", SDL_GetError());
        return;
    }
    free->controller = gc;
    free->instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
    const int slot = static_cast<int>(free - m_pads.begin());
    const char* name = SDL_GameControllerName(gc);
    input.gamepadConnected(slot, name ? name : "gamepad");
    log::info("Gamepad {} connected: {}", slot + 1, name ? name : "gamepad");
}

void SdlInputEvents::removeController(int32_t instance, Input& input) {
    const int slot = slotOfInstance(instance);
    if (slot < 0) return;
    Pad& p = m_pads[static_cast<size_t>(slot)];
    SDL_GameControllerClose(p.controller);
    p = Pad{};
    input.gamepadDisconnected(slot);
    log::info("Gamepad {} disconnected", slot + 1);
}

bool SdlInputEvents::handle(const SDL_Event& e, Input& input) {
    switch (e.type) {
    case SDL_KEYDOWN:
        if (!e.key.repeat) input.keyDown(static_cast<int>(e.key.keysym.scancode));
        return true;
    case SDL_KEYUP:
        input.keyUp(static_cast<int>(e.key.keysym.scancode));
        return true;
    case SDL_TEXTINPUT:
        input.textTyped(e.text.text);
        return true;
    case SDL_DROPFILE:
        if (e.drop.file) {
            input.fileDropped(e.drop.file);
            // SDL leaves the path for the receiver to free; fileDropped takes a std::string, so
            // the text has been copied by now.
            SDL_free(e.drop.file);
        }
        return true;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return true; // the finger events carry it
        input.pointerMove(0, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // A touch can also arrive as a synthetic mouse click; taking it would press pointer 0
        // beside the finger's own pointer.
        if (e.button.which == SDL_TOUCH_MOUSEID) return true;
        const Vec2 pos{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
        if (e.button.button != SDL_BUTTON_LEFT) {
            input.mouseMove(pos);
            if (e.button.button == SDL_BUTTON_MIDDLE) input.middleButton(e.type == SDL_MOUSEBUTTONDOWN);
            return true;
        }
        if (e.type == SDL_MOUSEBUTTONDOWN)
            input.pointerDown(0, pos);
        else
            input.pointerUp(0, pos);
        return true;
    }
    case SDL_MOUSEWHEEL:
        // A flipped wheel reports the opposite sign, so it is turned back to keep positive meaning
        // away from the user.
        input.wheel(static_cast<float>(e.wheel.y) * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f));
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const int id = pointerFor(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) return true; // a finger we never saw go down
        const Vec2 pos = touchToScreen(e.tfinger.windowID, e.tfinger.x, e.tfinger.y);
        if (e.type == SDL_FINGERDOWN) {
            input.pointerDown(id, pos);
        } else if (e.type == SDL_FINGERMOTION) {
            input.pointerMove(id, pos);
        } else {
            input.pointerUp(id, pos);
            // Frees the id after pointerUp has used it. The next finger down may get it again
            // within the same frame, which pointerDown treats as a fresh press.
            std::erase_if(m_fingers, [&](const Finger& f) { return f.pointer == id; });
        }
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
        addController(e.cdevice.which, input);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        removeController(e.cdevice.which, input);
        return true;
    case SDL_CONTROLLERAXISMOTION: {
        const int slot = slotOfInstance(e.caxis.which);
        // Axes beyond GamepadAxis and controllers without a slot are dropped, yet still count as
        // input events.
        if (slot < 0 || e.caxis.axis >= static_cast<int>(GamepadAxis::Count)) return true;
        input.gamepadAxis(slot, static_cast<GamepadAxis>(e.caxis.axis), stickValue(e.caxis.value));
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const int slot = slotOfInstance(e.cbutton.which);
        if (slot < 0 || e.cbutton.button >= static_cast<int>(GamepadButton::Count)) return true;
        input.gamepadButton(slot, static_cast<GamepadButton>(e.cbutton.button),
                            e.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    }
    default:
        return false;
    }
}

bool SdlInputEvents::rumble(int slot, float strength, int milliseconds) {
    if (slot < 0 || slot >= static_cast<int>(m_pads.size())) return false;
    SDL_GameController* gc = m_pads[static_cast<size_t>(slot)].controller;
    if (!gc) return false;
    // Maps 0..1 onto the 16-bit motor range, truncating: 0.5 gives 32767. Both motors get the same
    // level.
    const auto level = static_cast<Uint16>(clampf(strength, 0.f, 1.f) * 0xFFFF);
    // A negative duration becomes 0 instead of wrapping to a huge unsigned one. SDL returns 0 on
    // success.
    return SDL_GameControllerRumble(gc, level, level, static_cast<Uint32>(std::max(0, milliseconds))) == 0;
}

int SdlInputEvents::firstGamepadSlot() const {
    for (size_t i = 0; i < m_pads.size(); ++i)
        if (m_pads[i].controller) return static_cast<int>(i);
    return -1;
}

} // namespace engine
