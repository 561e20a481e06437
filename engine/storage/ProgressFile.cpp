/*
 * Packs a settings store and the plain files of some folders into one JSON text, and puts such a
 * text back. Going out, write takes the store's own file text, adds each file as base64 and
 * returns the whole as a string. Coming in, import reads the file, parse checks all of it into a
 * Contents without touching disk or store, and only then does apply change anything. The caller's
 * folder list and carriedName bound both directions, so an entry cannot name a place outside those
 * folders.
 */
#include "engine/storage/ProgressFile.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

// Layout of a progress file:
//
//   {
//     "ragfightProgress": 1,                          what the file is, and its format version
//     "settings": { "version": 1, "count": ..., "checksum": ..., "values": {...} },
//                                                     the settings file, exactly as the store writes it
//     "files": [ {"path": "replays/a.json", "size": 812, "base64": "..."} ]
//   }
//
// The files' bytes are base64 so that any file survives the JSON text whole; "size" is the
// decoded length, one more check that the text was not cut or edited.

namespace engine {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

constexpr int kFormatVersion = 1;
constexpr const char* kMarker = "ragfightProgress";
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Turns each three bytes into four letters of six bits. One byte left over gives two letters and
// "==", two give three letters and "=": "M" becomes "TQ==". The casts through uint8_t keep bytes
// above 127 from being sign-extended into the neighbouring bits.
std::string toBase64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t n = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 |
                           uint32_t(uint8_t(bytes[i + 2]));
        for (int k = 3; k >= 0; --k) out += kAlphabet[(n >> (6 * k)) & 63];
    }
    if (const size_t rest = bytes.size() - i; rest > 0) {
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        if (rest == 2) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Strict: only the alphabet, whole groups of four, padding only at the end.
std::optional<std::string> fromBase64(std::string_view text) {
    // Empty text passes and decodes to no bytes, which is how an empty file is carried.
    if (text.size() % 4 != 0) return std::nullopt;
    std::array<int, 256> value{};
    // -1 marks every character outside the alphabet. '=' is among them, so padding in any place
    // the test below does not accept is refused as an unknown letter.
    value.fill(-1);
    for (size_t i = 0; i < kAlphabet.size(); ++i) value[uint8_t(kAlphabet[i])] = int(i);
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int pad = 0;
        uint32_t n = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // Padding counts as six zero bits, so the shifts after the loop are the same for every
            // group. "TWE=" gives 19, 22, 4 and 0, together 0x4D6100; with one pad the first two
            // bytes are kept, "Ma".
            if (c == '=' && last && k >= 2) {
                ++pad;
                n <<= 6;
                continue;
            }
            if (pad > 0) return std::nullopt; // a letter after padding
            const int v = value[uint8_t(c)];
            if (v < 0) return std::nullopt;
            n = n << 6 | uint32_t(v);
        }
        out += char(n >> 16);
        if (pad < 2) out += char((n >> 8) & 255);
        if (pad < 1) out += char(n & 255);
    }
    return out;
}

// Reads the bytes unchanged: binary mode and stream buffer iterators neither translate line ends
// nor skip blanks. `problem` leaves out the file name, which the callers put in front.
bool readWhole(const fs::path& file, std::string& out, std::string& problem) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "cannot open it";
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        problem = "read error";
        return false;
    }
    return true;
}

} // namespace

// Used both when writing and when parsing, so a name that write carries is one that parse accepts.
// With no '/' allowed and no leading '.', a name can neither reach another folder nor be "..".
bool ProgressFile::carriedName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '_' || c == '-';
    });
}

