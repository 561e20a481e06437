// The progress file: the whole save written out and read back, and a damaged or hostile file
// refused with its place named and nothing changed.
#include "engine/storage/ProgressFile.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using engine::ProgressFile;
using engine::SettingsStore;
using Json = nlohmann::json;

// The same list goes to writing, parsing and importing: it names the folders whose files may
// travel with the settings.
const std::vector<std::string> kFolders = {"replays"};

// Binary mode keeps each byte as it is on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces what the file held. The parent folder must exist already: a stream does not create it,
// and the failed write would go unnoticed here.
void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Every file under `dir`, by path relative to it, with its bytes.
std::map<std::string, std::string> treeOf(const fs::path& dir) {
    // With the error code, a folder that does not exist gives an empty map instead of an
    // exception.
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file()) out[fs::relative(e.path(), dir).string()] = readFile(e.path());
    return out;
}

class ProgressFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name and the process id keep tests and parallel runs out of each other's
        // folders.
        m_root = fs::temp_directory_path() /
                 ("ragfight-progress-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root);
    }
    void TearDown() override {
        // The error code keeps a failed clean-up from throwing out of the tear-down.
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    fs::path dir(const std::string& name) const { return m_root / name; }

    /// A data folder with a store of coins, stars, an option and a name, and two kept replays
    /// (one of them binary, with every byte value).
    std::string exportedFrom(const fs::path& data) {
        SettingsStore store(data);
        store.setInt("COINS", 1234);
        store.setInt("Classic1", 3);
        store.setFloat("GAMESPEED", 1.25f);
        // Quotes and a letter outside ASCII, so the name survives only if both writing and reading
        // handle escapes and UTF-8.
        store.setString("NAME", "Zoë \"the\" fist");
        store.save();
        store.flush();
        fs::create_directories(data / "replays");
        writeFile(data / "replays" / "match-1.json", "{\"frames\": [1, 2, 3]}\n");
        std::string binary;
        for (int i = 0; i < 256; ++i) binary += char(i);
        // 256 bytes and 7 more make 263, which is not a multiple of three, so the base64 text also
        // has to end in padding.
        writeFile(data / "replays" / "match_2.bin", binary + binary.substr(0, 7));
        std::string problem;
        auto text = ProgressFile::write(store, data, kFolders, problem);
        // An ASSERT needs a function returning void, so a failure is only recorded here and the
        // caller gets an empty text.
        EXPECT_TRUE(text) << problem;
        return text.value_or("");
    }

    fs::path m_root;
};

TEST_F(ProgressFileTest, AWrittenSaveReadBackElsewhereGivesTheSameValuesAndReplays) {
    const std::string text = exportedFrom(dir("home"));
    const fs::path other = dir("other");
    {
        // The store lives in its own block, so it is gone before the folder is opened again below
        // and the later values can come only from disk.
        SettingsStore store(other);
        // One key that the save also holds and one that it lacks: the first must be overwritten
        // and the second removed.
        store.setInt("COINS", 5);
        store.setInt("ONLY_HERE", 1);
        std::string problem;
        // Import in its two halves: parse checks the text and builds the contents without seeing
        // the store or the folder, and apply then puts them in place.
        auto contents = ProgressFile::parse(text, kFolders, problem);
        ASSERT_TRUE(contents) << problem;
        ASSERT_TRUE(ProgressFile::apply(*contents, store, other, problem)) << problem;
        store.flush();
        EXPECT_EQ(store.getInt("COINS"), 1234);
        EXPECT_EQ(store.getInt("Classic1"), 3);
        EXPECT_FLOAT_EQ(store.getFloat("GAMESPEED"), 1.25f);
        EXPECT_EQ(store.getString("NAME"), "Zoë \"the\" fist");
        EXPECT_FALSE(store.hasKey("ONLY_HERE")) << "an import puts the whole save in place, not a mix";
    }
    // What is on disk now: the same values after a restart, the same replays byte for byte.
    SettingsStore reopened(other);
    EXPECT_EQ(reopened.getInt("COINS"), 1234);
    // Compares names as well as bytes, so a replay missing, added or left behind under a temporary
    // name would fail too.
    EXPECT_EQ(treeOf(other / "replays"), treeOf(dir("home") / "replays"));
}

TEST_F(ProgressFileTest, WithoutAReplaysFolderOnlyTheSettingsAreCarried) {
    SettingsStore store(dir("bare"));
    store.setInt("COINS", 7);
    std::string problem;
    auto text = ProgressFile::write(store, dir("bare"), kFolders, problem);
    ASSERT_TRUE(text) << problem;
    const Json j = Json::parse(*text);
    // The list is still written when it is empty, since a file without a proper list is refused on
    // reading.
    EXPECT_TRUE(j["files"].empty());
    auto back = ProgressFile::parse(*text, kFolders, problem);
    ASSERT_TRUE(back) << problem;
    // The value must come back as an int: std::get throws if the variant holds another type.
    EXPECT_EQ(std::get<int>(back->values.at("COINS")), 7);
}

