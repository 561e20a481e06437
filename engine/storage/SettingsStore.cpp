#include "engine/storage/SettingsStore.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

// On-disk layout of settings.json:
//
//   {
//     "version": 1,
//     "count": 3,
//     "checksum": "9f1c...",                       FNV-1a 64 of the compact dump of "values"
//     "values": { "COINS": {"i": 120}, "GAMESPEED": {"f": 1.5}, "NAME": {"s": "Bob"} }
//   }
//
// Each value is an object with exactly one member whose name is its type. Non-finite floats
// are written as the strings "nan", "inf" and "-inf" because JSON has no numbers for them.
// The count and the checksum catch a file that was cut short or edited and still parses.

namespace engine {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Values = std::map<std::string, SettingsStore::Value>;

namespace {

constexpr int kFormatVersion = 1;
constexpr std::uintmax_t kMaxFileBytes = 16u << 20; // far above any real store

fs::path backupPath(const fs::path& file) {
    return fs::path(file).concat(".bak");
}
fs::path tempPath(const fs::path& file) {
    return fs::path(file).concat(".tmp");
}
fs::path damagedPath(const fs::path& file) {
    return fs::path(file).concat(".damaged");
}

std::string errnoText(int e) {
    return std::generic_category().message(e);
}

// Invalid UTF-8 in a key or string is replaced rather than thrown on, so a write never fails
// on content; the checksum is taken over this same text, so the file stays consistent.
std::string dumpCompact(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

uint64_t fnv1a64(std::string_view text) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

std::string checksumOf(const Json& values) {
    return fmt::format("{:016x}", fnv1a64(dumpCompact(values)));
}

Json encodeFloat(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    return static_cast<double>(f);
}

std::string serialize(const Values& values) {
    Json body = Json::object();
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value))
            body[key] = {{"i", *i}};
        else if (const float* f = std::get_if<float>(&value))
            body[key] = {{"f", encodeFloat(*f)}};
        else
            body[key] = {{"s", std::get<std::string>(value)}};
    }
    Json root = Json::object();
    root["version"] = kFormatVersion;
    root["count"] = body.size();
    root["checksum"] = checksumOf(body);
    root["values"] = std::move(body);
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// "/values/<key>" with the key escaped as a JSON pointer token.
std::string pointerTo(std::string_view key) {
    return (Json::json_pointer("/values") / std::string(key)).to_string();
}

struct ReadResult {
    std::optional<Values> values; ///< Set when the file was read and is valid.
    bool missing = false;         ///< The file does not exist (not an error).
    /// The file could not be read at all (no permission, an I/O error): it may be intact, so it
    /// is neither set aside as damaged nor replaced.
    bool unreadable = false;
    std::string problem; ///< Why the file was rejected: "<place>: <what>".
};

ReadResult fail(std::string problem) {
    ReadResult r;
    r.problem = std::move(problem);
    return r;
}

ReadResult cannotRead(std::string problem) {
    ReadResult r = fail(std::move(problem));
    r.unreadable = true;
    return r;
}

fs::path lockPath(const fs::path& file) {
    return file.parent_path() / "settings.lock";
}

std::optional<SettingsStore::Value> decodeEntry(const Json& entry, std::string& problem) {
    if (!entry.is_object() || entry.size() != 1) {
        problem = "expected an object with one member \"i\", \"f\" or \"s\"";
        return std::nullopt;
    }
    const auto member = entry.begin();
    const std::string& tag = member.key();
    const Json& v = member.value();
    if (tag == "i") {
        if (v.is_number_unsigned() && v.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max()))
            return v.get<int>();
        if (v.is_number_integer() && !v.is_number_unsigned()) {
            const int64_t n = v.get<int64_t>();
            if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
                return static_cast<int>(n);
        }
        problem = "\"i\" must be a whole number that fits in 32 bits";
        return std::nullopt;
    }
    if (tag == "f") {
        if (v.is_number()) {
            const double d = v.get<double>();
            if (std::isfinite(d) && std::fabs(d) <= double(std::numeric_limits<float>::max()))
                return static_cast<float>(d);
        } else if (v.is_string()) {
            const auto& s = v.get_ref<const std::string&>();
            if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
            if (s == "inf") return std::numeric_limits<float>::infinity();
            if (s == "-inf") return -std::numeric_limits<float>::infinity();
        }
        problem = "\"f\" must be a number in float range or \"nan\", \"inf\", \"-inf\"";
        return std::nullopt;
    }
    if (tag == "s") {
        if (v.is_string()) return v.get<std::string>();
        problem = "\"s\" must be a string";
        return std::nullopt;
    }
    problem = fmt::format("unknown value type \"{}\" (expected \"i\", \"f\" or \"s\")", tag);
    return std::nullopt;
}

