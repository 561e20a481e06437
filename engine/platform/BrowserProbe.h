#pragma once
// What a web build's page may read from the game, for people debugging a page and for the
// browser test: where a UI object is on the screen, so that a test can touch it like a player
// who sees it. Nothing here changes the game; presses still go through real touch events.
//
// Only web builds (__EMSCRIPTEN__) compile it. The page calls the C function
//   ragfight_screen_rect(path) -> "x y w h screenWidth screenHeight" or "" (no such object)
// in screen pixels (CSS pixels of the canvas, origin top-left).
#include <string>
#include <string_view>

namespace engine {

class BrowserProbe {
public:
    /// The screen rectangle of the object at `path` (as scripted::findObject names it) with its
    /// RectTransform, followed by the screen size; empty when there is no such object or it is
    /// not active.
    static std::string screenRect(std::string_view path);
};

} // namespace engine
