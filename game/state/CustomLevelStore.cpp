/*
 * Keeps player-made levels as one JSON file each, plus a shared index of names, edit times, draft
 * flags and stars. Documents pass shapeProblems both when read back and before being written;
 * imports must also pass checkLevelText, which builds them in a temporary scene. A change to the
 * index reads it whole from disk, alters it in memory and writes it back, with no copy held
 * between calls. Listing goes by the level files, and the index only adds details to them. New
 * levels, copies and imports all end in addLevel, which picks the id.
 */
#include "game/state/CustomLevelStore.h"

#include "engine/assets/ContentRules.h"
#include "engine/assets/Documents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/SettingsStore.h"
#include "game/match/LevelRules.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

namespace fs = std::filesystem;
using engine::ContentJson;

struct CustomLevelStore::Index {
    std::map<std::string, Entry> levels;
    /// The number the next new level takes: ids are never given out twice, so a removed level's
    /// progress keys never pass to a new one.
    long long next = 1;
};

namespace {

constexpr int kIndexVersion = 1;
// Ids and file stems both start with this, and the numbering code cuts it off by length. Changing
// it would make isValidId reject the ids of levels already on disk, so they would no longer list.
constexpr const char* kIdPrefix = "level-";

int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Puts newlines between lines but none at the end. An empty list gives "", which callers of the
// check functions read as a pass.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) {
        if (!out.empty()) out += '\n';
        out += l;
    }
    return out;
}

/// The whole of a small file, or nothing with `error` set. Files over `limit` are not read.
std::optional<std::string> readSmallFile(const fs::path& file, std::uintmax_t limit, const std::string& label,
                                         std::string& error) {
    // The error_code overloads report failures here instead of throwing, so a bad path ends up as
    // a message in `error`.
    std::error_code ec;
    const auto status = fs::status(file, ec);
    if (ec || !fs::exists(status)) {
        error = label + ": no such file";
        return std::nullopt;
    }
    // Folders and devices are turned away before the size is asked for, since a size is only
    // meaningful for a regular file.
    if (!fs::is_regular_file(status)) {
        error = label + ": not a file";
        return std::nullopt;
    }
    const auto size = fs::file_size(file, ec);
    if (ec) {
        error = label + ": cannot read: " + ec.message();
        return std::nullopt;
    }
    // The size is tested before anything is read, so an oversized file is never pulled into
    // memory.
    if (size > limit) {
        error = fmt::format("{}: the file is {} bytes (expected at most {})", label, size, limit);
        return std::nullopt;
    }
    // Binary mode keeps the bytes as they are on disk, with no newline translation on platforms
    // that do it.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = label + ": cannot open";
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = label + ": read error";
        return std::nullopt;
    }
    return text;
}