ReadResult readStoreFile(const fs::path& file) {
    std::error_code ec;
    const auto status = fs::status(file, ec);
    if (ec || !fs::exists(status)) {
        if (!ec || ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) {
            ReadResult r;
            r.missing = true;
            return r;
        }
        return cannotRead(fmt::format("cannot read: {}", ec.message()));
    }
    if (!fs::is_regular_file(status)) return fail("not a regular file");
    const auto size = fs::file_size(file, ec);
    if (ec) return cannotRead(fmt::format("cannot read: {}", ec.message()));
    if (size > kMaxFileBytes)
        return fail(fmt::format("file is {} bytes, more than the {} byte limit", size, kMaxFileBytes));

    std::ifstream in(file, std::ios::binary);
    if (!in) return cannotRead(fmt::format("cannot open: {}", errnoText(errno)));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return cannotRead("read error");
    if (text.empty()) return fail("file is empty");
    std::string problem;
    auto values = SettingsStore::parseFileText(text, problem);
    if (!values) return fail(std::move(problem));
    ReadResult r;
    r.values = std::move(*values);
    return r;
}

/// Syncs a directory so that renames and links inside it survive a power cut.
void syncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd); // some file systems refuse directory syncs; the rename is done either way
    ::close(fd);
}

SettingsStore* g_instance = nullptr;

SettingsStore& fallbackInstance() {
    static SettingsStore store;
    return store;
}

// The stores that write a file, for finishQueuedWrites() from another thread. A store leaves the
// list (under the lock) before its writer goes.
std::mutex& writingStoresMutex() {
    static std::mutex m;
    return m;
}
std::vector<SettingsStore*>& writingStores() {
    static std::vector<SettingsStore*> stores;
    return stores;
}

} // namespace

// The background writer. The main thread hands it snapshots through m_pending (guarded by
// m_mutex); m_mainIsGood, m_failureReported and m_writing belong to the writer thread.
//
// A web build has no threads: there each save is written at once, and the page is asked to copy
// the settings folder into the browser's storage (IndexedDB) right after it.
struct SettingsStore::Writer {
#ifdef __EMSCRIPTEN__
    Writer(fs::path file, bool mainIsGood, bool failureReported)
        : m_file(std::move(file)), m_mainIsGood(mainIsGood), m_failureReported(failureReported) {}

    void queue(const Values& values) {
        write(values);
        // clang-format off
        EM_ASM({ if (typeof Module.persistFiles === "function") Module.persistFiles(); });
        // clang-format on
    }
    void waitIdle() {}
    void waitIdleFor(double) {}
#else
    Writer(fs::path file, bool mainIsGood, bool failureReported)
        : m_file(std::move(file)), m_mainIsGood(mainIsGood), m_failureReported(failureReported),
          m_thread([this] { run(); }) {}

    ~Writer() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        m_thread.join(); // run() writes whatever is still pending before it returns
    }

    /// Replaces the pending snapshot with `values` (an older one not yet written is dropped).
    /// The copy assigns into the map the writer handed back, reusing its nodes, so a save
    /// of an unchanged key set allocates nothing. The writer holds the lock only to swap maps.
    void queue(const Values& values) {
        {
            std::lock_guard lock(m_mutex);
            m_pending = values;
            m_hasPending = true;
        }
        m_wake.notify_one();
    }

    void waitIdle() {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return !m_hasPending && !m_busy; });
    }
    void waitIdleFor(double seconds) {
        std::unique_lock lock(m_mutex);
        m_idle.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return !m_hasPending && !m_busy; });
    }
#endif

    std::atomic<uint64_t> writes{0};

private:
#ifndef __EMSCRIPTEN__
    void run() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_hasPending || m_stopping; });
            if (!m_hasPending) break;
            m_writing.swap(m_pending);
            m_hasPending = false;
            m_busy = true;
            lock.unlock();
            write(m_writing);
            lock.lock();
            m_busy = false;
            m_idle.notify_all();
        }
    }
