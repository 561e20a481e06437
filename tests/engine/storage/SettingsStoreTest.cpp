/*
 * Exercises SettingsStore against real files and folders in a temporary directory that each test
 * gets for itself. A store loads its folder when constructed, keeps values in memory, queues a
 * write on save() and finishes it on flush() or in its destructor, so the tests flush or close a
 * scope before they look at the disk. Log output is collected with LogCapture, because what the
 * store says about a damaged, blocked or refused folder is checked as well. Two tests also fork:
 * one kills a saving child at random moments, the other repeats a check without root rights.
 */
#include "engine/storage/SettingsStore.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;
using engine::log::LogCapture;

// Reads in binary so that comparisons are byte for byte. A path that cannot be opened gives an
// empty string rather than an error, so a missing file shows up as a mismatch against non-empty
// expected text.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Gives each test an empty folder of its own and the paths the store uses inside it. Helper stores
// live in numbered subfolders, so they never share a settings.json with the store under test.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name keeps tests apart and the process id keeps simultaneous runs apart. A
        // folder left over from an earlier process with the same id is removed first, so no old
        // settings are loaded.
        m_dir = fs::temp_directory_path() /
                ("ragfight-settings-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    fs::path file() const { return m_dir / "settings.json"; }
    fs::path backup() const { return m_dir / "settings.json.bak"; }

    /// The bytes of a store file holding COINS = coins and NAME = name, as the store writes it.
    std::string storeFileWith(int coins, const std::string& name) {
        // save() alone only queues the write; leaving the inner scope destroys the store, which
        // completes it before the bytes are read. The folder is then removed, so just the returned
        // string remains.
        const fs::path dir = m_dir / ("made-" + std::to_string(m_scratch++));
        {
            SettingsStore store(dir);
            store.setInt("COINS", coins);
            store.setString("NAME", name);
            store.save();
        }
        std::string bytes = readFile(dir / "settings.json");
        fs::remove_all(dir);
        return bytes;
    }

    /// Opens a store on a copy of `path` (as if it were the only store file).
    std::unique_ptr<SettingsStore> openCopyOf(const fs::path& path) {
        // The copy gets a fresh folder and the name settings.json, so a backup can be opened too
        // and a store still running on m_dir is not disturbed. With no backup beside it, a damaged
        // copy cannot hide behind fallback values. The folder stays until m_dir is removed, since
        // the returned store keeps using it.
        const fs::path dir = m_dir / ("probe-" + std::to_string(m_scratch++));
        fs::create_directories(dir);
        fs::copy_file(path, dir / "settings.json");
        return std::make_unique<SettingsStore>(dir);
    }

    fs::path m_dir;
    int m_scratch = 0;
};

// A round trip through the disk: one store writes and is destroyed, a second one reads the same
// folder. The defaults passed to the getters (12345 and "default") differ from the written values,
// so a lost key cannot pass as a correct one.
TEST_F(SettingsStoreTest, ValuesOfEveryTypeSurviveAReload) {
    const std::vector<std::pair<std::string, int>> ints = {
        {"i_zero", 0}, {"i_negative", -1}, {"i_min", INT_MIN}, {"i_max", INT_MAX}};
    // These are hard for a text format: 0.1f has no exact binary value and must come back as the
    // same float, denorm_min() is the smallest positive float and could round to zero, and
    // infinities have no JSON number form.
    const std::vector<std::pair<std::string, float>> floats = {
        {"f_tenth", 0.1f},
        {"f_negative", -3.75f},
        {"f_huge", 3.0e38f},
        {"f_tiny", std::numeric_limits<float>::denorm_min()},
        {"f_inf", std::numeric_limits<float>::infinity()},
        {"f_minus_inf", -std::numeric_limits<float>::infinity()}};
    // The escapes and the embedded zero byte test the quoting. The length 10 (3 + 1 + 6) is passed
    // for s_nul because a string built from the bare literal would stop after "nul".
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"s_empty", ""},
        {"s_plain", "Fixleg"},
        {"s_escapes", "quote \" backslash \\ newline \n tab \t"},
        {"s_unicode", "caf\xc3\xa9 \xe2\x9c\x93"},
        {"s_nul", std::string("nul\0inside", 10)}};
    {
        SettingsStore store(m_dir);
        for (const auto& [k, v] : ints)
            store.setInt(k, v);
        for (const auto& [k, v] : floats)
            store.setFloat(k, v);
        for (const auto& [k, v] : strings)
            store.setString(k, v);
        // NaN is kept out of the float list because it compares unequal to itself, so EXPECT_EQ
        // would fail even on a correct value; isnan() checks it below.
        store.setFloat("f_nan", std::numeric_limits<float>::quiet_NaN());
        store.save(); // no flush: the destructor must write it
    }
    // Started before the load, so a complaint about the file the first store wrote is caught. The
    // front() in the failure message is evaluated only when the check fails, that is when a line
    // exists.
    LogCapture capture;
    SettingsStore loaded(m_dir);
    EXPECT_TRUE(capture.lines().empty()) << capture.lines().front();
    for (const auto& [k, v] : ints)
        EXPECT_EQ(loaded.getInt(k, 12345), v) << k;
    for (const auto& [k, v] : floats)
        EXPECT_EQ(loaded.getFloat(k, 12345.f), v) << k;
    for (const auto& [k, v] : strings)
        EXPECT_EQ(loaded.getString(k, "default"), v) << k;
    EXPECT_TRUE(std::isnan(loaded.getFloat("f_nan", 1.f)));

    EXPECT_FALSE(loaded.hasKey("missing"));
    EXPECT_EQ(loaded.getInt("missing", 7), 7);
    EXPECT_EQ(loaded.getFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(loaded.getString("missing", "fallback"), "fallback");
    EXPECT_EQ(loaded.getInt("missing"), 0);
    EXPECT_EQ(loaded.getFloat("missing"), 0.f);
    EXPECT_EQ(loaded.getString("missing"), "");
}

