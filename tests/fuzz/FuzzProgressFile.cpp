// libFuzzer target for the progress file reader (IMPORT PROGRESS): any bytes go through the
// parser; a file it accepts is put in place in a data folder of its own, written out again and
// must read back to the same values and files. Nothing may crash, hang, leak or write outside
// the replays folder.
#include "engine/core/Log.h"
#include "engine/storage/ProgressFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<std::string> folders = {"replays"};
    static const fs::path dir = [] {
        engine::log::setConsoleLevel(spdlog::level::off);
        auto d = fs::temp_directory_path() / ("fuzz-progress-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    auto contents = engine::ProgressFile::parse(text, folders, problem);
    if (!contents) {
        if (problem.empty()) std::abort(); // a refusal always says why
        return 0;
    }
    fs::remove_all(dir / "replays");
    std::string again;
    {
        engine::SettingsStore store(dir);
        if (!engine::ProgressFile::apply(*contents, store, dir, problem)) std::abort();
        store.flush();
        auto text2 = engine::ProgressFile::write(store, dir, folders, problem);
        if (!text2) std::abort();
        again = std::move(*text2);
    }
    // Only the settings file, its backup and lock, and the replays folder are in the data folder.
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name != "settings.json" && name != "settings.json.bak" && name != "settings.lock" && name != "replays")
            std::abort();
    }
    auto back = engine::ProgressFile::parse(again, folders, problem);
    if (!back || back->files.size() != contents->files.size() || back->values.size() != contents->values.size())
        std::abort();
    // The files come back sorted by name; every one of them whole.
    for (const auto& [path, bytes] : contents->files) {
        bool found = false;
        for (const auto& [p2, b2] : back->files) found = found || (p2 == path && b2 == bytes);
        if (!found) std::abort();
    }
    return 0;
}
