#pragma once
// Scripted play: tests, `ragfight sim` and the autoplay bot press the game's buttons exactly as
// a player's click would (the button's bound handlers, only while it is active, enabled and
// interactable). A button is named by its object path from a root, "/Canvas/GUIPlay/ButtonStart"
// (the leading slash is optional); the active scene is searched first, then the objects kept
// across scene loads (an advert's close button lives there).
#include <string_view>

namespace engine {

class Button;
class GameObject;

namespace scripted {

/// The object at `path`, active in its hierarchy or not; nullptr when there is none.
GameObject* findObject(std::string_view path);
/// The button at `path` if a click on it would do something now; nullptr otherwise.
Button* pressableButton(std::string_view path);
/// Clicks the button at `path`. False (and nothing happens) when it is missing, hidden,
/// disabled or not interactable.
bool press(std::string_view path);

} // namespace scripted
} // namespace engine