#endif

    void write(const Values& values) {
        std::string text;
        try {
            text = serialize(values);
        } catch (const std::exception& e) {
            reportFailure(fmt::format("cannot encode the values: {}", e.what()));
            return;
        }
        if (!writeTemp(text)) return;

        const fs::path bak = backupPath(m_file);
        struct stat bakStat {};
        if (m_mainIsGood && ::lstat(bak.c_str(), &bakStat) == 0 && !S_ISREG(bakStat.st_mode) &&
            !S_ISLNK(bakStat.st_mode)) {
            // Something that is not a file (a folder) holds the backup's name: it is left alone and
            // the store is written without a backup; the rename below still replaces it whole.
            if (!m_backupBlockedReported) {
                m_backupBlockedReported = true;
                log::warn("Settings: {} is not a file; saving without a backup", bak.string());
            }
        } else if (m_mainIsGood) {
            // Keep the current good file as the backup. With a hard link the store file itself
            // never disappears; without one (file systems with no links) it is moved aside, and
            // until the rename below the backup is the complete store.
            if (::unlink(bak.c_str()) != 0 && errno != ENOENT) return failAfterTemp("cannot replace", bak);
            if (::link(m_file.c_str(), bak.c_str()) != 0 && errno != ENOENT) {
                if (::rename(m_file.c_str(), bak.c_str()) != 0 && errno != ENOENT)
                    return failAfterTemp("cannot make the backup", bak);
            }
        }
        // A damaged or missing store file is never moved to the backup: a good backup stays.
        if (::rename(tempPath(m_file).c_str(), m_file.c_str()) != 0)
            return failAfterTemp("cannot rename onto", m_file);
        syncDirectory(m_file.parent_path());

        m_mainIsGood = true;
        writes.fetch_add(1, std::memory_order_relaxed);
        if (m_failureReported) {
            log::info("Settings: {} written again", m_file.string());
            m_failureReported = false;
        }
    }

    bool writeTemp(const std::string& text) {
        // The reader refuses a file past the limit: one is never written, and the store on disk
        // stays the last one that fit.
        if (text.size() > kMaxFileBytes) {
            reportFailure(fmt::format("the values make {} bytes, more than the {} byte limit the store reads; "
                                      "not saved",
                                      text.size(), kMaxFileBytes));
            return false;
        }
        const fs::path tmp = tempPath(m_file);
        // Made afresh, never opened through a link someone left at its name: whatever holds the
        // name is removed (a link, not its target), and the file is created exclusively.
        ::unlink(tmp.c_str());
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        std::FILE* f = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
        if (!f) {
            const int err = errno;
            if (fd >= 0) ::close(fd);
            reportFailure(fmt::format("cannot create {}: {}", tmp.string(), errnoText(err)));
            return false;
        }
        int err = 0;
        errno = 0;
        if (std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fflush(f) != 0 ||
            ::fsync(::fileno(f)) != 0)
            err = errno ? errno : EIO;
        if (std::fclose(f) != 0 && err == 0) err = errno ? errno : EIO;
        if (err != 0) {
            ::unlink(tmp.c_str());
            reportFailure(fmt::format("cannot write {}: {}", tmp.string(), errnoText(err)));
            return false;
        }
        return true;
    }

    void failAfterTemp(const char* what, const fs::path& target) {
        const int err = errno;
        ::unlink(tempPath(m_file).c_str());
        reportFailure(fmt::format("{} {}: {}", what, target.string(), errnoText(err)));
    }

    // One line per run of failures, not one per save.
    void reportFailure(const std::string& why) {
        if (m_failureReported) return;
        m_failureReported = true;
        log::error("Settings: {}; the game keeps its settings in memory only", why);
    }

    const fs::path m_file;
    bool m_mainIsGood;
    bool m_backupBlockedReported = false;
    bool m_failureReported;

#ifndef __EMSCRIPTEN__
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    Values m_pending;
    bool m_hasPending = false;
    bool m_busy = false;
    Values m_writing; // the snapshot being written; only the writer thread touches it
    bool m_stopping = false;

    std::thread m_thread; // last: starts after everything above is initialised
#endif
};

