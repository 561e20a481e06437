#pragma once
// Persistent key-value store for everything the game remembers between runs.
//
// Keys are case-sensitive strings; each key holds an int, a float or a string.
// Reading a missing key (or a key of another type) returns the caller's default.
// save() makes every written value durable: the calling thread only snapshots the
// map and hands it to a background writer, which writes a temporary file, flushes it,
// renames it over the store file and keeps the previous file as a backup. Saves that
// pile up while a write is in progress are coalesced into the latest snapshot.
// All calls except the writer itself happen on the main thread.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

namespace engine {

class SettingsStore {
public:
    using Value = std::variant<int, float, std::string>;

    /// An in-memory store with no file (values are never written to disk).
    SettingsStore();
    /// A store kept in `dir/settings.json` (the directory is created if needed).
    /// A damaged file falls back to the backup, then to an empty store, with a log line; damaged
    /// files are kept aside as "<name>.damaged". A file that cannot be read (no permission) is
    /// reported and left alone, and the store then keeps its values in memory only, as does a
    /// second store on a folder that another one (another game instance) holds locked.
    explicit SettingsStore(const std::filesystem::path& dir);
    ~SettingsStore(); ///< Flushes the last save.
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The store the game uses (set by the app at start-up; an in-memory one until then).
    static SettingsStore& instance();
    /// Makes `store` the one instance() returns (nullptr restores the in-memory default).
    static void setInstance(SettingsStore* store);

    int getInt(const std::string& key, int defaultValue = 0) const;
    float getFloat(const std::string& key, float defaultValue = 0.f) const;
    std::string getString(const std::string& key, const std::string& defaultValue = {}) const;
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const;
    /// Every value the store holds, by key.
    const std::map<std::string, Value>& values() const { return m_values; }
    /// Puts `values` in place of everything the store holds (call save() to keep them).
    void replaceAll(std::map<std::string, Value> values);

    /// Queues the current values for writing; returns without touching the disk.
    void save();
    /// Blocks until every queued save has been written (or failed). Used at exit and in tests.
    void flush();
    /// Waits, for at most `limitSeconds`, until the saves queued in every store that writes a
    /// file are on disk. Safe from any thread (only the snapshots already handed to the writers
    /// are written, never the values being changed); a store going away meanwhile waits for it.
    /// Used by the interrupt watchdog just before it ends a process that did not stop in time.
    static void finishQueuedWrites(double limitSeconds);

    /// Parses the text of a settings file. Returns its values, or nothing with `problem` set to
    /// "<JSON pointer>: <what is wrong>" when the text is not a complete, intact settings file.
    static std::optional<std::map<std::string, Value>> parseFileText(std::string_view text,
                                                                     std::string& problem);

    /// The text of a settings file holding `values`, as save() writes it (parseFileText reads it).
    static std::string fileText(const std::map<std::string, Value>& values);

    /// Number of file writes that actually happened (saves are coalesced).
    uint64_t writeCount() const;
    const std::filesystem::path& filePath() const { return m_file; }
    /// True when saves reach the file (false in memory, and when the folder is refused, cannot be
    /// made or is held by another store).
    bool keepsFile() const { return m_writer != nullptr; }

private:
    struct Writer;
    std::map<std::string, Value> m_values;
    std::filesystem::path m_file;
    std::unique_ptr<Writer> m_writer; ///< null: nothing is written (in memory only)
    int m_lockFd = -1;                ///< holds the folder's lock while this store may write
};

} // namespace engine
