#pragma once
// Scripted play: tests, `ragfight sim` and the autoplay bot press the game's buttons exactly as
// a player's click would (the button's bound handlers, only while it is active, enabled and
// interactable). A button is named by its object path from a root, "/Canvas/GUIPlay/ButtonStart"
// (the leading slash is optional); the active scene is searched first, then the objects kept
// across scene loads (an advert's close button lives there).
//
// A scripted press goes where a finger would: the centre of the button's rectangle on the
// screen is hit-tested as a pointer going down there would be (UiSystem::pressTargetAt), and
// the press fails unless that tap reaches the button itself. So a button covered by another
// panel, one without a graphic that takes pointers, or one scrolled out of its view cannot be
// pressed by a script either.
#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Button;
class GameObject;

namespace scripted {

/// The object at `path`, active in its hierarchy or not; nullptr when there is none.
GameObject* findObject(std::string_view path);
/// The path that findObject resolves to `go` ("/Root/Child/..."), whether or not an earlier
/// sibling of the same name would be found first (see pressablePaths).
std::string pathOf(const GameObject& go);

/// Where a player would tap the object: the centre of its rectangle on the screen (pixels,
/// y down); none when it has no RectTransform.
std::optional<Vec2> tapPoint(const GameObject& go);

/// Why a click on the button at `path` would do nothing now, as a sentence naming the path:
/// missing, hidden, disabled, not interactable, or a tap at its centre reaching something
/// else (named) or nothing. Empty when a click would work.
std::string whyNotPressable(std::string_view path);
/// The button at `path` if a tap at its centre would press it now; nullptr otherwise.
Button* pressableButton(std::string_view path);
/// Clicks the button at `path`. False (and nothing happens) when whyNotPressable names a
/// reason; that reason is written to `why` when given.
bool press(std::string_view path, std::string* why = nullptr);

/// The path of every button of the live scenes that press() would press now, in scene order
/// (the active scene's, then the kept objects'). A button whose path an earlier object of the same name shadows is left
/// out: no path names it.
std::vector<std::string> pressablePaths();

} // namespace scripted
} // namespace engine