// Only plain files with plain names are carried: a name an import would refuse is left out with
// a log line; a subfolder, a link and a half-written file (its name starts with '.') quietly.
TEST_F(ProgressFileTest, ReplaysAProgressFileCannotCarryAreLeftOutWithALogLine) {
    const fs::path data = dir("data");
    SettingsStore store(data);
    fs::create_directories(data / "replays" / "sub");
    writeFile(data / "replays" / "good.json", "1");
    writeFile(data / "replays" / "with space.json", "2");
    writeFile(data / "replays" / ".good.json.importing", "3");
    writeFile(data / "replays" / "sub" / "deep.json", "4");
    fs::create_symlink(data / "settings.json", data / "replays" / "link.json");
    // Has to exist before the write, whose log lines it collects.
    engine::log::LogCapture log;
    std::string problem;
    auto text = ProgressFile::write(store, data, kFolders, problem);
    ASSERT_TRUE(text) << problem;
    const Json j = Json::parse(*text);
    // Of the five entries in the folder only good.json is carried.
    ASSERT_EQ(j["files"].size(), 1u) << j["files"].dump();
    EXPECT_EQ(j["files"][0]["path"], "replays/good.json");
    EXPECT_TRUE(log.contains("with space.json left out")) << testing::PrintToString(log.lines());
    EXPECT_FALSE(log.contains(".importing"));
}

// A good file changed in one place each: the problem names that place, and neither the store,
// its file nor the replays folder change.
TEST_F(ProgressFileTest, ADamagedOrHostileFileIsRefusedWithItsPlaceNamedAndChangesNothing) {
    // The undamaged text, parsed once. Each case receives its own copy by value, so the damage
    // done by one does not reach the next.
    const Json good = Json::parse(exportedFrom(dir("source")));
    // `make` turns a copy of the good file into the damaged text, and `place` is a piece of the
    // message that must name the damage.
    struct Case {
        const char* what;
        std::function<std::string(Json)> make;
        const char* place;
    };
    // The edits to entries 0 and 1 hold whichever replay comes first: the replays are 22 and 263
    // bytes long, so a size of 3 is wrong for both. Where a change could upset several checks, the
    // expected place also fixes which one reports it: a dropped value is named by the count, not
    // by the checksum.
    const std::vector<Case> cases = {
        {"not JSON", [](Json) { return std::string("{ \"ragfightProgress\": 1, "); }, "parse error"},
        {"cut short", [](Json j) { return j.dump().substr(0, j.dump().size() / 2); }, "parse error"},
        {"a settings file, not a progress file", [](Json j) { return j["settings"].dump(); }, "/ragfightProgress: missing"},
        {"a later format", [](Json j) { j["ragfightProgress"] = 2; return j.dump(); }, "/ragfightProgress: unsupported"},
        {"an unknown member", [](Json j) { j["extra"] = 1; return j.dump(); }, "/extra: unknown member"},
        {"coins edited without the checksum",
         [](Json j) { j["settings"]["values"]["COINS"]["i"] = 999999; return j.dump(); }, "/settings/checksum"},
        {"a value dropped", [](Json j) { j["settings"]["values"].erase("COINS"); return j.dump(); }, "/settings/count"},
        {"a value of no type", [](Json j) { j["settings"]["values"]["COINS"] = {{"x", 1}}; return j.dump(); },
         "/settings/values/COINS"},
        {"no settings", [](Json j) { j.erase("settings"); return j.dump(); }, "/settings: missing"},
        {"a replay out of its folder",
         [](Json j) { j["files"][0]["path"] = "replays/../../evil.sh"; return j.dump(); }, "/files/0/path"},
        {"an absolute path", [](Json j) { j["files"][0]["path"] = "/etc/passwd"; return j.dump(); }, "/files/0/path"},
        {"a folder not carried", [](Json j) { j["files"][1]["path"] = "levels/x.json"; return j.dump(); }, "/files/1/path"},
        {"a hidden name", [](Json j) { j["files"][0]["path"] = "replays/.settings.json"; return j.dump(); }, "/files/0/path"},
        {"the same replay twice", [](Json j) { j["files"][1]["path"] = j["files"][0]["path"]; return j.dump(); },
         "comes twice"},
        {"bytes that are not base64", [](Json j) { j["files"][0]["base64"] = "ab$d"; return j.dump(); }, "/files/0/base64"},
        {"padding inside the bytes", [](Json j) { j["files"][0]["base64"] = "QQ==QUFB"; return j.dump(); }, "/files/0/base64"},
        {"a size that does not match", [](Json j) { j["files"][1]["size"] = 3; return j.dump(); }, "/files/1/size"},
        {"a file entry with more in it",
         [](Json j) { j["files"][0]["mode"] = "0777"; return j.dump(); }, "/files/0: expected"},
        {"files not a list", [](Json j) { j["files"] = Json::object(); return j.dump(); }, "/files: missing or not a list"},
    };

    const fs::path data = dir("target");
    SettingsStore store(data);
    // Differs from the 1234 in the good file, so a value that slipped through a refused import
    // would show.
    store.setInt("COINS", 42);
    store.save();
    store.flush();
    fs::create_directories(data / "replays");
    writeFile(data / "replays" / "mine.json", "kept");
    // Taken after the flush, when the settings file is complete. The tree below covers the whole
    // data folder, so a stray file beside the replays would be noticed as well.
    const std::string storeFile = readFile(data / "settings.json");
    const auto replaysBefore = treeOf(data);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lies beside the data folder, not in it, so writing it does not disturb the compared
        // tree.
        const fs::path file = dir(std::string("case.json"));
        writeFile(file, c.make(good));
        std::string problem;
        EXPECT_FALSE(ProgressFile::import(file, store, data, kFolders, problem));
        EXPECT_NE(problem.find(file.string() + ": "), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.place), std::string::npos) << problem;
        // Forces out a save that might still be pending; otherwise a wrong write could reach the
        // disk after the comparison.
        store.flush();
        EXPECT_EQ(store.getInt("COINS"), 42);
        EXPECT_EQ(store.values().size(), 1u);
        EXPECT_EQ(readFile(data / "settings.json"), storeFile);
        EXPECT_EQ(treeOf(data), replaysBefore);
        // Where the path of the replay out of its folder would lead: from target/replays two steps
        // up is the test's root.
        EXPECT_FALSE(fs::exists(m_root / "evil.sh"));
    }
}

