#include "engine/platform/FileExchange.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {
std::optional<FileExchange::Picked> g_picked;

#ifdef __EMSCRIPTEN__
// Files pass through the page's memory file system: the page reads a download from here and
// writes a picked file here, so no buffer crosses between the two.
constexpr const char* kOutgoing = "/tmp/ragfight-download";
#endif
} // namespace

bool FileExchange::throughBrowser() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

bool FileExchange::offerDownload(const std::string& name, const std::string& bytes) {
#ifdef __EMSCRIPTEN__
    {
        std::ofstream out(kOutgoing, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) {
            log::error("Download {}: cannot stage the file", name);
            return false;
        }
    }
    // clang-format off
    return EM_ASM_INT({
        if (typeof Module.offerDownload !== "function") return 0;
        Module.offerDownload(UTF8ToString($0), UTF8ToString($1));
        return 1;
    }, name.c_str(), kOutgoing) != 0;
    // clang-format on
#else
    (void)name;
    (void)bytes;
    return false;
#endif
}

bool FileExchange::askForFile(const std::string& extension) {
#ifdef __EMSCRIPTEN__
    // clang-format off
    return EM_ASM_INT({
        if (typeof Module.pickFile !== "function") return 0;
        Module.pickFile(UTF8ToString($0));
        return 1;
    }, extension.c_str()) != 0;
    // clang-format on
#else
    (void)extension;
    return false;
#endif
}

std::optional<FileExchange::Picked> FileExchange::takePicked() {
    std::optional<Picked> out = std::move(g_picked);
    g_picked.reset();
    return out;
}

void FileExchange::deliver(Picked file) {
    g_picked = std::move(file);
}

} // namespace engine

#ifdef __EMSCRIPTEN__
// The page calls this once the player has picked a file, after writing it at `path`; with an
// empty path when the chooser was closed without one.
extern "C" EMSCRIPTEN_KEEPALIVE void ragfight_file_picked(const char* name, const char* path) {
    engine::FileExchange::Picked file;
    if (!path || !*path) {
        file.cancelled = true;
        engine::FileExchange::deliver(std::move(file));
        return;
    }
    std::ifstream in(path, std::ios::binary);
    file.name = name ? name : "";
    file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) engine::log::warn("Picked file {}: cannot be read", file.name);
    std::remove(path);
    engine::FileExchange::deliver(std::move(file));
}
#endif
