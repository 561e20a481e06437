#pragma once
// Where content lives: scenes/, prefabs/, resources/, physics.json.
//
// The default is the source tree's content/ folder (compile definition RAGFIGHT_CONTENT_DIR,
// overridable at build time); the program sets another with `--content DIR`.
#include <filesystem>

namespace engine {

/// The content folder in use.
const std::filesystem::path& contentDir();
/// Uses `dir` from now on and forgets every template loaded from the previous folder.
/// Call between scenes (templates already instantiated stay as they are).
void setContentDir(std::filesystem::path dir);
/// The built-in default (RAGFIGHT_CONTENT_DIR).
std::filesystem::path defaultContentDir();

} // namespace engine
