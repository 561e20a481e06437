// The player's level documents in the data folder (LevelFiles.h).
#include "game/editor/LevelFiles.h"

#include "engine/storage/SettingsStore.h"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace levelfiles {

namespace {

// The id becomes part of a file name, so only 1 to 64 ASCII letters, digits, _ and - pass. Dots
// and slashes are refused, so an id such as "../x" cannot name a path outside the levels folder.
bool validId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

} // namespace

fs::path folder() {
    const fs::path settings = engine::SettingsStore::instance().filePath();
    // An empty path is passed on as it is; adding "levels" to it would give a folder relative to
    // the working directory, and save could no longer tell that there is no data folder.
    return settings.empty() ? fs::path() : settings.parent_path() / "levels";
}

std::string save(const std::string& id, const nlohmann::json& scene) {
    if (!validId(id)) return "the level id '" + id + "' is not a plain name (expected letters, digits, _ and -)";
    const fs::path dir = folder();
    if (dir.empty()) return "the game keeps no data folder in this run";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return "cannot make " + dir.string() + ": " + ec.message();
    const fs::path file = dir / (id + ".json"), tmp = dir / (id + ".json.tmp");
    fs::remove(tmp, ec);
    {
        // The inner scope closes the stream before the rename, which Windows may refuse while the
        // file is open.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << scene.dump(1) << '\n';
        // Buffered bytes reach the file here, so a failed write shows in the test below and the
        // old level is not replaced.
        out.flush();
        if (!out) {
            fs::remove(tmp, ec);
            return "cannot write " + tmp.string();
        }
    }
    fs::rename(tmp, file, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return "cannot rename onto " + file.string() + ": " + ec.message();
    }
    return {};
}

std::optional<nlohmann::json> load(const std::string& id, std::string& error) {
    if (!validId(id)) {
        error = "the level id '" + id + "' is not a plain name";
        return std::nullopt;
    }
    const fs::path file = folder() / (id + ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns exceptions off: malformed text gives a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded()) {
        error = file.string() + ": not a JSON document";
        return std::nullopt;
    }
    return doc;
}

// Takes the lowest free number, so gaps are filled: with level1 and level3 saved it returns
// level2. Without a data folder the answer is level1 at once.
std::string freshId() {
    const fs::path dir = folder();
    for (int n = 1;; ++n) {
        const std::string id = "level" + std::to_string(n);
        std::error_code ec;
        if (dir.empty() || !fs::exists(dir / (id + ".json"), ec)) return id;
    }
}

} // namespace levelfiles
