/*
 * Opens the game's SDL window and keeps the global Screen values in step with it. The constructor
 * takes one reference on SDL's video subsystem, and the destructor gives it back after destroying
 * the window. syncScreen() runs after construction, after a successful fullscreen switch and on
 * the window's own size events.
 */
#include "engine/render/Window.h"

#include "engine/core/Log.h"
#include "engine/render/Screen.h"

#include <SDL.h>

namespace engine {

bool Window::videoAvailable(std::string* reason) {
    // Video already runs, so there is nothing to open or give back.
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (reason) *reason = SDL_GetError();
        return false;
    }
    const int displays = SDL_GetNumVideoDisplays();
    if (displays < 1 && reason) *reason = std::string("no video display found: ") + SDL_GetError();
    // SDL counts initialisations per subsystem, so this undoes only the one made by this probe.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return displays >= 1;
}

Window::Window(const WindowOptions& o) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw WindowError(std::string("Cannot open the game window: no video display (") + SDL_GetError() +
                          ")");
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int w = o.width > 0 ? o.width : 1280, h = o.height > 0 ? o.height : 720;
    m_window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!m_window) {
        // Copied first because the shutdown below may replace SDL's message. A throwing
        // constructor gets no destructor call, so the subsystem must be released here.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("Cannot open the game window (" + std::to_string(w) + "x" + std::to_string(h) +
                          "): " + why);
    }
    SDL_SetWindowMinimumSize(m_window, 320, 180);
    m_fullscreen = o.fullscreen;
    syncScreen();
}

Window::~Window() {
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::handleEvent(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11) {
        // Repeats from a held key are swallowed without toggling again.
        if (!e.key.repeat) toggleFullscreen();
        return true;
    }
    if (e.type == SDL_WINDOWEVENT && e.window.windowID == SDL_GetWindowID(m_window) &&
        (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
        syncScreen();
    return false;
}

void Window::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::warn("Cannot switch fullscreen {}: {}", on ? "on" : "off", SDL_GetError());
        return;
    }
    // Reached only when SDL accepted the switch, so a failure leaves the flag and Screen as they
    // were.
    m_fullscreen = on;
    syncScreen();
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return h;
}

int Window::pixelWidth() const {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(m_window, &w, &h);
    return w;
}

int Window::pixelHeight() const {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(m_window, &w, &h);
    return h;
}

void Window::setTitle(const std::string& title) {
    SDL_SetWindowTitle(m_window, title.c_str());
}

void Window::syncScreen() {
    Screen::width = width();
    Screen::height = height();
    // 2560 output pixels across 1280 points give 2; a zero width gives 1 instead of dividing by
    // zero.
    Screen::pixelRatio =
        Screen::width > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(Screen::width) : 1.f;
}

} // namespace engine