std::optional<std::string> ProgressFile::write(const SettingsStore& store, const fs::path& dataDir,
                                               const std::vector<std::string>& folders, std::string& problem) {
    // In this order, so that the file says what it is first.
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    root[kMarker] = kFormatVersion;
    // The store's text is parsed into an ordered object, so its members keep the order the store
    // wrote them in and sit in the file as an object, not as a quoted string.
    root["settings"] = nlohmann::ordered_json::parse(SettingsStore::fileText(store.values()));
    nlohmann::ordered_json files = nlohmann::ordered_json::array();
    std::uintmax_t total = 0;
    if (!dataDir.empty()) {
        for (const std::string& folder : folders) {
            const fs::path dir = dataDir / folder;
            std::error_code ec;
            // symlink_status does not follow links, so a link to a folder is passed over just like
            // a missing folder.
            if (!fs::is_directory(fs::symlink_status(dir, ec))) continue;
            std::vector<fs::path> names;
            for (const auto& entry : fs::directory_iterator(dir, ec)) {
                // is_regular_file follows links, so a link to a file would pass it; the second
                // test leaves links out.
                if (!entry.is_regular_file(ec) || entry.is_symlink(ec)) continue;
                if (carriedName(entry.path().filename().string()))
                    names.push_back(entry.path());
                else if (entry.path().filename().string().front() != '.') // half-written files start with '.'
                    log::warn("Progress: {} left out: not a plain file name", entry.path().string());
            }
            if (ec) {
                problem = fmt::format("{}: cannot list the folder: {}", dir.string(), ec.message());
                return std::nullopt;
            }
            // Directory order is unspecified; sorting makes the same files come out in the same
            // order each time.
            std::sort(names.begin(), names.end());
            for (const fs::path& p : names) {
                std::string bytes, why;
                if (!readWhole(p, bytes, why)) {
                    problem = fmt::format("{}: {}", p.string(), why);
                    return std::nullopt;
                }
                // An estimate made before encoding: base64 grows the bytes by a third, and a flat
                // 64 is added per file. A file of 300 bytes counts as 464.
                total += bytes.size() * 4 / 3 + 64;
                if (total > kMaxBytes || files.size() >= kMaxFiles) {
                    problem = fmt::format("{}: the kept files come to more than a progress file holds ({} files, "
                                          "{} bytes)",
                                          dir.string(), kMaxFiles, kMaxBytes);
                    return std::nullopt;
                }
                nlohmann::ordered_json entry = nlohmann::ordered_json::object();
                entry["path"] = folder + "/" + p.filename().string();
                entry["size"] = bytes.size();
                entry["base64"] = toBase64(bytes);
                files.push_back(std::move(entry));
            }
        }
    }
    root["files"] = std::move(files);
    return root.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Checks run from the outside in and stop at the first fault, whose place goes into `problem` as a
// JSON pointer such as "/files/3/path". `out` is returned only when everything has passed, so a
// caller never gets half a file.
std::optional<ProgressFile::Contents> ProgressFile::parse(std::string_view text,
                                                          const std::vector<std::string>& folders,
                                                          std::string& problem) {
    const auto failWith = [&problem](std::string why) -> std::optional<Contents> {
        problem = std::move(why);
        return std::nullopt;
    };
    if (text.size() > kMaxBytes)
        return failWith(fmt::format("top level: {} bytes, more than the {} a progress file may hold", text.size(),
                                    kMaxBytes));
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::exception& e) {
        std::string_view msg = e.what();
        // Drops the library's "[json.exception...] " prefix, so the message starts with what went
        // wrong.
        if (const auto close = msg.find("] "); close != std::string_view::npos) msg.remove_prefix(close + 2);
        return failWith(std::string(msg));
    }
    if (!root.is_object()) return failWith("top level: expected a JSON object");
    const auto marker = root.find(kMarker);
    if (marker == root.end()) return failWith(fmt::format("/{}: missing (not a progress file)", kMarker));
    if (!marker->is_number_integer() || marker->get<int64_t>() != kFormatVersion)
        return failWith(fmt::format("/{}: unsupported format version {}", kMarker, marker->dump()));
    // Unknown members are refused, not skipped. The JSON pointer escapes the key for the message:
    // "a/b" is shown as "/a~1b".
    for (const auto& [key, v] : root.items())
        if (key != kMarker && key != "settings" && key != "files")
            return failWith(fmt::format("{}: unknown member", (Json::json_pointer("") / key).to_string()));

    Contents out;
    const auto settings = root.find("settings");
    if (settings == root.end() || !settings->is_object()) return failWith("/settings: missing or not an object");
    {
        std::string why;
        // The store's own parser does the checking. Dumping the object again does no harm to the
        // checksum, which is taken over a fresh compact dump of the values and not over the text
        // as it was laid out.
        auto values = SettingsStore::parseFileText(settings->dump(), why);
        // A reason that is already a pointer is joined on, so "/count: missing" becomes
        // "/settings/count: missing"; other reasons follow after ": ".
        if (!values) return failWith("/settings" + (!why.empty() && why.front() == '/' ? why : ": " + why));
        out.values = std::move(*values);
    }

    const auto files = root.find("files");
    if (files == root.end() || !files->is_array()) return failWith("/files: missing or not a list");
    if (files->size() > kMaxFiles)
        return failWith(fmt::format("/files: {} files, more than the {} a progress file may carry", files->size(),
                                    kMaxFiles));
    std::set<std::string> seen;
    for (size_t i = 0; i < files->size(); ++i) {
        const Json& f = (*files)[i];
        const std::string at = fmt::format("/files/{}", i);
        if (!f.is_object() || f.size() != 3 || !f.contains("path") || !f.contains("size") || !f.contains("base64"))
            return failWith(at + ": expected an object with exactly \"path\", \"size\" and \"base64\"");
        if (!f["path"].is_string()) return failWith(at + "/path: not a string");
        const std::string& path = f["path"].get_ref<const std::string&>();
        const size_t slash = path.find('/');
        const std::string folder = path.substr(0, slash);
        // Without a slash `folder` is the whole path, so the npos test has to stand beside the
        // lookup. The folder must equal a listed one exactly.
        if (slash == std::string::npos || std::find(folders.begin(), folders.end(), folder) == folders.end())
            return failWith(fmt::format("{}/path: \"{}\" is not in a folder a progress file may fill ({})", at, path,
                                        fmt::join(folders, ", ")));
        // Everything after the first slash must be one plain name, so "replays/a/b.json" fails on
        // its second slash and "replays/../x" on its leading dot.
        if (!carriedName(std::string_view(path).substr(slash + 1)))
            return failWith(fmt::format("{}/path: \"{}\" is not a plain file name (letters, digits, '.', '_', '-'; "
                                        "not starting with '.')",
                                        at, path));
        // Two entries with one path would share both temporary and target in apply, so the second
        // is refused.
        if (!seen.insert(path).second) return failWith(fmt::format("{}/path: \"{}\" comes twice", at, path));
        if (!f["base64"].is_string()) return failWith(at + "/base64: not a string");
        auto bytes = fromBase64(f["base64"].get_ref<const std::string&>());
        if (!bytes) return failWith(at + "/base64: not valid base64");
        // Only a whole, non-negative number passes; 812.0 or -1 is refused before the comparison.
        if (!f["size"].is_number_unsigned() || f["size"].get<uint64_t>() != bytes->size())
            return failWith(fmt::format("{}/size: does not match the {} bytes the file holds (cut short or edited)",
                                        at, bytes->size()));
        out.files.emplace_back(path, std::move(*bytes));
    }
    return out;
}