std::optional<Values> SettingsStore::parseFileText(std::string_view text, std::string& problem) {
    const auto failWith = [](std::string& out, std::string why) -> std::optional<Values> {
        out = std::move(why);
        return std::nullopt;
    };

    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::exception& e) {
        // what() reads "[json.exception.parse_error.101] parse error at line 3, column 1: ..."; a
        // number beyond double range ("1e400") comes as out_of_range.406 and is a damaged file too.
        std::string_view msg = e.what();
        if (const auto close = msg.find("] "); close != std::string_view::npos) msg.remove_prefix(close + 2);
        return failWith(problem, std::string(msg));
    }

    if (!root.is_object()) return failWith(problem, "top level: expected a JSON object");
    const auto version = root.find("version");
    if (version == root.end()) return failWith(problem, "/version: missing");
    if (!version->is_number_integer() || version->get<int64_t>() != kFormatVersion)
        return failWith(problem, fmt::format("/version: unsupported format version {}", version->dump()));
    const auto values = root.find("values");
    if (values == root.end() || !values->is_object())
        return failWith(problem, "/values: missing or not an object");
    const auto count = root.find("count");
    if (count == root.end() || !count->is_number_unsigned())
        return failWith(problem, "/count: missing or not a count");
    const auto checksum = root.find("checksum");
    if (checksum == root.end() || !checksum->is_string())
        return failWith(problem, "/checksum: missing or not a string");

    Values out;
    for (const auto& [key, entry] : values->items()) {
        std::string why;
        auto value = decodeEntry(entry, why);
        if (!value) return failWith(problem, fmt::format("{}: {}", pointerTo(key), why));
        out.emplace(key, std::move(*value));
    }
    if (count->get<uint64_t>() != out.size())
        return failWith(problem,
                        fmt::format("/count: says {} values but the file holds {} (cut short or edited)",
                                    count->get<uint64_t>(), out.size()));
    if (checksum->get_ref<const std::string&>() != checksumOf(*values))
        return failWith(problem, "/checksum: does not match the values (file damaged or edited)");

    return out;
}

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(const fs::path& dir) : m_file(dir / "settings.json") {
    bool failureReported = false;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        log::error("Settings: cannot create the folder {}: {}; the game keeps its settings in memory only",
                   dir.string(), ec.message());
        failureReported = true;
    }
#ifndef __EMSCRIPTEN__
    // The folder must be a real folder of this user's (or the system's): one that is a link, or
    // that another user owns, could send the files somewhere else or let that user put links in it.
    bool refusedFolder = false;
    struct stat dirStat {};
    if (!failureReported && (::lstat(dir.c_str(), &dirStat) != 0 || !S_ISDIR(dirStat.st_mode) ||
                             (dirStat.st_uid != ::geteuid() && dirStat.st_uid != 0))) {
        log::error("Settings: {} is {}; the game keeps its settings in memory only", dir.string(),
                   !S_ISDIR(dirStat.st_mode) ? "not a folder (a link or another kind of file)"
                                             : "a folder another user owns");
        failureReported = refusedFolder = true;
    }
#else
    const bool refusedFolder = false;
