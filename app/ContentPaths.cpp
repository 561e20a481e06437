#include "app/ContentPaths.h"

#include "engine/core/Log.h"

std::filesystem::path defaultContentDir() {
    std::error_code ec;
    if (std::filesystem::is_directory("content", ec)) return std::filesystem::absolute("content", ec);
    return std::filesystem::path(RAGFIGHT_SOURCE_DIR) / "content";
}

bool loadGameContent(engine::Engine&, const std::filesystem::path& contentDir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(contentDir, ec)) {
        engine::log::warn("Content folder {} does not exist: no scenes to load", contentDir.string());
        return true;
    }
    return true;
}