TEST_F(SettingsStoreTest, KeysAreCaseSensitive) {
    {
        SettingsStore store(m_dir);
        store.setInt("coins", 1);
        store.setInt("Coins", 2);
        store.setInt("COINS", 3);
        store.save();
    }
    SettingsStore loaded(m_dir);
    EXPECT_EQ(loaded.getInt("coins"), 1);
    EXPECT_EQ(loaded.getInt("Coins"), 2);
    EXPECT_EQ(loaded.getInt("COINS"), 3);
    EXPECT_FALSE(loaded.hasKey("cOINS"));
}

TEST_F(SettingsStoreTest, ReadingAKeyAsAnotherTypeGivesTheDefault) {
    SettingsStore store(m_dir);
    store.setInt("I", 5);
    store.setFloat("F", 2.5f);
    store.setString("S", "7"); // text that looks like a number is still text
    store.save();
    // The store stays alive for the comparison below, so no destructor completes the write;
    // without flush() the second store might open a folder that has no file yet.
    store.flush();
    SettingsStore loaded(m_dir);
    // The same answers must come from the values set in memory and from those read back, which
    // shows that the type is stored in the file too.
    for (const SettingsStore* s : {&store, &loaded}) {
        EXPECT_EQ(s->getFloat("I", -1.f), -1.f);
        EXPECT_EQ(s->getString("I", "d"), "d");
        EXPECT_EQ(s->getInt("F", -1), -1);
        EXPECT_EQ(s->getString("F", "d"), "d");
        EXPECT_EQ(s->getInt("S", -1), -1);
        EXPECT_EQ(s->getFloat("S", -1.f), -1.f);
        EXPECT_EQ(s->getInt("I", -1), 5);
        EXPECT_EQ(s->getFloat("F", -1.f), 2.5f);
        EXPECT_EQ(s->getString("S", "d"), "7");
    }
    // Writing a key with another type replaces its type.
    store.setString("I", "now text");
    EXPECT_EQ(store.getInt("I", -1), -1);
    EXPECT_EQ(store.getString("I"), "now text");
}

// Traces K = 1, 2, 3 through three writes: after the second the backup holds 1, after the third
// the backup holds 2 and the file 3. Flushing after each save keeps the writes from being merged.
TEST_F(SettingsStoreTest, EachWriteKeepsThePreviousFileAsTheBackup) {
    SettingsStore store(m_dir);
    store.setInt("K", 1);
    store.save();
    store.flush();
    EXPECT_FALSE(fs::exists(backup())); // nothing to back up on the first write
    const std::string first = readFile(file());

    store.setInt("K", 2);
    store.save();
    store.flush();
    EXPECT_EQ(readFile(backup()), first);

    store.setInt("K", 3);
    store.save();
    store.flush();
    EXPECT_EQ(openCopyOf(backup())->getInt("K"), 2);
    EXPECT_EQ(openCopyOf(file())->getInt("K"), 3);
    EXPECT_FALSE(fs::exists(m_dir / "settings.json.tmp"));
    EXPECT_EQ(store.writeCount(), 3u);
}

