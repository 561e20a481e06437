#pragma once
// The size of the screen the game is drawn on, in screen pixels (window points for a window;
// on a high-DPI display the backend draws at the finer resolution underneath). Kept up to date
// by the window and the render system; read by the camera, the UI and the game.
namespace engine {

struct Screen {
    static inline int width = 1280;
    static inline int height = 720;
    /// Output pixels per screen pixel (2 on a typical high-DPI display, 1 offscreen).
    static inline float pixelRatio = 1.f;
};

} // namespace engine