#endif

    // One game at a time writes the folder: a second one reads the settings and keeps its own
    // changes in memory, so the two never undo each other's saves.
    bool readOnly = false;
    if (!failureReported) {
        m_lockFd = ::open(lockPath(m_file).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (m_lockFd >= 0 && ::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            ::close(m_lockFd);
            m_lockFd = -1;
            if (err == EWOULDBLOCK) {
                readOnly = true;
                log::warn("Settings: {} is in use by another instance of the game; this one keeps its "
                          "settings in memory only",
                          dir.string());
            }
        }
        // Without a lock file (a read-only folder) the writer reports its own failure.
    }

    const fs::path bak = backupPath(m_file);
    bool mainIsGood = false;
    // A folder that could not be created holds no files to load.
    ReadResult main = failureReported ? ReadResult{std::nullopt, true, false, {}} : readStoreFile(m_file);
    if (main.values) {
        m_values = std::move(*main.values);
        mainIsGood = true;
    } else if (main.unreadable) {
        // The file may well be intact: keep it where it is, and do not roll back to the backup or
        // write over it with less than it holds.
        log::error("Settings: {}: {}; it is kept as it is and the game keeps its settings in memory only",
                   m_file.string(), main.problem);
        readOnly = true;
    } else {
        if (!main.missing && !readOnly) {
            // Keep the damaged file for inspection; the next save must not turn it into the backup.
            const fs::path damaged = damagedPath(m_file);
            std::error_code renameError;
            fs::rename(m_file, damaged, renameError);
            log::warn("Settings: {}: {}; {}", m_file.string(), main.problem,
                      renameError ? "it is left in place" : "kept as " + damaged.string());
        } else if (!main.missing) {
            log::warn("Settings: {}: {}", m_file.string(), main.problem);
        }
        ReadResult backup = failureReported ? ReadResult{std::nullopt, true, false, {}} : readStoreFile(bak);
        if (backup.values) {
            m_values = std::move(*backup.values);
            log::warn("Settings: {} {}; loaded {} values from the backup {}", m_file.string(),
                      main.missing ? "is missing" : "is unusable", m_values.size(), bak.string());
        } else if (!backup.missing) {
            // A damaged backup is set aside too, so the next saves cannot overwrite it.
            std::string kept;
            if (!backup.unreadable && !readOnly) {
                const fs::path damaged = damagedPath(bak);
                std::error_code renameError;
                fs::rename(bak, damaged, renameError);
                if (!renameError) kept = "; kept as " + damaged.string();
            }
            log::error("Settings: backup {}: {}{}; starting with empty settings", bak.string(),
                       backup.problem, kept);
        } else if (!main.missing) {
            log::error("Settings: no backup {}; starting with empty settings", bak.string());
        }
        // Neither file existing is the first run: nothing to report.
    }
    if (readOnly || refusedFolder) return; // no writer: save() keeps the values in memory
    m_writer = std::make_unique<Writer>(m_file, mainIsGood, failureReported);
    std::lock_guard lock(writingStoresMutex());
    writingStores().push_back(this);
}

SettingsStore::~SettingsStore() {
    if (g_instance == this) g_instance = nullptr;
    if (m_writer) {
        std::lock_guard lock(writingStoresMutex());
        std::erase(writingStores(), this);
    }
    m_writer.reset();                     // writes the last pending save and stops the thread
    if (m_lockFd >= 0) ::close(m_lockFd); // the folder is free for the next instance
}

SettingsStore& SettingsStore::instance() {
    return g_instance ? *g_instance : fallbackInstance();
}

void SettingsStore::setInstance(SettingsStore* store) {
    g_instance = store;
}

namespace {
template <class T> const T* lookup(const Values& values, const std::string& key) {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}
} // namespace

int SettingsStore::getInt(const std::string& key, int defaultValue) const {
    const int* v = lookup<int>(m_values, key);
    return v ? *v : defaultValue;
}

float SettingsStore::getFloat(const std::string& key, float defaultValue) const {
    const float* v = lookup<float>(m_values, key);
    return v ? *v : defaultValue;
}

std::string SettingsStore::getString(const std::string& key, const std::string& defaultValue) const {
    const std::string* v = lookup<std::string>(m_values, key);
    return v ? *v : defaultValue;
}

void SettingsStore::setInt(const std::string& key, int value) {
    m_values[key] = value;
}
void SettingsStore::setFloat(const std::string& key, float value) {
    m_values[key] = value;
}
void SettingsStore::setString(const std::string& key, const std::string& value) {
    m_values[key] = value;
}
bool SettingsStore::hasKey(const std::string& key) const {
    return m_values.count(key) != 0;
}
void SettingsStore::replaceAll(Values values) {
    m_values = std::move(values);
}

std::string SettingsStore::fileText(const Values& values) {
    return serialize(values);
}

void SettingsStore::save() {
    if (m_writer) m_writer->queue(m_values);
}

void SettingsStore::flush() {
    if (m_writer) m_writer->waitIdle();
}

void SettingsStore::finishQueuedWrites(double limitSeconds) {
    std::lock_guard lock(writingStoresMutex());
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    for (SettingsStore* store : writingStores()) {
        const double left = std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count();
        store->m_writer->waitIdleFor(std::max(left, 0.0));
    }
}

uint64_t SettingsStore::writeCount() const {
    return m_writer ? m_writer->writes.load(std::memory_order_relaxed) : 0;
}

} // namespace engine
