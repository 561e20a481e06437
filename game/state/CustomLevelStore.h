#pragma once
// The player's own levels, kept in the data folder (the settings file's folder) under levels/:
//
//   levels/level-3.json    one level: a scene document {"objects": [...]}, written exactly as the
//                          campaign's level files are (prefab instances with a few fields)
//   levels/index.json      {"version": 1, "levels": {"level-3": {"name": "Saw pit", "edited":
//                          1767225600, "draft": false, "stars": 2}}}
//
// A level is known by its id (the file's stem, "level-<n>"); its name is what the player sees and
// may hold any text. Every write goes to a temporary file first and is renamed over the old one,
// so a kill during a save loses at most that save: never the level, never another level. The
// level file is written before the index, so a level whose index entry was lost still lists
// (under its id as name). A damaged index is read as empty, with a log line.
//
// An imported file, and every level file read back, is checked before the game takes it: its
// size, nesting, number of pieces, numbers (finite and within the arena's reach) and prefab names
// (which stay inside the content folder) first, then the scene is built in a throw-away scene and
// held to the campaign's level rules, as `ragfight check` does. A file that fails gets its
// problems, one a line ("<file>: <json pointer>: <what is wrong>"), and nothing saved changes.
#include "engine/assets/JsonFile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CustomLevelInfo {
    std::string id;       ///< "level-<n>": the level file's stem
    std::string name;     ///< shown to the player
    int64_t editedAt = 0; ///< seconds since 1970 of the last save
    int bestStars = 0;    ///< 0 (never won) to 3, the best of the level's plays
    bool draft = false;   ///< saved while it broke a level rule: EDIT only, not PLAY
};

class CustomLevelStore {
public:
    /// Levels under `dataDir`/levels (the folder is made at the first save). An empty `dataDir`:
    /// a store with no folder, which lists nothing and refuses to save.
    explicit CustomLevelStore(std::filesystem::path dataDir);
    /// The store in the folder of the settings store in use (engine::SettingsStore::instance()).
    static CustomLevelStore inDataFolder();

    bool hasFolder() const { return !m_dir.empty(); }
    /// dataDir/levels (empty without a folder).
    const std::filesystem::path& folder() const { return m_dir; }
    std::filesystem::path fileOf(const std::string& id) const;

    /// Every level, the last edited first.
    std::vector<CustomLevelInfo> list() const;
    std::optional<CustomLevelInfo> info(const std::string& id) const;

    /// The level's document. A missing or damaged file, or one that fails the shape checks, gives
    /// nothing with `error` set. The level rules are not run here (a draft may break them).
    std::optional<engine::ContentJson> load(const std::string& id, std::string& error) const;

    /// Makes a new level with `doc` (a scene document) and returns its id.
    std::optional<std::string> create(const std::string& name, const engine::ContentJson& doc, bool draft,
                                      std::string& error);
    /// Replaces the document of an existing level (its name and bests stay).
    bool save(const std::string& id, const engine::ContentJson& doc, bool draft, std::string& error);
    /// A copy of the level under "<name> copy"; returns the copy's id.
    std::optional<std::string> duplicate(const std::string& id, std::string& error);
    bool rename(const std::string& id, const std::string& name, std::string& error);
    /// Removes the level file and its index entry (its bests with it).
    bool remove(const std::string& id, std::string& error);

    /// Writes the level's document to `file` (anywhere the player chooses but inside the data
    /// folder, which holds the game's own files), atomically.
    bool exportTo(const std::string& id, const std::filesystem::path& file, std::string& error) const;
    /// The text an export writes (a browser offers it as a download).
    std::optional<std::string> exportText(const std::string& id, std::string& error) const;
    /// Takes a level file in: checked in full (shape and level rules), then stored as a new level
    /// named after the file's stem. Returns its id, or nothing with every problem in `error`.
    /// Needs a running engine (for the prefabs).
    std::optional<std::string> importFile(const std::filesystem::path& file, std::string& error);
    /// The same for the text of a file (a browser upload); `fileName` names it in messages and
    /// gives the level's name.
    std::optional<std::string> importText(std::string_view text, const std::string& fileName, std::string& error);

    /// Records a won play: keeps the greater of the stored and these stars (0..3).
    bool recordStars(const std::string& id, int stars, std::string& error);

    /// The default file name an export suggests: the level's name with only letters, digits,
    /// '-' and '_' kept (blanks become '_'), and ".json".
    static std::string exportFileName(const std::string& levelName);
    /// A name as the store keeps it: control characters dropped, blanks trimmed, at most
    /// kMaxNameBytes bytes (cut at a character's start); empty becomes "Untitled".
    static std::string cleanName(std::string_view name);
    /// True for an id of the store's form ("level-" and 1 to 9 digits).
    static bool isValidId(std::string_view id);

    /// The shape checks alone on a level file's text (no engine needed): a problem per line, or
    /// "" when it passes. `label` names the file in the messages.
    static std::string checkShape(std::string_view text, const std::string& label);
    /// The full check of a level file's text: the shape checks, then the document built in a
    /// throw-away scene and held to the campaign's level rules. "" when it passes. Needs a running
    /// engine.
    static std::string checkLevelText(std::string_view text, const std::string& label);

    /// The full check of a level file: read (a missing, unreadable or oversized file is a problem
    /// too) and held to checkLevelText, the file named as `label` (empty: its path). "" when it
    /// passes; `text`, when given, gets the file's text.
    static std::string checkLevelFile(const std::filesystem::path& file, const std::string& label = {},
                                      std::string* text = nullptr);

    /// A level file may be this large, ...
    static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;
    /// ... nest arrays and objects this deep, ...
    static constexpr int kMaxDepth = 32;
    /// ... hold this many top-level pieces, ...
    static constexpr size_t kMaxPieces = 1000;
    /// ... and numbers no larger than this (positions, sizes, health alike).
    static constexpr double kMaxNumber = 100000.0;
    static constexpr size_t kMaxNameBytes = 40;

private:
    struct Entry {
        std::string name;
        int64_t editedAt = 0;
        bool draft = false;
        int stars = 0;
    };
    struct Index;
    Index readIndex() const;
    bool writeIndex(const Index& index, std::string& error) const;
    bool ensureFolder(std::string& error) const;
    std::string nextId(const Index& index) const;
    bool writeLevelFile(const std::string& id, const engine::ContentJson& doc, std::string& error) const;
    std::optional<std::string> addLevel(const std::string& name, const engine::ContentJson& doc, bool draft,
                                        std::string& error);

    std::filesystem::path m_dir;
};
