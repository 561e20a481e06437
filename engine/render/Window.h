#pragma once
// The game's SDL window: landscape 1280 × 720 by default, resizable, high-DPI aware, F11
// toggles borderless fullscreen. Owns SDL's video subsystem while it lives. Main thread only.
#include <stdexcept>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowOptions {
    std::string title = "Ragfight";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool highDpi = true;
    bool fullscreen = false;
};

/// Thrown when the window cannot be made; what() says why (SDL's reason included).
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Window {
public:
    /// Opens the window and sets Screen to its size. Throws WindowError when there is no display
    /// or SDL cannot make the window.
    explicit Window(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// True when SDL can open a video display here; otherwise false with the reason in `reason`.
    /// The app uses it to fall back to a headless run.
    static bool videoAvailable(std::string* reason = nullptr);

    /// Looks at one event from the platform's event pump: F11 toggles fullscreen, size changes
    /// update Screen. Returns true when the event was the window's alone (F11).
    bool handleEvent(const SDL_Event& event);
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!m_fullscreen); }
    bool isFullscreen() const { return m_fullscreen; }

    /// Size in screen pixels (window points).
    int width() const;
    int height() const;
    /// Size of the drawable area in output pixels (larger than width/height on high-DPI screens).
    int pixelWidth() const;
    int pixelHeight() const;
    void setTitle(const std::string& title);

    SDL_Window* sdlWindow() const { return m_window; }

private:
    void syncScreen();
    /// Fullscreen without a window manager: the window itself covers the display, and goes back.
    void coverDisplay(bool on);
    SDL_Window* m_window = nullptr;
    bool m_fullscreen = false;
    int m_windowedX = 0, m_windowedY = 0, m_windowedW = 1280, m_windowedH = 720;
};

} // namespace engine