// Works in two passes over the files, then sets the values. It trusts the paths in `contents` as
// parse left them and does not check them again.
bool ProgressFile::apply(const Contents& contents, SettingsStore& store, const fs::path& dataDir,
                         std::string& problem) {
    if (!contents.files.empty() && dataDir.empty()) {
        problem = "the game keeps no data folder to put the carried files in";
        return false;
    }
    // Every file is written beside its place before any is renamed onto it: a full disk or a
    // refused folder stops the import with nothing replaced.
    std::vector<std::pair<fs::path, fs::path>> moves; // temporary, final
    // Removes the temporary files made so far; a name that is not there is ignored.
    const auto undo = [&moves] {
        std::error_code ec;
        for (const auto& m : moves) fs::remove(m.first, ec);
    };
    for (const auto& [rel, bytes] : contents.files) {
        const fs::path target = dataDir / rel;
        const fs::path dir = target.parent_path();
        std::error_code ec;
        const auto dirStatus = fs::symlink_status(dir, ec);
        // The folder is looked at without following links, so a link in its place is refused and
        // files are not written through it. A missing folder passes and is created below.
        if (fs::is_symlink(dirStatus) || (fs::exists(dirStatus) && !fs::is_directory(dirStatus))) {
            problem = fmt::format("{}: is not a plain folder; nothing was imported", dir.string());
            undo();
            return false;
        }
        fs::create_directories(dir, ec);
        const auto targetStatus = fs::symlink_status(target, ec);
        if (fs::exists(targetStatus) && !fs::is_regular_file(targetStatus)) {
            problem = fmt::format("{}: something that is not a file is in the way; nothing was imported",
                                  target.string());
            undo();
            return false;
        }
        // The temporary file lies in the target's own folder, so the rename stays within one file
        // system. Its leading dot makes carriedName refuse it, so a leftover is never exported.
        const fs::path temp = dir / ("." + target.filename().string() + ".importing");
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Closing flushes the buffer, so a full disk may show only here; that is why the stream is
        // tested after the close. A folder that could not be created shows up in the same test, as
        // a file that did not open.
        out.close();
        // Listed before the test, so that undo also removes a file that was only partly written.
        moves.emplace_back(temp, target);
        if (!out) {
            problem = fmt::format("{}: cannot be written; nothing was imported", temp.string());
            undo();
            return false;
        }
    }
    for (const auto& [temp, target] : moves) {
        std::error_code ec;
        fs::rename(temp, target, ec);
        if (ec) log::warn("Progress: {} not put in place: {}", target.string(), ec.message());
    }
    // replaceAll drops keys that are not in `contents`. save() may only queue the write; a caller
    // that needs it finished calls the store's flush().
    store.replaceAll(contents.values);
    store.save();
    return true;
}

bool ProgressFile::import(const fs::path& file, SettingsStore& store, const fs::path& dataDir,
                          const std::vector<std::string>& folders, std::string& problem) {
    std::error_code ec;
    // Here links are followed, so the player may point at a progress file through one.
    const auto status = fs::status(file, ec);
    if (!fs::exists(status)) {
        problem = fmt::format("{}: no such file", file.string());
        return false;
    }
    if (!fs::is_regular_file(status)) {
        problem = fmt::format("{}: not a file", file.string());
        return false;
    }
    // The size is checked before reading, so an oversized file is never loaded into memory.
    const auto size = fs::file_size(file, ec);
    if (ec || size > kMaxBytes) {
        problem = ec ? fmt::format("{}: {}", file.string(), ec.message())
                     : fmt::format("{}: {} bytes, more than the {} a progress file may hold", file.string(), size,
                                   kMaxBytes);
        return false;
    }
    std::string text, why;
    if (!readWhole(file, text, why)) {
        problem = fmt::format("{}: {}", file.string(), why);
        return false;
    }
    // apply runs only when parse gave contents, and both leave their reason in `why`, which gets
    // the file's name in front.
    auto contents = parse(text, folders, why);
    if (!contents || !apply(*contents, store, dataDir, why)) {
        problem = fmt::format("{}: {}", file.string(), why);
        return false;
    }
    return true;
}

} // namespace engine
