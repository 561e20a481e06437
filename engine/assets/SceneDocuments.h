#pragma once
// Scenes from content: every content/scenes/<Name>.json is a scene called <Name>, and
// content/scenes/build.json gives the build list ({"scenes": ["Menu", "UiDemo", ...]}, index 0 = menu).
#include "engine/assets/ContentProblems.h"

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class SceneManager;

/// Scene names found in dir/scenes (file stems, sorted; build.json excluded).
std::vector<std::string> contentSceneNames(const std::filesystem::path& dir);

/// Reads dir/scenes/build.json. Unknown scenes and malformed entries are problems; the names that
/// exist are returned in order.
std::vector<std::string> readBuildList(const std::filesystem::path& dir, ContentProblems& problems);

/// Registers a scene source for every scene file of contentDir() and sets the build list; also
/// applies contentDir()/physics.json to the physics engine.
/// A source reads its file when the scene loads; a broken file logs its problems and the
/// current scene stays. Returns the number of scenes registered. Without `problems`, problems of
/// the build list and the physics settings are logged; with it, those of the physics settings
/// (checked as the content check does) and those of a build list that cannot be read or whose
/// first entry is no scene go there instead, so that a game can refuse to play on them; problems
/// with later entries of the build list are logged and those entries left out.
int registerContentScenes(SceneManager& scenes, ContentProblems* problems = nullptr);

} // namespace engine
