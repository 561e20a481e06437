// libFuzzer target for a shared level file, as MY LEVELS, `ragfight --import` and `ragfight check
// --level` take one in: any bytes go through the level check on the real content (the limits, then
// the level built and held to the level rules); a file that passes is imported into a scratch
// level folder, read back, pictured for the list and removed again. Nothing may crash, hang or
// leak, and a refused file must leave the folder as it was.
#include "engine/core/ContentDir.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/match/HeadlessSession.h"
#include "game/menu/LevelThumbnail.h"
#include "game/state/CustomLevelStore.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Engine engine;
    static const std::filesystem::path folder = [] {
        engine::log::setConsoleLevel(spdlog::level::off);
        if (!HeadlessSession::loadContentFolder(engine, engine::defaultContentDir())) std::abort();
        const auto dir = std::filesystem::temp_directory_path() / ("ragfight-fuzz-levels-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        return dir;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CustomLevelStore store(folder);
    std::string error;
    const auto id = store.importText(text, "fuzz.json", error);
    if (!id) {
        // A refused file changes nothing: the scratch folder holds no level.
        if (!store.list().empty()) std::abort();
        return 0;
    }
    const auto doc = store.load(*id, error);
    if (!doc) std::abort(); // what was taken in must read back
    (void)levelThumbnail(*doc, ThumbnailColors{});
    if (!store.remove(*id, error)) std::abort();
    return 0;
}
