#pragma once
// The replays kept in the data folder: `replays/recent/` holds the last matches played (the
// oldest go once there are more than kLast), `replays/` itself those the player keeps for good
// and those imported, which are never rotated out (and which an exported progress file carries). A file's name says when, where and how the match went:
// "2027-01-03_17-58-59_Arena_won.rfrp". Every write goes through replay::File::save (a temporary
// file made exclusively, synced, renamed), so a kill at any moment leaves every replay whole.
#include "engine/replay/ReplayFile.h"

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class ReplayShelf {
public:
    static constexpr size_t kLast = 20;

    /// A shelf in `folder` (the data folder's replays/).
    explicit ReplayShelf(std::filesystem::path folder) : m_folder(std::move(folder)) {}
    /// The shelf of the settings store's data folder (its replays/); none when the store lives in memory only
    /// (simulations, tests), so nothing is ever written there.
    static std::optional<ReplayShelf> ofDataFolder();

    const std::filesystem::path& folder() const { return m_folder; }

    struct Entry {
        std::filesystem::path file;
        std::string date; ///< "2027-01-03 17:58:59"
        std::string scene;
        std::string result; ///< "won", "lost", "draw" or "left"
        double seconds = 0; ///< the match's length (its frames at 60 a second)
        bool kept = false;
    };
    /// The replays on the shelf, newest first (kept ones among them), read from their headers;
    /// a file that does not load is left out (and never deleted).
    std::vector<Entry> list() const;

    /// The file name of a match of `scene` with `result` at local time `when`.
    static std::string fileName(const std::string& scene, const std::string& result, std::time_t when);

    /// Writes a finished match and lets the oldest beyond kLast go. The path written, or none
    /// with `error`.
    std::optional<std::filesystem::path> add(const engine::replay::File& replay, const std::string& result,
                                             std::time_t when, std::string& error);
    /// Moves a replay out of recent/ to be kept for good.
    bool keep(const std::filesystem::path& file, std::string& error);
    bool remove(const std::filesystem::path& file, std::string& error);
    /// Copies a replay into `folder` under its clear name; the path written, or none.
    std::optional<std::filesystem::path> exportTo(const std::filesystem::path& file, const std::filesystem::path& folder,
                                                  std::string& error) const;
    /// Takes a replay file from elsewhere onto the shelf (kept: a file someone sent is not rotated
    /// out) after checking it whole; a damaged one is refused with the reason and nothing written.
    std::optional<std::filesystem::path> import(const std::filesystem::path& file, std::string& error);

private:
    /// A free name in `dir` for `name` (a second match in the same second gets "_2", ...).
    static std::filesystem::path freeName(const std::filesystem::path& dir, const std::string& name);
    void rotate() const;
    std::filesystem::path recent() const { return m_folder / "recent"; }

    std::filesystem::path m_folder;
};
