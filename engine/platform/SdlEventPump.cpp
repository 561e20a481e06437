/*
 * Sorts SDL events to their receivers. A quit event ends at the Device flag. A focus change first
 * updates the clock and input and then travels on like other events: to the window, and to the
 * input translation if the window does not claim it.
 */
#include "engine/platform/SdlEventPump.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/render/Window.h"

#include <SDL.h>

namespace engine {

SdlEventPump::SdlEventPump(Window* window, SystemClock* clock) : m_window(window), m_clock(clock) {}

void SdlEventPump::pumpAll(Input& input) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handle(e, input);
}

void SdlEventPump::handle(const SDL_Event& e, Input& input) {
    if (e.type == SDL_QUIT) {
        Device::quit();
        return;
    }
    if (e.type == SDL_WINDOWEVENT) {
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) setFocused(false, input);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) setFocused(true, input);
    }
    if (m_window && m_window->handleEvent(e)) return;
    m_events.handle(e, input);
}

void SdlEventPump::setFocused(bool on, Input& input) {
    // A repeated focus event must not pause the clock or drop held input a second time.
    if (on == m_focused) return;
    // Set before the callback below, so onFocusLost already sees focused() as false.
    m_focused = on;
    if (m_clock) {
        if (on)
            m_clock->resume();
        else
            m_clock->pause();
    }
    if (!on) {
        input.reset();
        m_events.forgetFingers();
        if (onFocusLost) onFocusLost();
    }
    log::info("{}", on ? "Window focused: game clock running" : "Window lost focus: game clock paused");
}

} // namespace engine
