#pragma once
// Scene changes started from the menu, and the calls the menu makes into the fade, camera and
// music components of its scene.
#include <string>

namespace engine {
class GameObject;
}

namespace MenuFlow {

/// Requests the level scene `name`. When the game has no such scene: one log line, the menu
/// clears its fade and shows the level list again, and false is returned.
bool loadLevelScene(const std::string& name);
/// Requests the scene `name` (endless, two-player). When it does not exist: one log line, the
/// menu clears its fade and shows the title screen again, and false is returned.
bool loadScene(const std::string& name);
/// Stops the background music, if a music component is live.
void stopMusic();

/// Calls the handler `handler` of the first component of type `type` on `go` (or, with `go`
/// null, on any live object), with a float argument where the handler takes one. False when
/// there is no such component or handler.
bool call(engine::GameObject* go, const char* type, const char* handler, float arg = 0.f);

} // namespace MenuFlow
