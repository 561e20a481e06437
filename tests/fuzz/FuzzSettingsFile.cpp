// libFuzzer target for the settings file reader: any bytes go through the parser; text it accepts
// must come out of the store's own writer and back in unchanged. Nothing may crash, hang or leak.
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

bool sameValues(const std::map<std::string, engine::SettingsStore::Value>& a,
                const std::map<std::string, engine::SettingsStore::Value>& b) {
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        if (ia->first != ib->first || ia->second.index() != ib->second.index()) return false;
        if (const float* f = std::get_if<float>(&ia->second)) {
            const float g = std::get<float>(ib->second);
            if (!(std::isnan(*f) && std::isnan(g)) && *f != g) return false;
        } else if (ia->second != ib->second) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path dir = [] {
        engine::log::setConsoleLevel(spdlog::level::off);
        auto d = std::filesystem::temp_directory_path() / ("fuzz-settings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    auto values = engine::SettingsStore::parseFileText(text, problem);
    if (!values) {
        if (problem.empty()) std::abort(); // a refusal always says why
        return 0;
    }
    // Accepted text: the store loads it from disk, writes it back and reads the same values again.
    {
        std::ofstream(dir / "settings.json", std::ios::binary | std::ios::trunc)
            .write(text.data(), text.size());
        engine::SettingsStore store(dir);
        store.setInt("FUZZ", 1);
        store.save();
        store.flush();
    }
    std::ifstream in(dir / "settings.json", std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto again = engine::SettingsStore::parseFileText(written, problem);
    if (!again) std::abort();
    values->insert_or_assign("FUZZ", 1);
    if (!sameValues(*values, *again)) std::abort();
    return 0;
}
