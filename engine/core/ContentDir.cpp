/*
 * Holds the process-wide content folder together with the callbacks that drop data loaded from the
 * previous one. Changing the folder stores the new path and then runs the callbacks. Two separate
 * checks vet a path named by content and the file it leads to.
 */
#include "engine/core/ContentDir.h"

#include <utility>
#include <vector>

#ifndef RAGFIGHT_CONTENT_DIR
#define RAGFIGHT_CONTENT_DIR RAGFIGHT_SOURCE_DIR "/content"
#endif

namespace engine {
namespace {
// A function-local static is built on first use, so file-scope initialisers elsewhere can call in
// whatever their order.
std::filesystem::path& current() {
    static std::filesystem::path dir = defaultContentDir();
    return dir;
}
std::vector<void (*)()>& listeners() {
    static std::vector<void (*)()> list;
    return list;
}
} // namespace

std::filesystem::path defaultContentDir() {
    return std::filesystem::path(RAGFIGHT_CONTENT_DIR);
}

const std::filesystem::path& contentDir() {
    return current();
}

bool onContentDirChanged(void (*forget)()) {
    listeners().push_back(forget);
    return true;
}

// Any ".." part fails, so "a/../b" is refused although it would resolve inside.
bool isInsideContentPath(const std::filesystem::path& path) {
    if (path.empty() || path.has_root_name() || path.has_root_directory()) return false;
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

std::string contentFileProblem(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return "file not found (expected " + file.string() + ")";
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return "cannot read the file (" + ec.message() + ")";
    if (size > kMaxContentFileBytes)
        return "the file is too large: " + std::to_string(size) + " bytes (expected at most " +
               std::to_string(kMaxContentFileBytes) + ")";
    return {};
}

void setContentDir(std::filesystem::path dir) {
    // Paths compare by their text: "content" and "./content" count as a change.
    if (dir == current()) return;
    current() = std::move(dir);
    for (auto* forget : listeners())
        forget();
}

} // namespace engine
