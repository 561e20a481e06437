#pragma once
// Where content lives: scenes/, prefabs/, resources/, physics.json.
//
// The default is the source tree's content/ folder (compile definition RAGFIGHT_CONTENT_DIR,
// overridable at build time); the program sets another with `--content DIR`.
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

/// The content folder in use.
const std::filesystem::path& contentDir();
/// Uses `dir` from now on and forgets every template loaded from the previous folder.
/// Call between scenes (templates already instantiated stay as they are).
void setContentDir(std::filesystem::path dir);
/// Registers a function that forgets whatever was loaded from the previous folder; every
/// setContentDir that changes the folder calls it. Safe during static initialisation.
bool onContentDirChanged(void (*forget)());
/// The built-in default (RAGFIGHT_CONTENT_DIR).
std::filesystem::path defaultContentDir();
/// True for a path content may name: relative, and with no ".." part, so that it resolves inside
/// the content folder ("fonts/Title.ttf"; not "/etc/passwd" or "../../x").
bool isInsideContentPath(const std::filesystem::path& path);

/// How large a file read from the content folder may be (documents, images, fonts, sounds): far
/// beyond anything the game ships, and far below what reading and checking one costs in memory.
inline constexpr std::uintmax_t kMaxContentFileBytes = 16u << 20;
/// Empty when `file` is a regular file of at most kMaxContentFileBytes; otherwise what is wrong
/// ("file not found (expected ...)", "the file is too large: N bytes (expected at most ...)").
std::string contentFileProblem(const std::filesystem::path& file);

} // namespace engine