TEST_F(SettingsStoreTest, SavesInABurstAreCoalescedAndTheLastOneIsWritten) {
    constexpr int kSaves = 200;
    {
        SettingsStore store(m_dir);
        for (int i = 1; i <= kSaves; ++i) {
            store.setInt("K", i);
            store.save();
        }
        // After this call the latest K is on disk, however many of the 200 saves were merged on
        // the way; writeCount() may therefore be anything from 1 to 199.
        store.flush();
        EXPECT_GE(store.writeCount(), 1u);
        // A write takes an fsync; queuing 200 saves takes microseconds, so most are merged.
        EXPECT_LT(store.writeCount(), uint64_t(kSaves));

        store.setInt("K", kSaves + 1);
        store.save(); // left pending: the destructor writes it
    }
    EXPECT_EQ(SettingsStore(m_dir).getInt("K"), kSaves + 1);
}

// Each case puts a file, a backup, both or neither in a clean folder, opens a store and checks the
// values loaded, the log and what became of the files. The main file holds 10 coins and the backup
// 5, so the loaded number tells which one was used.
TEST_F(SettingsStoreTest, DamagedOrMissingFilesFallBackToTheBackupThenToEmpty) {
    const std::string good = storeFileWith(10, "main");
    const std::string goodBackup = storeFileWith(5, "backup");
    const std::string garbage = std::string("\x01\x02 not a settings file \xff");
    // Reparses the good text, applies the change and writes it out as valid JSON, for damage that
    // a parser alone would accept. Fields the change does not touch, such as the count, stay as
    // they were.
    const auto edited = [&](auto change) {
        nlohmann::json j = nlohmann::json::parse(good);
        change(j);
        return j.dump(2);
    };
    std::string valueChanged = good;
    // The text "i": 10 is 7 characters long and becomes "i": 11, which is still valid JSON with
    // the right types; the checksum is what has to give the edit away.
    valueChanged.replace(valueChanged.find("\"i\": 10"), 7, "\"i\": 11");
    std::string hugeNumber = good;
    // 1e400 is well-formed JSON but larger than a double can hold (about 1.8e308), so the expected
    // problem is the parser's overflow and not a checksum mismatch.
    hugeNumber.replace(hugeNumber.find("\"i\": 10"), 7, "\"i\": 1e400");

    enum class Expect { Empty, Main, Backup };
    struct Case {
        const char* name;
        // An unset optional means that the file is not created, which differs from an empty
        // string: that creates a file of zero bytes.
        std::optional<std::string> main, bak;
        Expect expect;
        std::string problem; ///< must appear in a log line that names settings.json; empty: no log at all
    };
    const std::vector<Case> cases = {
        {"missing file (first run)", {}, {}, Expect::Empty, ""},
        {"good file, damaged backup", good, garbage, Expect::Main, ""},
        {"truncated file", good.substr(0, good.size() / 2), {}, Expect::Empty, "unexpected end of input"},
        {"truncated file with a backup", good.substr(0, good.size() / 2), goodBackup, Expect::Backup,
         "unexpected end of input"},
        {"empty file", "", {}, Expect::Empty, "file is empty"},
        {"garbage file", garbage, {}, Expect::Empty, "syntax error"},
        {"garbage file with a backup", garbage, goodBackup, Expect::Backup, "syntax error"},
        {"value edited, still parses", valueChanged, goodBackup, Expect::Backup, "/checksum"},
        {"number beyond double range", hugeNumber, goodBackup, Expect::Backup, "number overflow"},
        {"entry cut off, still parses",
         edited([](auto& j) { j["values"].erase("NAME"); }),
         {},
         Expect::Empty,
         "/count"},
        {"unknown value type",
         edited([](auto& j) {
             j["values"]["COINS"] = {{"x", 10}};
         }),
         {},
         Expect::Empty,
         "/values/COINS"},
        {"int out of range",
         edited([](auto& j) {
             // 4294967296 is 2^32, beyond INT_MAX (2147483647). Cut to 32 bits it would pass as 0,
             // so the range has to be checked before narrowing.
             j["values"]["COINS"] = {{"i", 4294967296ll}};
         }),
         {},
         Expect::Empty,
         "/values/COINS"},
        {"string where a number belongs",
         edited([](auto& j) {
             j["values"]["COINS"] = {{"i", "10"}};
         }),
         {},
         Expect::Empty,
         "/values/COINS"},
        {"newer format version", edited([](auto& j) { j["version"] = 2; }), goodBackup, Expect::Backup,
         "/version"},
        {"not an object", "[1, 2, 3]", {}, Expect::Empty, "top level"},
        {"backup only", {}, goodBackup, Expect::Backup, "is missing"},
        {"file and backup damaged", garbage, garbage.substr(3), Expect::Empty, "syntax error"},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        if (c.main) writeFile(file(), *c.main);
        if (c.bak) writeFile(backup(), *c.bak);

        LogCapture capture;
        SettingsStore store(m_dir);
        switch (c.expect) {
        case Expect::Empty:
            EXPECT_FALSE(store.hasKey("COINS"));
            EXPECT_FALSE(store.hasKey("NAME"));
            break;
        case Expect::Main:
            EXPECT_EQ(store.getInt("COINS"), 10);
            EXPECT_EQ(store.getString("NAME"), "main");
            break;
        case Expect::Backup:
            EXPECT_EQ(store.getInt("COINS"), 5);
            EXPECT_EQ(store.getString("NAME"), "backup");
            break;
        }

        const auto lines = capture.lines();
        if (c.problem.empty()) {
            EXPECT_TRUE(lines.empty()) << lines.front();
        } else {
            const bool named = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
                return l.find(file().string()) != std::string::npos && l.find(c.problem) != std::string::npos;
            });
            EXPECT_TRUE(named) << "no log line names " << file() << " and \"" << c.problem << "\"";
            if (c.expect == Expect::Empty) {
                EXPECT_TRUE(capture.contains("starting with empty settings"));
            }
        }
        // Loading never loses or rewrites what was on disk; a damaged backup of a damaged file is
        // set aside beside it, where no later save can overwrite it.
        if (c.bak) {
            // With both files present and nothing loaded, the backup was damaged too and has been
            // moved aside; in the other cases it stays in place. Garbage in both, for example,
            // expects settings.json.bak.damaged, while a good file beside a damaged backup leaves
            // that backup untouched.
            const bool setAside = c.main && c.expect == Expect::Empty;
            EXPECT_EQ(readFile(setAside ? m_dir / "settings.json.bak.damaged" : backup()), *c.bak);
        }
        if (c.main && c.expect != Expect::Main) {
            EXPECT_EQ(readFile(m_dir / "settings.json.damaged"), *c.main);
        }
    }
}

