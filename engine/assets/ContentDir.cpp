/*
 * Keeps the process-wide content folder in a function-local static that starts at the built-in
 * default, and drops what was loaded from the old folder when it changes.
 */
#include "engine/assets/ContentDir.h"

#include "engine/assets/PhysicsSettingsFile.h"
#include "engine/assets/PrefabLibrary.h"

#ifndef RAGFIGHT_CONTENT_DIR
#define RAGFIGHT_CONTENT_DIR RAGFIGHT_SOURCE_DIR "/content"
#endif

namespace engine {
namespace {
std::filesystem::path& current() {
    static std::filesystem::path dir = defaultContentDir();
    return dir;
}
} // namespace

std::filesystem::path defaultContentDir() {
    return std::filesystem::path(RAGFIGHT_CONTENT_DIR);
}

const std::filesystem::path& contentDir() {
    return current();
}

void setContentDir(std::filesystem::path dir) {
    // Setting the same folder again keeps the cached templates and physics settings.
    if (dir == current()) return;
    current() = std::move(dir);
    PrefabLibrary::instance().clear();
    resetContentPhysicsSettings();
}

} // namespace engine