/// The deepest nesting of arrays and objects in `text` (strings skipped), stopping once past
/// `limit`; `line`/`column` get the place where it went past.
int nestingDepth(std::string_view text, int limit, int& line, int& column) {
    int depth = 0, deepest = 0;
    // Brackets inside strings must not count, so the scan tracks quotes. After a backslash the
    // next character is skipped, so the quote in \" does not end the string.
    bool inString = false, escaped = false;
    line = 1;
    column = 0;
    for (char c : text) {
        ++column;
        if (c == '\n') {
            ++line;
            // Zero, because the column is raised before each character is looked at: the first
            // character of the new line becomes column 1.
            column = 0;
        }
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            // Returns at the bracket that goes too deep, with line and column still pointing at
            // it. With a limit of 32, the 33rd open bracket returns 33.
            if (depth > limit) return depth;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

/// True for a string that, taken as a file path, would leave the folder it is read under.
bool leavesFolder(std::string_view s) {
    if (s.empty()) return false;
    // A leading separator or '~' marks a path that does not start from the folder it is read
    // under. The next line does the same for a drive letter, such as "C:".
    if (s.front() == '/' || s.front() == '\\' || s.front() == '~') return true;
    if (s.size() >= 2 && s[1] == ':' && std::isalpha(static_cast<unsigned char>(s[0]))) return true;
    // ".." as a whole step between separators
    size_t start = 0;
    // For "a/../b" the steps are "a" (0 to 1) and then ".." (2 to 4), which returns true. A name
    // such as "a..b" is one step and passes. The bound allows start == size, where substr gives an
    // empty step; beyond that it would throw.
    while (start <= s.size()) {
        size_t end = s.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = s.size();
        if (s.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

// Stricter than leavesFolder: dots are not among the allowed characters, so neither ".." nor a
// file extension gets through. Empty steps are refused too, whether at the start, at the end or as
// "//" in the middle.
bool isPrefabPath(std::string_view s) {
    if (s.empty() || s.size() > 200) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/')) return false;
    return s.front() != '/' && s.back() != '/' && s.find("//") == std::string_view::npos;
}

// Walks a parsed document and adds a line for each value out of bounds, naming the place by JSON
// pointer. It holds references to the label and the output list, so both must outlive it.
class ShapeChecker {
public:
    ShapeChecker(const std::string& label, std::vector<std::string>& out) : m_label(label), m_out(out) {}

    void problem(const std::string& pointer, const std::string& what) {
        // One file can hold a million faults; the first screenful says what is wrong.
        if (m_out.size() < kMaxLines) m_out.push_back(m_label + ": " + pointer + ": " + what);
        else if (m_out.size() == kMaxLines) m_out.push_back(m_label + ": (more problems left out)");
    }

    // Recurses once per nesting level, which is why shapeProblems runs nestingDepth first.
    // `prefabValue` is true only for the direct value of a "prefab" key; array elements get false,
    // so strings in a list are held to the general rules alone.
    void walk(const ContentJson& v, const std::string& pointer, bool prefabValue) {
        if (v.is_object()) {
            for (auto it = v.begin(); it != v.end(); ++it)
                walk(it.value(), pointer + "/" + engine::jsonPointerToken(it.key()), it.key() == "prefab");
        } else if (v.is_array()) {
            for (size_t i = 0; i < v.size(); ++i)
                walk(v[i], pointer + "/" + std::to_string(i), false);
        } else if (v.is_number_float()) {
            const double d = v.get<double>();
            if (!std::isfinite(d))
                problem(pointer, "the number is not finite (expected a number from -100000 to 100000)");
            else if (std::fabs(d) > CustomLevelStore::kMaxNumber)
                problem(pointer, fmt::format("the number {} is out of range (expected -100000 to 100000)", d));
        } else if (v.is_number_integer()) {
            // Compared as a double, so the most negative integer has no overflow when its sign is
            // dropped and large unsigned values need no branch of their own.
            const double d = v.get<double>();
            if (std::fabs(d) > CustomLevelStore::kMaxNumber)
                problem(pointer, fmt::format("the number {} is out of range (expected -100000 to 100000)", d));
        } else if (v.is_string()) {
            const auto& s = v.get_ref<const std::string&>();
            if (s.size() > 1000)
                problem(pointer, fmt::format("a text of {} bytes (expected at most 1000)", s.size()));
            else if (s.find('\0') != std::string::npos)
                problem(pointer, "a text holds a NUL character");
            else if (leavesFolder(s))
                problem(pointer, "'" + s + "' is a path that leaves the game's folders (expected a name inside them" +
                                     (prefabValue ? ", such as \"fighters/enemy_basic\")" : ")"));
            else if (prefabValue && !isPrefabPath(s))
                problem(pointer, "'" + s + "' is not a prefab path (expected letters, digits, '_', '-' and '/', "
                                           "such as \"hazards/saw_blade\")");
        }
    }

private:
    static constexpr size_t kMaxLines = 20;
    const std::string& m_label;
    std::vector<std::string>& m_out;
};

// Runs the checks from cheapest to deepest and returns early where a later step relies on an
// earlier one: size, nesting, parsing, the top-level form, the piece count, then each value. An
// empty result means the text passed, and only then is `parsed` filled, so callers must look at
// the list before using the document.
std::vector<std::string> shapeProblems(std::string_view text, const std::string& label,
                                       std::optional<ContentJson>* parsed) {
    std::vector<std::string> out;
    if (text.size() > CustomLevelStore::kMaxFileBytes) {
        out.push_back(fmt::format("{}: the file is {} bytes (expected at most {})", label, text.size(),
                                  CustomLevelStore::kMaxFileBytes));
        return out;
    }
    int line = 0, column = 0;
    // Done on the raw text before parsing, so the recursive walk below never meets a document
    // nested more than kMaxDepth deep.
    if (nestingDepth(text, CustomLevelStore::kMaxDepth, line, column) > CustomLevelStore::kMaxDepth) {
        out.push_back(fmt::format("{}: line {}, column {}: arrays and objects nested more than {} deep", label,
                                  line, column, CustomLevelStore::kMaxDepth));
        return out;
    }
    engine::ContentProblems problems;
    std::optional<ContentJson> doc = engine::parseJsonText(text, label, problems);
    if (!doc) {
        for (const std::string& l : problems.lines())
            out.push_back(l);
        // A failed parse must leave at least one line, because an empty list would read as a pass.
        if (out.empty()) out.push_back(label + ": not JSON");
        return out;
    }
    if (!doc->is_object() || !doc->contains("objects") || !(*doc)["objects"].is_array()) {
        out.push_back(label + ": /: expected a level {\"objects\": [...]}, got " + engine::describeJson(*doc));
        return out;
    }
    // Unknown keys are collected without returning, so they are reported together with the faults
    // found further down.
    for (auto it = doc->begin(); it != doc->end(); ++it)
        if (it.key() != "objects")
            out.push_back(label + ": /" + engine::jsonPointerToken(it.key()) + ": unknown key '" + it.key() +
                          "' (expected: objects)");
    const ContentJson& objects = (*doc)["objects"];
    // Returns before the loop over the pieces, so that loop runs at most kMaxPieces times.
    if (objects.size() > CustomLevelStore::kMaxPieces) {
        out.push_back(fmt::format("{}: /objects: the level holds {} pieces (expected at most {})", label,
                                  objects.size(), CustomLevelStore::kMaxPieces));
        return out;
    }
    for (size_t i = 0; i < objects.size(); ++i)
        if (!objects[i].is_object())
            out.push_back(fmt::format("{}: /objects/{}: expected an object, got {}", label, i,
                                      engine::describeJson(objects[i])));
    ShapeChecker(label, out).walk(*doc, "", false);
    if (out.empty() && parsed) *parsed = std::move(doc);
    return out;
}

// Non-ASCII text is written as it is, and invalid UTF-8 is replaced; the library's default handler
// would throw on it instead.
std::string dumpLevel(const ContentJson& doc) {
    return doc.dump(1, ' ', false, ContentJson::error_handler_t::replace) + "\n";
}

} // namespace

// An empty dataDir must stay empty: joining "levels" to it would give a relative path, and the
// store would then work in the current directory.
CustomLevelStore::CustomLevelStore(fs::path dataDir) : m_dir(dataDir.empty() ? fs::path{} : dataDir / "levels") {}

CustomLevelStore CustomLevelStore::inDataFolder() {
    const fs::path& settings = engine::SettingsStore::instance().filePath();
    return CustomLevelStore(settings.empty() ? fs::path{} : settings.parent_path());
}

fs::path CustomLevelStore::fileOf(const std::string& id) const {
    return m_dir / (id + ".json");
}

// Ids become file names in fileOf, so allowing only digits after the prefix keeps separators and
// dots out of the path. The limit of nine digits also keeps the std::stoll calls on checked ids in
// range.
bool CustomLevelStore::isValidId(std::string_view id) {
    const std::string_view prefix = kIdPrefix;
    if (id.size() <= prefix.size() || id.size() > prefix.size() + 9 || id.substr(0, prefix.size()) != prefix)
        return false;
    for (char c : id.substr(prefix.size()))
        if (c < '0' || c > '9') return false;
    return true;
}

std::string CustomLevelStore::cleanName(std::string_view name) {
    std::string s;
    for (char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Bytes are compared as unsigned, since with a signed char every byte of a multi-byte
        // UTF-8 character would be negative and be dropped as a control character.
        if (u < 0x20 || u == 0x7f) continue;
        s += c;
    }
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "Untitled";
    s = s.substr(first, s.find_last_not_of(' ') - first + 1);
    if (s.size() > kMaxNameBytes) {
        size_t cut = kMaxNameBytes;
        // Bytes of the form 10xxxxxx continue a character. If a two-byte character sits at bytes
        // 39 and 40, s[40] is a continuation byte, so the cut moves back to 39 and the whole
        // character goes.
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80)
            --cut; // never in the middle of a UTF-8 character
        s.resize(cut);
        // The cut can leave a blank at the end that the first trim did not see.
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
    }
    return s.empty() ? "Untitled" : s;
}

// Characters outside the kept set are dropped, not replaced: "Saw pit!" gives "Saw_pit.json". A
// name with nothing left gives "level.json".
std::string CustomLevelStore::exportFileName(const std::string& levelName) {
    std::string s;
    for (char c : levelName) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')
            s += c;
        else if (c == ' ')
            s += '_';
    }
    if (s.empty()) s = "level";
    return s + ".json";
}

// Does not report failure to its callers: without a folder or an index file it gives an empty
// index with next = 1, and a damaged file gives the same plus a log line. nextId and list make up
// for the lost entries from the level files.
CustomLevelStore::Index CustomLevelStore::readIndex() const {
    Index index;
    if (m_dir.empty()) return index;
    const fs::path file = m_dir / "index.json";
    std::error_code ec;
    if (!fs::exists(file, ec)) return index;
    std::string error;
    const auto text = readSmallFile(file, kMaxFileBytes, file.string(), error);
    engine::ContentProblems problems;
    const auto doc = text ? engine::parsePlainJsonText(*text, file.string(), problems) : std::nullopt;
    if (!doc || !doc->is_object() || !doc->contains("levels") || !(*doc)["levels"].is_object()) {
        engine::log::warn("My levels: {} is damaged ({}); the levels are listed by their files",
                          file.string(),
                          !error.empty() ? error : !problems.empty() ? problems.lines().front() : "not an index");
        return index;
    }
    // The upper limit is the largest number isValidId accepts.
    if (doc->contains("next") && (*doc)["next"].is_number_integer())
        index.next = std::clamp<long long>((*doc)["next"].get<long long>(), 1, 999999999);
    for (auto it = (*doc)["levels"].begin(); it != (*doc)["levels"].end(); ++it) {
        // A bad entry is skipped alone, and below a field of the wrong type keeps its default, so
        // one damaged value does not cost the other levels their details.
        if (!isValidId(it.key()) || !it.value().is_object()) continue;
        const auto& e = it.value();
        Entry entry;
        if (e.contains("name") && e["name"].is_string()) entry.name = cleanName(e["name"].get<std::string>());
        if (e.contains("edited") && e["edited"].is_number_integer()) entry.editedAt = e["edited"].get<int64_t>();
        if (e.contains("draft") && e["draft"].is_boolean()) entry.draft = e["draft"].get<bool>();
        if (e.contains("stars") && e["stars"].is_number_integer())
            entry.stars = std::clamp(e["stars"].get<int>(), 0, 3);
        index.levels[it.key()] = std::move(entry);
    }
    return index;
}

bool CustomLevelStore::writeIndex(const Index& index, std::string& error) const {
    nlohmann::json levels = nlohmann::json::object();
    for (const auto& [id, e] : index.levels)
        levels[id] = {{"name", e.name}, {"edited", e.editedAt}, {"draft", e.draft}, {"stars", e.stars}};
    const nlohmann::json doc = {{"version", kIndexVersion}, {"next", index.next}, {"levels", std::move(levels)}};
    // Replaces the whole file in one step. As in dumpLevel, the replace handler is needed because
    // cleanName does not check that a name is valid UTF-8, and a plain dump would throw on it.
    return engine::writeFileAtomically(m_dir / "index.json",
                                       doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n",
                                       error);
}

bool CustomLevelStore::ensureFolder(std::string& error) const {
    if (m_dir.empty()) {
        error = "there is no data folder: levels cannot be saved";
        return false;
    }
    std::error_code ec;
    // Making a folder that already exists is not an error, so this can run before every save.
    fs::create_directories(m_dir, ec);
    if (ec || !fs::is_directory(m_dir, ec)) {
        error = "cannot make the folder " + m_dir.string() + ": " + (ec ? ec.message() : "not a folder");
        return false;
    }
    return true;
}

std::vector<CustomLevelInfo> CustomLevelStore::list() const {
    std::vector<CustomLevelInfo> out;
    if (m_dir.empty()) return out;
    const Index index = readIndex();
    std::error_code ec;
    // The loop uses increment(ec) because ++ would throw. A missing folder sets ec at once and
    // gives an empty list; an error midway ends the loop with the levels found so far.
    for (fs::directory_iterator it(m_dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        // Skips index.json, whose stem is not a level id, along with any stray files. It also
        // guarantees that the number lambda below only parses digits.
        if (p.extension() != ".json" || !isValidId(p.stem().string())) continue;
        std::error_code fileError;
        if (!it->is_regular_file(fileError)) continue;
        CustomLevelInfo info;
        info.id = p.stem().string();
        if (auto e = index.levels.find(info.id); e != index.levels.end()) {
            info.name = e->second.name;
            info.editedAt = e->second.editedAt;
            info.draft = e->second.draft;
            info.bestStars = e->second.stars;
        } else {
            // Written, but its index entry was lost (a kill between the two writes): keep it.
            info.name = info.id;
            const auto stamp = fs::last_write_time(p, fileError);
            // The file clock's distance from now, on the system clock (not every standard
            // library converts between the two clocks).
            if (!fileError)
                info.editedAt =
                    nowSeconds() + std::chrono::duration_cast<std::chrono::seconds>(
                                       stamp - fs::file_time_type::clock::now())
                                       .count();
        }
        if (info.name.empty()) info.name = info.id;
        out.push_back(std::move(info));
    }
    // Saves within one second come in the order made: the later id first.
    auto number = [](const std::string& id) { return std::stoll(id.substr(std::string_view(kIdPrefix).size())); };
    std::sort(out.begin(), out.end(), [&](const CustomLevelInfo& a, const CustomLevelInfo& b) {
        if (a.editedAt != b.editedAt) return a.editedAt > b.editedAt;
        // Compared as numbers, because as text "level-9" would rank above "level-10".
        return number(a.id) > number(b.id);
    });
    return out;
}

std::optional<CustomLevelInfo> CustomLevelStore::info(const std::string& id) const {
    for (CustomLevelInfo& i : list())
        if (i.id == id) return std::move(i);
    return std::nullopt;
}

std::optional<ContentJson> CustomLevelStore::load(const std::string& id, std::string& error) const {
    if (!isValidId(id)) {
        error = "'" + id + "' is not a level of the store";
        return std::nullopt;
    }
    const fs::path file = fileOf(id);
    const auto text = readSmallFile(file, kMaxFileBytes, file.string(), error);
    if (!text) return std::nullopt;
    std::optional<ContentJson> doc;
    // The shape is checked on every read, since the file may have been changed on disk after the
    // store wrote it.
    const std::vector<std::string> problems = shapeProblems(*text, file.string(), &doc);
    if (!problems.empty()) {
        error = joinLines(problems);
        return std::nullopt;
    }
    return doc;
}

// Takes one more than the highest of three sources: next - 1, the ids in the index and the ids of
// files in the folder. With next = 4 and a level-7.json that the index does not know, highest goes
// from 3 to 7 and the new id is "level-8". Scanning the files keeps a new level from overwriting
// an old one when the index was damaged and reads as empty.
std::string CustomLevelStore::nextId(const Index& index) const {
    long long highest = index.next - 1;
    auto consider = [&](const std::string& id) {
        if (isValidId(id)) highest = std::max(highest, std::stoll(id.substr(std::string_view(kIdPrefix).size())));
    };
    for (const auto& [id, e] : index.levels)
        consider(id);
    std::error_code ec;
    for (fs::directory_iterator it(m_dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") consider(it->path().stem().string());
    return kIdPrefix + std::to_string(highest + 1);
}

bool CustomLevelStore::writeLevelFile(const std::string& id, const ContentJson& doc, std::string& error) const {
    const std::string text = dumpLevel(doc);
    // What is written must read back: a document the store would refuse is never saved.
    const std::vector<std::string> problems = shapeProblems(text, fileOf(id).string(), nullptr);
    if (!problems.empty()) {
        error = joinLines(problems);
        return false;
    }
    return engine::writeFileAtomically(fileOf(id), text, error);
}

// The level file is written before the index. Only after it succeeds is next moved past the new
// id: "level-8" stores 9. The new entry starts with no stars.
std::optional<std::string> CustomLevelStore::addLevel(const std::string& name, const ContentJson& doc, bool draft,
                                                      std::string& error) {
    if (!ensureFolder(error)) return std::nullopt;
    Index index = readIndex();
    const std::string id = nextId(index);
    if (!writeLevelFile(id, doc, error)) return std::nullopt;
    index.next = std::stoll(id.substr(std::string_view(kIdPrefix).size())) + 1;
    index.levels[id] = Entry{cleanName(name), nowSeconds(), draft, 0};
    if (!writeIndex(index, error)) {
        // Without its entry the level would list under its id; take it back out instead.
        std::string ignored;
        // The removal's own message goes to `ignored`, so the caller still sees why the index
        // could not be written.
        engine::removeFileDurably(fileOf(id), ignored);
        return std::nullopt;
    }
    return id;
}

std::optional<std::string> CustomLevelStore::create(const std::string& name, const ContentJson& doc, bool draft,
                                                    std::string& error) {
    return addLevel(name, doc, draft, error);
}

bool CustomLevelStore::save(const std::string& id, const ContentJson& doc, bool draft, std::string& error) {
    if (!isValidId(id)) {
        error = "'" + id + "' is not a level of the store";
        return false;
    }
    if (!ensureFolder(error)) return false;
    Index index = readIndex();
    if (!writeLevelFile(id, doc, error)) return false;
    // Creates an empty entry if the index had lost this one, and the id then stands in as the
    // name. An existing entry is changed in place, which keeps its name and stars.
    Entry& e = index.levels[id];
    if (e.name.empty()) e.name = id;
    e.editedAt = nowSeconds();
    e.draft = draft;
    return writeIndex(index, error);
}

// The copy takes over the draft flag, so a level that broke a rule does not become playable by
// being copied. Its stars start again at 0, because addLevel makes a new entry.
std::optional<std::string> CustomLevelStore::duplicate(const std::string& id, std::string& error) {
    const auto doc = load(id, error);
    if (!doc) return std::nullopt;
    const auto from = info(id);
    const std::string base = from ? from->name : id;
    // The name is cleaned after the suffix is added, so the longer name is again held to
    // kMaxNameBytes.
    return addLevel(cleanName(base + " copy"), *doc, from && from->draft, error);
}

bool CustomLevelStore::rename(const std::string& id, const std::string& name, std::string& error) {
    if (!isValidId(id) || !fs::exists(fileOf(id))) {
        error = "'" + id + "' is not a level of the store";
        return false;
    }
    Index index = readIndex();
    Entry& e = index.levels[id];
    e.name = cleanName(name);
    // Zero means that the entry was only just created here, for a level the index had lost; left
    // so, the level would sort last as if edited in 1970. Otherwise a rename keeps the edit time,
    // and with it the level's place in the list.
    if (e.editedAt == 0) e.editedAt = nowSeconds();
    return writeIndex(index, error);
}

bool CustomLevelStore::remove(const std::string& id, std::string& error) {
    if (!isValidId(id) || m_dir.empty()) {
        error = "'" + id + "' is not a level of the store";
        return false;
    }
    // The level file goes first: a kill before the index is rewritten leaves a stale entry,
    // which lists nothing since listing starts from the files.
    if (!engine::removeFileDurably(fileOf(id), error)) return false;
    Index index = readIndex();
    // With no entry there is nothing to rewrite. Erasing leaves index.next as it is, so the
    // removed number is not handed out again.
    if (index.levels.erase(id) == 0) return true;
    return writeIndex(index, error);
}

bool CustomLevelStore::exportTo(const std::string& id, const fs::path& file, std::string& error) const {
    const auto doc = load(id, error);
    if (!doc) return false;
    // An export never lands on the game's own files (the settings, the levels, their index).
    if (!m_dir.empty()) {
        std::error_code ec;
        // Both paths are made absolute with links and ".." resolved, so that one folder spelled in
        // two ways still compares equal. The weak form is used because the target file need not
        // exist yet.
        const fs::path data = fs::weakly_canonical(m_dir.parent_path(), ec);
        const fs::path target = fs::weakly_canonical(fs::absolute(file, ec), ec);
        // Compares step by step, not as text. For data "/a/data" the target "/a/data/x.json" uses
        // up every step of data and counts as inside, while "/a/data2/x.json" differs at the last
        // step and is allowed.
        const auto [end, rest] = std::mismatch(data.begin(), data.end(), target.begin(), target.end());
        if (!ec && end == data.end()) {
            error = "cannot export to " + file.string() + ": it is inside the game's data folder " + data.string() +
                    " (expected a file elsewhere)";
            return false;
        }
    }
    return engine::writeFileAtomically(file, dumpLevel(*doc), error);
}

std::optional<std::string> CustomLevelStore::exportText(const std::string& id, std::string& error) const {
    const auto doc = load(id, error);
    if (!doc) return std::nullopt;
    return dumpLevel(*doc);
}

std::optional<std::string> CustomLevelStore::importFile(const fs::path& file, std::string& error) {
    const std::string label = file.filename().string();
    const auto text = readSmallFile(file, kMaxFileBytes, file.string(), error);
    if (!text) return std::nullopt;
    // Only the file's own name is passed on, so problems found in the content are listed without
    // the folder. Read errors above carry the full path.
    return importText(*text, label, error);
}

std::optional<std::string> CustomLevelStore::importText(std::string_view text, const std::string& fileName,
                                                        std::string& error) {
    const std::string label = fileName.empty() ? std::string("level") : fileName;
    const std::string problems = checkLevelText(text, label);
    if (!problems.empty()) {
        error = problems;
        return std::nullopt;
    }
    std::optional<ContentJson> doc;
    // checkLevelText returns only messages, so the text is parsed a second time to get the
    // document. The same text and label have just passed the same checks, so `doc` is set when
    // addLevel uses it.
    shapeProblems(text, label, &doc);
    // The level's name comes from the file's own name, never its folder.
    std::string stem = fs::path(label).filename().stem().string();
    // Stored as a finished level, not a draft, because the level rules have just been met. "Saw
    // pit.json" becomes "Saw pit".
    return addLevel(cleanName(stem), *doc, false, error);
}

bool CustomLevelStore::recordStars(const std::string& id, int stars, std::string& error) {
    if (!isValidId(id) || !ensureFolder(error)) {
        // ensureFolder writes its own reason; an invalid id skips that call, so its message is
        // filled in here.
        if (error.empty()) error = "'" + id + "' is not a level of the store";
        return false;
    }
    Index index = readIndex();
    auto it = index.levels.find(id);
    if (it == index.levels.end()) {
        if (!fs::exists(fileOf(id))) {
            error = "'" + id + "' is not a level of the store";
            return false;
        }
        // The level file exists but its index entry was lost, so an entry is made to hold the
        // stars, named by the id as in list.
        it = index.levels.emplace(id, Entry{id, nowSeconds(), false, 0}).first;
    }
    const int best = std::clamp(stars, 0, 3);
    // Nothing is written unless the result improves: with 2 stored, a play of 1 or 2 returns here,
    // while 5 is clamped to 3 and saved.
    if (best <= it->second.stars) return true;
    it->second.stars = best;
    return writeIndex(index, error);
}

std::string CustomLevelStore::checkShape(std::string_view text, const std::string& label) {
    return joinLines(shapeProblems(text, label, nullptr));
}

std::string CustomLevelStore::checkLevelText(std::string_view text, const std::string& label) {
    std::optional<ContentJson> doc;
    std::vector<std::string> lines = shapeProblems(text, label, &doc);
    // Stops here on shape faults, so the scene is only built from a document within the size,
    // depth and number limits.
    if (!lines.empty()) return joinLines(lines);
    if (!engine::Engine::exists()) return label + ": /: the level cannot be checked without a running game";
    engine::ContentProblems problems;
    try {
        engine::Scene scene("level check", -1);
        engine::buildSceneDocument(*doc, label, scene, problems);
        // The rules run only on a scene that was built without problems, so they do not report
        // follow-on faults from pieces that failed to load.
        if (problems.empty()) {
            const std::vector<engine::GameObject*> roots = scene.rootObjects();
            for (size_t i = 0; i < roots.size(); ++i)
                engine::ContentRules::run(*roots[i], {label, "/objects/" + std::to_string(i)}, problems);
            for (const LevelProblem& p : levelrules::checkLevel(roots))
                problems.add(label, p.object < 0 ? std::string() : "/objects/" + std::to_string(p.object) + p.place,
                             p.what);
        }
    } catch (const std::exception& e) {
        problems.add(label, "", std::string("failed while loading: ") + e.what());
    }
    return joinLines(problems.lines());
}

std::string CustomLevelStore::checkLevelFile(const fs::path& file, const std::string& label, std::string* text) {
    const std::string name = label.empty() ? file.string() : label;
    std::string error;
    auto read = readSmallFile(file, kMaxFileBytes, name, error);
    if (!read) return error;
    std::string problems = checkLevelText(*read, name);
    // The caller's text is set only on a pass. The move comes after the check, which still needs
    // to read the text.
    if (problems.empty() && text) *text = std::move(*read);
    return problems;
}