TEST_F(SettingsStoreTest, ADamagedFileNeverReplacesAGoodBackup) {
    const std::string goodBackup = storeFileWith(5, "backup");
    writeFile(file(), "{\"version\": 1, \"count\": 2, \"values\": {\"COI");
    writeFile(backup(), goodBackup);

    SettingsStore store(m_dir);
    ASSERT_EQ(store.getInt("COINS"), 5);
    store.setInt("COINS", 6);
    store.save();
    store.flush();
    // The normal rotation would have put the broken text over the 5-coin backup, so this write has
    // to leave the backup as it is.
    EXPECT_EQ(readFile(backup()), goodBackup);
    EXPECT_EQ(openCopyOf(file())->getInt("COINS"), 6);

    // Once a good file exists it becomes the backup of the next write.
    store.setInt("COINS", 7);
    store.save();
    store.flush();
    LogCapture capture;
    EXPECT_EQ(openCopyOf(backup())->getInt("COINS"), 6);
    EXPECT_EQ(openCopyOf(file())->getInt("COINS"), 7);
    EXPECT_TRUE(capture.lines().empty()) << capture.lines().front();
}

TEST_F(SettingsStoreTest, UnwritableFolderKeepsValuesInMemoryAndSaysSoOnce) {
    writeFile(m_dir / "plain-file", "x");
    fs::create_directories(m_dir / "blocked" / "settings.json.tmp"); // a folder where the temp file goes
    const std::vector<std::pair<const char*, fs::path>> cases = {
        {"folder path runs through a file", m_dir / "plain-file" / "settings"},
        {"temp file cannot be created", m_dir / "blocked"},
    };
    for (const auto& [name, dir] : cases) {
        SCOPED_TRACE(name);
        LogCapture capture;
        {
            SettingsStore store(dir);
            for (int i = 1; i <= 3; ++i) {
                store.setInt("COINS", i);
                store.setString("NAME", "player " + std::to_string(i));
                store.save();
                store.flush();
            }
            EXPECT_EQ(store.getInt("COINS"), 3);
            EXPECT_EQ(store.getString("NAME"), "player 3");
            EXPECT_EQ(store.writeCount(), 0u);
        }
        // Read after the store's scope has closed, so a message from the destructor would be
        // counted as well.
        const auto lines = capture.lines();
        const auto said = std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find("in memory") != std::string::npos && l.find(dir.string()) != std::string::npos;
        });
        EXPECT_EQ(said, 1);
        EXPECT_EQ(lines.size(), 1u) << lines.back();
    }
}

