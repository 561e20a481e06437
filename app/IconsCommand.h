#pragma once
// `ragfight icons`: the app icons of the browser build, drawn by the game's own renderer from
// the title art (the AppIcon scene) and written as PNG files in the sizes phones ask for.
#include <filesystem>
#include <string>
#include <vector>

struct IconsOptions {
    std::filesystem::path contentDir;
    std::filesystem::path out;
};

/// One icon file: its name, its size in pixels, and whether it is the maskable kind (the art
/// inside the middle 80 %, the launcher's mask cutting the rest) or the plain kind (the middle
/// of the same picture, filling the square).
struct IconFile {
    std::string name;
    int size = 0;
    bool maskable = false;
};

/// The files `ragfight icons` writes.
const std::vector<IconFile>& iconFiles();

/// Draws the AppIcon scene headless once and writes every file of iconFiles() into `out`.
/// Returns 0, or 1 after saying why on stderr.
int runIcons(const IconsOptions& options);
