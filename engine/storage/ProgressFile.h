#pragma once
// One file holding everything a player has earned: the settings store's values and the files of
// a few folders beside the store (named by the caller), so that a save can be kept somewhere
// safe or moved to another device and read back.
//
// Reading one back checks it as the settings store checks its own file (format version, count,
// checksum, value types), plus every carried file's place and bytes, before anything is touched:
// a damaged or hostile file is refused with "<place>: <what is wrong>" and changes nothing.
#include "engine/storage/SettingsStore.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ProgressFile {
public:
    /// What a progress file holds once checked.
    struct Contents {
        std::map<std::string, SettingsStore::Value> values;
        /// "<folder>/<name>" and the file's bytes, in the order the file lists them.
        std::vector<std::pair<std::string, std::string>> files;
    };

    /// The most a progress file may weigh; a bigger one is refused unread.
    static constexpr std::uintmax_t kMaxBytes = 64u << 20;
    /// The most files it may carry.
    static constexpr size_t kMaxFiles = 4096;

    /// The text of a progress file: `store`'s values and every regular file directly inside each
    /// of `folders` under `dataDir` (a folder that does not exist adds nothing; an empty
    /// `dataDir` carries no files). Nothing, with `problem` set, when a file cannot be read or
    /// the whole would exceed kMaxBytes.
    static std::optional<std::string> write(const SettingsStore& store, const std::filesystem::path& dataDir,
                                            const std::vector<std::string>& folders, std::string& problem);

    /// Checks the text of a progress file; files may only go into `folders`.
    static std::optional<Contents> parse(std::string_view text, const std::vector<std::string>& folders,
                                         std::string& problem);

    /// Puts `contents` in place: the files first (each written whole beside its place, then
    /// renamed onto it; files already there and not in `contents` stay), then the store's values,
    /// saved. False with `problem` set, and nothing changed, when a file cannot be put in place.
    static bool apply(const Contents& contents, SettingsStore& store, const std::filesystem::path& dataDir,
                      std::string& problem);

    /// Reads, checks and applies the progress file `file`. `problem` starts with the file's name.
    static bool import(const std::filesystem::path& file, SettingsStore& store,
                       const std::filesystem::path& dataDir, const std::vector<std::string>& folders,
                       std::string& problem);

    /// True for a file name a progress file may carry: letters, digits, '.', '_' and '-', at most
    /// 128 of them, not starting with '.'.
    static bool carriedName(std::string_view name);
};

} // namespace engine