TEST_F(SettingsStoreTest, TextThatIsNotUtf8StillLeavesAValidFile) {
    {
        SettingsStore store(m_dir);
        // The bytes 0xff and 0xfe occur nowhere in valid UTF-8, while JSON text has to be UTF-8.
        // What they turn into is left open: the test asks for a readable file, an intact K and the
        // leading "ok".
        store.setString("S", "ok\xff\xfe");
        store.setInt("K", 1);
        store.save();
    }
    LogCapture capture;
    SettingsStore loaded(m_dir);
    EXPECT_TRUE(capture.lines().empty()) << capture.lines().front();
    EXPECT_EQ(loaded.getInt("K"), 1);
    EXPECT_EQ(loaded.getString("S").substr(0, 2), "ok");
}

TEST_F(SettingsStoreTest, InstanceIsInMemoryUntilTheAppSetsOne) {
    // This expects that no store has been set as the instance when the test starts. The fallback
    // has no path, so save() and flush() have nowhere to write and the count stays 0.
    SettingsStore& fallback = SettingsStore::instance();
    EXPECT_TRUE(fallback.filePath().empty());
    fallback.save();
    fallback.flush();
    EXPECT_EQ(fallback.writeCount(), 0u);
    {
        SettingsStore store(m_dir);
        SettingsStore::setInstance(&store);
        EXPECT_EQ(&SettingsStore::instance(), &store);
        SettingsStore::setInstance(nullptr);
        EXPECT_EQ(&SettingsStore::instance(), &fallback);
        // Left set on purpose: the destructor has to clear the pointer, or instance() would refer
        // to a dead object after this scope.
        SettingsStore::setInstance(&store);
    }
    // A store that goes away stops being the instance.
    EXPECT_EQ(&SettingsStore::instance(), &fallback);
}

// ---- crash safety ----

/// Child process body: saves a new counter value over and over until it is killed.
/// A, B, C, F and S all follow the counter, so a mixed or partial file is visible.
[[noreturn]] void saveUntilKilled(const fs::path& dir, int readyFd) {
    SettingsStore store(dir);
    // A missing A reads as 0, so the first child starts at 1 and later ones go on from what the
    // disk holds.
    int k = store.getInt("A");
    for (bool first = true;; first = false) {
        ++k;
        store.setInt("A", k);
        store.setString("S", "save " + std::to_string(k));
        store.setInt("B", k);
        store.setFloat("F", float(k) * 0.5f);
        store.setInt("C", k);
        store.save();
        // After the first flush one byte tells the parent that a complete save exists. Later saves
        // are not flushed, so the kill can hit the writer at any stage while new values queue up.
        if (first) {
            store.flush();
            [[maybe_unused]] const auto n = ::write(readyFd, "x", 1);
        }
    }
}

