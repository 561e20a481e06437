/*
 * Opens the game's SDL window, switches it in and out of fullscreen and copies its size into the
 * global Screen. The constructor takes a reference on SDL's video subsystem that the destructor
 * gives back, and videoAvailable can probe for a display before any window exists. Afterwards
 * changes arrive through handleEvent or setFullscreen, and both refresh Screen through syncScreen.
 * At each switch setFullscreen asks whether a window manager is running and picks SDL's desktop
 * fullscreen or coverDisplay accordingly.
 */
#include "engine/render/Window.h"

#include "engine/core/Log.h"
#include "engine/render/Screen.h"

#include <SDL.h>

#include <algorithm>

#if defined(RAGFIGHT_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace engine {
namespace {
/// Whether the window is on an X display that no window manager runs: there a request for
/// fullscreen is left unanswered (SDL takes the window for display-sized while it stays as it
/// was), so the window has to cover the display itself. A manager announces itself with
/// _NET_SUPPORTING_WM_CHECK on the root window.
bool onX11WithoutWindowManager([[maybe_unused]] SDL_Window* window) {
#if defined(RAGFIGHT_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo reads this version to know the struct's layout, so it must be filled in
    // before the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* d = info.info.x11.display;
    // With True the atom is looked up, not created: None means no program on this X server has
    // ever used the name, so no manager has announced itself.
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return true;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    const int rc = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format,
                                      &count, &left, &data);
    const bool managed = rc == Success && type == XA_WINDOW && count == 1;
    // Xlib allocates this buffer, so it goes back through XFree whatever the property turned out
    // to hold.
    if (data) XFree(data);
    return !managed;
#else
    return false;
#endif
}
} // namespace

bool Window::videoAvailable(std::string* reason) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (reason) *reason = SDL_GetError();
        return false;
    }
    const int displays = SDL_GetNumVideoDisplays();
    if (displays < 1 && reason) *reason = std::string("no video display found: ") + SDL_GetError();
    // Gives back only the probe's own reference; the constructor takes another. The reason is
    // built above because shutting down may change SDL's error text.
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
    // Each side falls back by itself: 0 × 600 opens as 1280 × 600.
    const int w = o.width > 0 ? o.width : 1280, h = o.height > 0 ? o.height : 720;
    m_window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!m_window) {
        // Copied before the subsystem is released, which could replace the message. The release is
        // done by hand because a constructor that throws never reaches its destructor.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("Cannot open the game window (" + std::to_string(w) + "x" + std::to_string(h) +
                          "): " + why);
    }
    SDL_SetWindowMinimumSize(m_window, 320, 180);
    // Opened as a window first, so that fullscreen works the same with or without a manager.
    syncScreen();
    if (o.fullscreen) setFullscreen(true);
}

Window::~Window() {
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::handleEvent(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11) {
        // Key repeats are swallowed without toggling, otherwise holding F11 would flip the window
        // back and forth.
        if (!e.key.repeat) toggleFullscreen();
        return true;
    }
    if (e.type == SDL_WINDOWEVENT && e.window.windowID == SDL_GetWindowID(m_window) &&
        (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
        syncScreen();
    return false;
}

void Window::setFullscreen(bool on) {
    // Besides saving work, this keeps a second "on" from overwriting the remembered windowed place
    // and size with those of the covered display.
    if (on == m_fullscreen) return;
    if (onX11WithoutWindowManager(m_window)) {
        coverDisplay(on);
        m_fullscreen = on;
        syncScreen();
        return;
    }
    if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::warn("Cannot switch fullscreen {}: {}", on ? "on" : "off", SDL_GetError());
        // The flag stays as it was, so the next toggle tries the same switch again.
        return;
    }
    m_fullscreen = on;
    syncScreen();
}

void Window::coverDisplay(bool on) {
    if (on) {
        // Borderless, at the display's place and size; the window's own place is kept for later.
        SDL_GetWindowPosition(m_window, &m_windowedX, &m_windowedY);
        SDL_GetWindowSize(m_window, &m_windowedW, &m_windowedH);
        SDL_Rect display{0, 0, 0, 0};
        // A failed display lookup gives a negative index; max turns it into display 0.
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(m_window)), &display) != 0) {
            log::warn("Cannot switch fullscreen on: {}", SDL_GetError());
            return;
        }
        SDL_SetWindowBordered(m_window, SDL_FALSE);
        SDL_SetWindowPosition(m_window, display.x, display.y);
        SDL_SetWindowSize(m_window, display.w, display.h);
        SDL_RaiseWindow(m_window);
    } else {
        SDL_SetWindowBordered(m_window, SDL_TRUE);
        SDL_SetWindowSize(m_window, m_windowedW, m_windowedH);
        SDL_SetWindowPosition(m_window, m_windowedX, m_windowedY);
    }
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
    // A 1280-point window with 2560 output pixels gives 2. A width of 0 gives 1 and avoids the
    // division by zero.
    Screen::pixelRatio =
        Screen::width > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(Screen::width) : 1.f;
}

} // namespace engine