TEST_F(ProgressFileTest, AMissingOrOversizedFileIsRefusedUnread) {
    SettingsStore store;
    store.setInt("COINS", 42);
    std::string problem;
    EXPECT_FALSE(ProgressFile::import(dir("nothing.json"), store, {}, kFolders, problem));
    EXPECT_NE(problem.find("nothing.json: no such file"), std::string::npos) << problem;
    // The root exists but is a folder, so it gets a different message from the missing file above.
    EXPECT_FALSE(ProgressFile::import(m_root, store, {}, kFolders, problem));
    EXPECT_NE(problem.find("not a file"), std::string::npos) << problem;
    const fs::path big = dir("big.json");
    {
        // Seeking past the limit and writing one byte gives a file two bytes longer than kMaxBytes
        // without writing all the bytes before it. The block closes the stream, so the full size
        // is on disk before the import looks.
        std::ofstream out(big, std::ios::binary);
        out.seekp(std::streamoff(ProgressFile::kMaxBytes) + 1);
        out.put(' ');
    }
    EXPECT_FALSE(ProgressFile::import(big, store, {}, kFolders, problem));
    EXPECT_NE(problem.find("more than the"), std::string::npos) << problem;
    EXPECT_EQ(store.getInt("COINS"), 42);
}

// A folder that is not a plain folder (a link, to anywhere) stops an import before any file
// or value is put in place.
TEST_F(ProgressFileTest, AReplaysFolderThatIsALinkStopsTheImportWithNothingChanged) {
    const std::string text = exportedFrom(dir("source"));
    const fs::path data = dir("target");
    SettingsStore store(data);
    store.setInt("COINS", 42);
    fs::create_directories(dir("elsewhere"));
    fs::create_directory_symlink(dir("elsewhere"), data / "replays");
    std::string problem;
    // Parsing succeeds, as it knows nothing of the target folder; the link is found only when the
    // contents are applied.
    auto contents = ProgressFile::parse(text, kFolders, problem);
    ASSERT_TRUE(contents) << problem;
    EXPECT_FALSE(ProgressFile::apply(*contents, store, data, problem));
    EXPECT_NE(problem.find("not a plain folder"), std::string::npos) << problem;
    // Nothing was written through the link, and the coins below show that the files are checked
    // before the values are set.
    EXPECT_TRUE(fs::is_empty(dir("elsewhere")));
    EXPECT_EQ(store.getInt("COINS"), 42);
}

TEST_F(ProgressFileTest, OnlyPlainFileNamesAreCarried) {
    // Letters of both cases, digits, '-', '_' and dots inside the name are accepted.
    for (const char* ok : {"a", "match-1.json", "2027_01_03.rfr", "A.b.c"}) EXPECT_TRUE(ProgressFile::carriedName(ok)) << ok;
    // A dot is refused only at the front, so "A.b.c" passes above and ".hidden" does not. Both
    // kinds of slash, spaces, letters outside ASCII, the empty name and a name of 129 characters
    // are refused too.
    const std::vector<std::string> bad = {"", ".", "..", ".hidden", "a/b", "a\\b", "sp ace", "ü.json", std::string(129, 'a')};
    for (const std::string& name : bad) EXPECT_FALSE(ProgressFile::carriedName(name)) << name;
}

} // namespace