// Each round forks a child that saves without pause, kills it after a random delay of up to 15 ms,
// then loads the folder in the parent and checks that the fields belong to one save.
TEST_F(SettingsStoreTest, KilledWhileSavingLeavesExactlyOneCompleteSave) {
    constexpr int kRounds = 200;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> lifeUs(0, 15000);
    std::uniform_int_distribution<int> percent(0, 99);

    int lastSeen = 0;
    int flushedSaves = 0; // saves a child reported as written before it was killed
    for (int round = 0; round < kRounds; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(pipeFds[0]);
            saveUntilKilled(m_dir, pipeFds[1]);
        }
        ::close(pipeFds[1]);

        // Usually let the child finish one save first; sometimes kill it while it starts up.
        const bool waitForFirstSave = round == 0 || percent(rng) >= 20;
        if (waitForFirstSave) {
            pollfd ready{pipeFds[0], POLLIN, 0};
            char byte = 0;
            // poll() also returns 1 when the child dies and its end of the pipe closes, but read()
            // then gives 0; asking for one byte tells the two apart. This needs the parent's own
            // write end closed, as done above.
            const bool gotReady = ::poll(&ready, 1, 10000) == 1 && ::read(pipeFds[0], &byte, 1) == 1;
            if (!gotReady) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
                ::close(pipeFds[0]);
                FAIL() << "child made no save within 10 s in round " << round;
            }
            ++flushedSaves;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(lifeUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;

        LogCapture capture;
        // A killed child must leave no hold on the folder: a message that it is in use would fail
        // the empty-log check below. This store is gone before the next fork.
        SettingsStore store(m_dir);
        ASSERT_TRUE(store.hasKey("A")) << "empty store after round " << round;
        const int k = store.getInt("A");
        ASSERT_EQ(store.getInt("B"), k) << "round " << round;
        ASSERT_EQ(store.getInt("C"), k) << "round " << round;
        ASSERT_EQ(store.getFloat("F"), float(k) * 0.5f) << "round " << round;
        ASSERT_EQ(store.getString("S"), "save " + std::to_string(k)) << "round " << round;
        // The store file itself is always complete, so nothing falls back to an older backup.
        ASSERT_TRUE(capture.lines().empty()) << "round " << round << ": " << capture.lines().front();
        // Equal is allowed, since a child killed during start-up may have saved nothing.
        ASSERT_GE(k, lastSeen) << "round " << round;
        lastSeen = k;
    }
    // Every child continues from the stored counter, so no flushed save was lost.
    EXPECT_GE(lastSeen, flushedSaves);
}

} // namespace

namespace {
// Runs `body` as an unprivileged user when the tests run as root (root reads any file, so a
// missing read permission cannot be shown otherwise); the failures it collects come back here.
void runWithoutPrivileges(const std::function<void(std::vector<std::string>&)>& body) {
    // A forked child has its own copy of the test state, so failures recorded there would never
    // reach the parent's results. That is why the body collects strings: they travel through a
    // pipe, one per line, and are reported here. A message containing a newline would arrive as
    // two.
    std::vector<std::string> failures;
    if (::geteuid() != 0) {
        body(failures);
    } else {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            // The group goes first: once the user id has been dropped, the process may no longer
            // change its group.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                failures.push_back("cannot drop privileges");
            else
                body(failures);
            std::string text;
            for (const auto& f : failures)
                text += f + "\n";
            // _exit() ends the child at once, without running the exit handlers and static
            // destructors it inherited from the test program. Status 2 marks failures that could
            // not be sent.
            if (!text.empty() && ::write(fds[1], text.data(), text.size()) < 0) ::_exit(2);
            ::_exit(0);
        }
        ::close(fds[1]);
        std::string text;
        char buf[512];
        // Reads to the end of the pipe before waiting, because a child blocked on a full pipe
        // would never exit. The loop ends because the parent has closed its write end and the
        // child's closes when it exits.
        for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
            text.append(buf, static_cast<size_t>(n));
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the unprivileged run did not finish";
        std::istringstream lines(text);
        for (std::string l; std::getline(lines, l);)
            failures.push_back(l);
    }
    for (const auto& f : failures)
        ADD_FAILURE() << f;
}
} // namespace

