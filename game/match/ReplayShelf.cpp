/*
 * Stores finished matches as files in two folders, one that is trimmed and one that is not, and
 * lists, moves, copies and deletes them. The file name carries the data between the steps:
 * fileName builds it with the date first, readName takes it apart again for list, and list and
 * rotate sort by it instead of by file times. New names pass through freeName, so a file already
 * there is not chosen as the target. Failures come back as false or an empty optional, with the
 * reason in error.
 */
#include "game/match/ReplayShelf.h"

#include "engine/storage/SettingsStore.h"

#include <fmt/format.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace {

constexpr const char* kExtension = ".rfrp";

// Letters, digits and '-' stay; anything else (a space in "2 Player") becomes '-'.
std::string namePart(const std::string& s) {
    // An underscore becomes '-' too, so within a name built by fileName '_' only separates the
    // parts. The cast is needed because isalnum is undefined for negative char values.
    std::string out;
    for (char c : s) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-') ? c : '-';
    return out.empty() ? std::string("match") : out;
}

// "2027-01-03_17-58-59_Arena_won" into its date and result; the scene comes from the header.
void readName(const std::string& stem, ReplayShelf::Entry& e) {
    // The date part is 19 characters long; a stem without that shape, such as that of a renamed
    // file, leaves the date empty.
    if (stem.size() >= 19 && stem[4] == '-' && stem[10] == '_') {
        e.date = stem.substr(0, 10) + " " + stem.substr(11, 8);
        std::replace(e.date.begin() + 11, e.date.end(), '-', ':');
    }
    // Searched for anywhere in the stem, not just at its end, because freeName may have added a
    // number: "..._Arena_won_2" still gives "won".
    for (const char* r : {"won", "lost", "draw", "left", "bug"}) {
        const std::string tail = std::string("_") + r;
        if (stem.size() > tail.size() && stem.find(tail) != std::string::npos) e.result = r;
    }
}

} // namespace

std::optional<ReplayShelf> ReplayShelf::ofDataFolder() {
    const fs::path settings = engine::SettingsStore::instance().filePath();
    if (settings.empty()) return std::nullopt;
    return ReplayShelf(settings.parent_path() / "replays");
}

std::string ReplayShelf::fileName(const std::string& scene, const std::string& result, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d_%H-%M-%S", &local);
    return fmt::format("{}_{}_{}{}", date, namePart(scene), namePart(result), kExtension);
}

fs::path ReplayShelf::freeName(const fs::path& dir, const std::string& name) {
    fs::path p = dir / name;
    // The error_code overload does not throw; when the lookup fails it returns false, and the name
    // is then taken as free.
    std::error_code ec;
    for (int n = 2; fs::exists(p, ec) && n < 1000; ++n)
        p = dir / (fs::path(name).stem().string() + "_" + std::to_string(n) + kExtension);
    return p;
}

std::vector<ReplayShelf::Entry> ReplayShelf::list() const {
    std::vector<Entry> out;
    for (const fs::path& dir : {recent(), m_folder}) {
        // A folder that does not exist sets ec, so its loop is skipped and the other folder is
        // still read.
        std::error_code ec;
        for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
            if (it->path().extension() != kExtension) continue;
            std::string error;
            const auto file = engine::replay::File::load(it->path(), error);
            if (!file) continue;
            Entry e;
            e.file = it->path();
            e.scene = file->header.scene;
            e.seconds = static_cast<double>(file->header.frames) / 60.0;
            // The folder alone decides whether a replay counts as kept; nothing in the file
            // records it.
            e.kept = dir == m_folder;
            readName(it->path().stem().string(), e);
            out.push_back(std::move(e));
        }
    }
    // Compares bare file names, since full paths would group the entries by folder instead of
    // mixing kept and recent ones by date.
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        return a.file.filename().string() > b.file.filename().string();
    });
    return out;
}

void ReplayShelf::rotate() const {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::directory_iterator(recent(), ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->path().extension() == kExtension && it->is_regular_file(ec)) files.push_back(it->path());
    if (files.size() <= kLast) return;
    // The names begin with the date, so the oldest sort first.
    std::sort(files.begin(), files.end());
    // The sum on the left avoids an unsigned subtraction. With 23 files and kLast at 20, indexes
    // 0, 1 and 2 are removed. A failed removal is ignored, so add still reports its match as
    // written.
    for (size_t i = 0; i + kLast < files.size(); ++i) fs::remove(files[i], ec);
}

std::optional<fs::path> ReplayShelf::add(const engine::replay::File& replay, const std::string& result, std::time_t when,
                                         std::string& error) {
    std::error_code ec;
    fs::create_directories(recent(), ec);
    if (ec) {
        error = fmt::format("cannot make the replays folder {}: {}", recent().string(), ec.message());
        return std::nullopt;
    }
    const fs::path path = freeName(recent(), fileName(replay.header.scene, result, when));
    if (!replay.save(path, error)) return std::nullopt;
    // Runs only after the save has succeeded, so a failed write costs no older replay.
    rotate();
    return path;
}

bool ReplayShelf::keep(const fs::path& file, std::string& error) {
    std::error_code ec;
    fs::create_directories(m_folder, ec);
    const fs::path to = freeName(m_folder, file.filename().string());
    // The move also takes the file out of the set that rotate counts. An error from making the
    // folder is overwritten here, but the rename into a missing folder then fails and reports its
    // own.
    fs::rename(file, to, ec);
    if (ec) error = fmt::format("cannot keep {}: {}", file.string(), ec.message());
    return !ec;
}

bool ReplayShelf::remove(const fs::path& file, std::string& error) {
    std::error_code ec;
    // Returns false both on an error and when there was no such file; ec is set only in the first
    // case, which picks the message.
    if (!fs::remove(file, ec)) {
        error = fmt::format("cannot delete {}: {}", file.string(), ec ? ec.message() : "it is not there");
        return false;
    }
    return true;
}

std::optional<fs::path> ReplayShelf::exportTo(const fs::path& file, const fs::path& folder, std::string& error) const {
    // Loaded and saved again instead of copied byte by byte, so a file that does not load is
    // refused before anything is written.
    auto replay = engine::replay::File::load(file, error);
    if (!replay) return std::nullopt;
    const fs::path to = freeName(folder, file.filename().string());
    if (!replay->save(to, error)) return std::nullopt;
    return to;
}

std::optional<fs::path> ReplayShelf::import(const fs::path& file, std::string& error) {
    const auto replay = engine::replay::File::load(file, error);
    if (!replay) return std::nullopt;
    std::error_code ec;
    fs::create_directories(m_folder, ec);
    // A shared file keeps the name it came with when that is a replay's clear name.
    std::string name = file.filename().string();
    // A file with another extension would be passed over by list and rotate, so it gets a new name
    // from its header's scene, such as "imported_Arena.rfrp".
    if (file.extension() != kExtension) name = fmt::format("imported_{}{}", namePart(replay->header.scene), kExtension);
    const fs::path to = freeName(m_folder, name);
    if (!replay->save(to, error)) return std::nullopt;
    return to;
}
