#pragma once
// The frame loop of a web build. A page may not block, so instead of the desktop's while loop
// the browser calls the game once per display refresh (requestAnimationFrame) and BrowserLoop
// runs a frame on those callbacks that keep the game at 60 frames a second; faster displays
// have callbacks skipped. It also tells the page how the game is doing (started, first frame,
// failed, ended, frame cost) through the page's `Module.onGameEvent(name, detail)`.
//
// Only web builds (__EMSCRIPTEN__) compile it; the desktop build has its own loop in App.
#include <functional>
#include <string>

namespace engine {

class BrowserLoop {
public:
    /// Hands `frame` to the browser and returns at once. `frame` runs once per 1/60 s until it
    /// returns false; then `finished` runs once. The captured objects must outlive the loop.
    static void run(std::function<bool()> frame, std::function<void()> finished);
    /// Tells the page about the game: "first-frame", "failed", "ended" and "frame-cost".
    static void tellPage(const std::string& event, const std::string& detail = {});
};

} // namespace engine