// The folder's harder cases: what is on disk is never lost, the game says what it does, and the
// values it cannot save stay in memory.
TEST_F(SettingsStoreTest, HardFolderCasesKeepWhatIsOnDiskAndSaySo) {
    const std::string good = storeFileWith(10, "main");
    const std::string goodBackup = storeFileWith(5, "backup");
    const std::string garbage = "\x01 not settings";
    const std::string otherGarbage = "{\"version\": 1, \"values\": {";
    // Appends a failure to `out` unless `ok`.
    const auto check = [](std::vector<std::string>& out, bool ok, const std::string& what) {
        if (!ok) out.push_back(what);
    };
    // The steps run in order: prepare fills the cleared folder, run does the work and collects
    // failures as text, and after looks at the disk once the stores made in run are gone.
    struct Case {
        const char* name;
        std::function<void()> prepare;
        bool unprivileged;
        std::function<void(std::vector<std::string>&)> run;
        std::function<void()> after; ///< checks in this process once `run` is done
    };
    const std::vector<Case> cases = {
        {"a folder in place of the backup",
         [&] {
             writeFile(file(), good);
             fs::create_directories(backup() / "inside");
         },
         false,
         [&](std::vector<std::string>& out) {
             LogCapture capture;
             SettingsStore store(m_dir);
             check(out, store.getInt("COINS") == 10, "the file's values are loaded");
             for (int coins : {11, 12}) {
                 store.setInt("COINS", coins);
                 store.save();
                 store.flush();
             }
             check(out, store.writeCount() == 2, "every save is written");
             check(out, capture.contains(backup().string() + " is not a file; saving without a backup"),
                   "the log says the backup is skipped");
             check(out, capture.lines().size() == 1, "one log line, not one per save");
         },
         [&] {
             EXPECT_EQ(openCopyOf(file())->getInt("COINS"), 12);
             EXPECT_TRUE(fs::is_directory(backup() / "inside")) << "the folder is left alone";
         }},
        {"file and backup both damaged",
         [&] {
             writeFile(file(), garbage);
             writeFile(backup(), otherGarbage);
         },
         false,
         [&](std::vector<std::string>& out) {
             LogCapture capture;
             SettingsStore store(m_dir);
             check(out, !store.hasKey("COINS"), "empty settings");
             check(out, capture.contains("kept as " + (m_dir / "settings.json.bak.damaged").string()),
                   "the log says where the damaged backup went");
             for (int coins : {1, 2}) {
                 store.setInt("COINS", coins);
                 store.save();
                 store.flush();
             }
         },
         [&] {
             EXPECT_EQ(readFile(m_dir / "settings.json.damaged"), garbage);
             EXPECT_EQ(readFile(m_dir / "settings.json.bak.damaged"), otherGarbage);
             EXPECT_EQ(openCopyOf(file())->getInt("COINS"), 2);
             EXPECT_EQ(openCopyOf(backup())->getInt("COINS"), 1);
         }},
        {"an intact file that may not be read",
         [&] {
             writeFile(file(), good);
             writeFile(backup(), goodBackup);
             fs::permissions(file(), fs::perms::none);
         },
         true,
         [&](std::vector<std::string>& out) {
             LogCapture capture;
             SettingsStore store(m_dir);
             // Loading the 5 coins would be wrong here, since the next save would then replace the
             // intact 10-coin file.
             check(out, !store.hasKey("COINS"), "no rollback to the backup's 5 coins");
             const auto lines = capture.lines();
             check(out,
                   std::any_of(lines.begin(), lines.end(),
                               [&](const std::string& l) {
                                   return l.find(file().string()) != std::string::npos &&
                                          l.find("Permission denied") != std::string::npos &&
                                          l.find("kept as it is") != std::string::npos;
                               }),
                   "the log names the file and the missing permission");
             store.setInt("COINS", 1);
             store.save();
             store.flush();
             check(out, store.writeCount() == 0, "nothing is written over the unread file");
         },
         [&] {
             // Needed before the comparison, because readFile() gives an ordinary user an empty
             // string for a file without read permission.
             fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
             EXPECT_EQ(readFile(file()), good);
             EXPECT_EQ(readFile(backup()), goodBackup);
             EXPECT_FALSE(fs::exists(m_dir / "settings.json.damaged"));
         }},
        {"a second instance on the same folder", [&] { writeFile(file(), good); }, false,
         [&](std::vector<std::string>& out) {
             SettingsStore first(m_dir);
             {
                 LogCapture capture;
                 SettingsStore second(m_dir);
                 check(out, second.getInt("COINS") == 10, "the second instance reads the settings");
                 check(out, capture.contains("in use by another instance of the game"),
                       "the second instance says it keeps its settings in memory");
                 second.setInt("COINS", 99);
                 second.save();
                 second.flush();
                 check(out, second.writeCount() == 0, "the second instance writes nothing");
                 check(out, second.getInt("COINS") == 99, "its values stay in memory");
             }
             // The second store has been destroyed by now, and its end must not keep the first
             // from saving.
             first.setInt("COINS", 11);
             first.save();
             first.flush();
             check(out, first.writeCount() == 1, "the first instance saves as before");
         },
         [&] {
             EXPECT_EQ(openCopyOf(file())->getInt("COINS"), 11);
             // Once the first has gone, the folder is free again.
             LogCapture capture;
             SettingsStore next(m_dir);
             next.setInt("COINS", 12);
             next.save();
             next.flush();
             EXPECT_EQ(next.writeCount(), 1u);
             EXPECT_FALSE(capture.contains("in use"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        c.prepare();
        if (c.unprivileged)
            runWithoutPrivileges(c.run);
        else {
            std::vector<std::string> failures;
            c.run(failures);
            for (const auto& f : failures)
                ADD_FAILURE() << f;
        }
        c.after();
    }
}

// The writer's temporary file is made afresh: a link someone left at its name is replaced, never
// followed, so the file it points to keeps its bytes.
TEST_F(SettingsStoreTest, ALinkAtTheTemporaryFilesNameIsNeverFollowed) {
    writeFile(m_dir / "victim", "precious");
    fs::create_symlink(m_dir / "victim", m_dir / "settings.json.tmp");
    {
        SettingsStore store(m_dir);
        store.setInt("COINS", 7);
        store.save();
        store.flush();
        EXPECT_EQ(store.writeCount(), 1u);
    }
    EXPECT_EQ(readFile(m_dir / "victim"), "precious");
    EXPECT_FALSE(fs::is_symlink(file())) << "the store file is a file of its own";
    SettingsStore again(m_dir);
    EXPECT_EQ(again.getInt("COINS"), 7);
}

// The writer refuses to grow the file past what the reader accepts, and says so: the file on disk
// stays the last one that fit, and reads back.
TEST_F(SettingsStoreTest, ValuesTooLargeForTheReaderAreNotWrittenAndTheLastFileStays) {
    LogCapture capture;
    {
        SettingsStore store(m_dir);
        store.setInt("COINS", 5);
        store.save();
        // Gives the small value a write of its own; without this the 5 coins could be merged with
        // the large save and never reach the disk.
        store.flush();
        // 17 << 20 is 17825792 bytes, above the limit of 16777216 before the rest of the JSON is
        // even added.
        store.setString("NAME", std::string(17u << 20, 'x')); // generated here: 17 MB
        store.save();
        store.flush();
        EXPECT_EQ(store.writeCount(), 1u);
        EXPECT_EQ(store.getString("NAME").size(), 17u << 20) << "kept in memory";
    }
    EXPECT_TRUE(capture.contains("more than the 16777216 byte limit the store reads; not saved"));
    SettingsStore again(m_dir);
    EXPECT_EQ(again.getInt("COINS"), 5);
    EXPECT_FALSE(again.hasKey("NAME"));
}

// A data folder that is a link, or that another user owns, is refused: nothing is read or written
// in it, and the game says why.
TEST_F(SettingsStoreTest, ADataFolderThatIsALinkOrAnotherUsersIsRefused) {
    struct Case {
        const char* what;
        std::function<fs::path()> make; ///< the folder; empty when the case cannot be made here
        const char* said;
    };
    const Case cases[] = {
        {"a link to a folder",
         [&] {
             fs::create_directories(m_dir / "elsewhere");
             fs::create_directory_symlink(m_dir / "elsewhere", m_dir / "link");
             return m_dir / "link";
         },
         "is not a folder (a link or another kind of file)"},
        {"a folder another user owns",
         [&] {
             // Only root can give a folder away; as another user the case is left out.
             if (::geteuid() != 0) return fs::path();
             fs::create_directories(m_dir / "theirs");
             if (::chown((m_dir / "theirs").c_str(), 65534, 65534) != 0) return fs::path();
             return m_dir / "theirs";
         },
         "is a folder another user owns"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = c.make();
        if (dir.empty()) continue;
        LogCapture capture;
        {
            SettingsStore store(dir);
            store.setInt("COINS", 3);
            store.save();
            store.flush();
            EXPECT_EQ(store.getInt("COINS"), 3);
            EXPECT_EQ(store.writeCount(), 0u);
        }
        EXPECT_TRUE(capture.contains(std::string(c.said) + "; the game keeps its settings in memory only"));
        // exists() follows the link, so in the first case this also looks into the real folder
        // behind it.
        EXPECT_FALSE(fs::exists(dir / "settings.json"));
    }
}
