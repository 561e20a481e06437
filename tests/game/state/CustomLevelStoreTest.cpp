// The player's levels in the data folder: made, listed, read back, renamed, copied, removed and
// their bests kept; a kill in the middle of a save never costs the level; and an imported file
// that is damaged, hostile or too large is refused with a line naming the problem while nothing
// saved changes.
#include "game/state/CustomLevelStore.h"

#include "engine/core/ContentDir.h"
#include "engine/core/Engine.h"
#include "game/match/HeadlessSession.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace fs = std::filesystem;
using engine::ContentJson;

namespace {

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// A campaign level's text: a level the rules pass.
std::string campaignLevelText() {
    return readText(engine::defaultContentDir() / "scenes" / "Classic_4.json");
}

ContentJson campaignLevel() {
    return ContentJson::parse(campaignLevelText());
}

/// Every file under `dir` with its text: what "nothing saved changed" compares.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file()) files[fs::relative(it->path(), dir).string()] = readText(it->path());
    return files;
}

class CustomLevelStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("ragfight-mylevels-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

} // namespace

TEST_F(CustomLevelStoreTest, MakesListsLoadsRenamesCopiesAndRemovesLevels) {
    CustomLevelStore store(m_dir);
    EXPECT_TRUE(store.list().empty());
    std::string error;
    const ContentJson level = campaignLevel();
    const auto id = store.create("  Saw pit\n", level, false, error);
    ASSERT_TRUE(id) << error;
    EXPECT_TRUE(CustomLevelStore::isValidId(*id));
    EXPECT_TRUE(fs::exists(m_dir / "levels" / (*id + ".json")));

    auto all = store.list();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].id, *id);
    EXPECT_EQ(all[0].name, "Saw pit");
    EXPECT_GT(all[0].editedAt, 0);
    EXPECT_EQ(all[0].bestStars, 0);
    EXPECT_FALSE(all[0].draft);

    // The file is the campaign's own format: it reads back as the same document.
    auto back = store.load(*id, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, level);

    ContentJson edited = level;
    edited["objects"].erase(edited["objects"].size() - 1); // the enemy goes: a draft now
    ASSERT_TRUE(store.save(*id, edited, true, error)) << error;
    EXPECT_EQ(*store.load(*id, error), edited);
    EXPECT_TRUE(store.info(*id)->draft);
    EXPECT_EQ(store.info(*id)->name, "Saw pit");

    ASSERT_TRUE(store.rename(*id, "Pit of saws", error)) << error;
    EXPECT_EQ(store.info(*id)->name, "Pit of saws");

    const auto copy = store.duplicate(*id, error);
    ASSERT_TRUE(copy) << error;
    EXPECT_NE(*copy, *id);
    EXPECT_EQ(store.info(*copy)->name, "Pit of saws copy");
    EXPECT_EQ(*store.load(*copy, error), edited);
    EXPECT_EQ(store.list().size(), 2u);

    // A second store on the same folder (the game started again) sees the same.
    EXPECT_EQ(CustomLevelStore(m_dir).list().size(), 2u);

    ASSERT_TRUE(store.remove(*id, error)) << error;
    all = store.list();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].id, *copy);
    EXPECT_FALSE(fs::exists(store.fileOf(*id)));
    EXPECT_FALSE(store.load(*id, error));
    // Ids are never given out twice, not even the last one after it was removed: a new level
    // must not inherit a removed one's progress.
    ASSERT_TRUE(store.remove(*copy, error)) << error;
    const auto third = store.create("Third", level, false, error);
    ASSERT_TRUE(third);
    EXPECT_NE(*third, *copy);
    EXPECT_NE(*third, *id);
    ASSERT_EQ(store.list().size(), 1u);
}

TEST_F(CustomLevelStoreTest, KeepsTheBestStarsPerLevelApart) {
    CustomLevelStore store(m_dir);
    std::string error;
    const auto a = store.create("A", campaignLevel(), false, error);
    const auto b = store.create("B", campaignLevel(), false, error);
    ASSERT_TRUE(a && b) << error;
    ASSERT_TRUE(store.recordStars(*a, 2, error)) << error;
    ASSERT_TRUE(store.recordStars(*a, 1, error)) << error; // a worse play keeps the best
    EXPECT_EQ(store.info(*a)->bestStars, 2);
    EXPECT_EQ(store.info(*b)->bestStars, 0);
    ASSERT_TRUE(store.recordStars(*b, 7, error)) << error; // at most three
    EXPECT_EQ(store.info(*b)->bestStars, 3);
    // Saving an edit keeps the bests; a copy starts without any.
    ASSERT_TRUE(store.save(*a, campaignLevel(), false, error));
    EXPECT_EQ(store.info(*a)->bestStars, 2);
    EXPECT_EQ(store.info(*store.duplicate(*a, error))->bestStars, 0);
    EXPECT_FALSE(store.recordStars("level-99", 3, error));
}

TEST_F(CustomLevelStoreTest, ALostOrDamagedIndexStillListsEveryLevelFile) {
    CustomLevelStore store(m_dir);
    std::string error;
    const auto id = store.create("Mine", campaignLevel(), false, error);
    ASSERT_TRUE(id) << error;
    for (const char* damage : {"", "{\"levels\": [", "\x01\x02garbage", "{\"levels\": {\"../x\": {}}}"}) {
        std::ofstream(m_dir / "levels" / "index.json", std::ios::binary) << damage;
        const auto all = store.list();
        ASSERT_EQ(all.size(), 1u) << damage;
        EXPECT_EQ(all[0].id, *id);
        EXPECT_EQ(all[0].name, *id); // the name was in the index
        // Its last edit is the file's time, on the same clock as the index's times.
        const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
        EXPECT_NEAR(static_cast<double>(all[0].editedAt), static_cast<double>(now), 120.0) << damage;
        EXPECT_TRUE(store.load(*id, error)) << error;
    }
    // A half-written temporary file from a crash is no level.
    std::ofstream(m_dir / "levels" / (*id + ".json.tmp")) << "{\"obj";
    EXPECT_EQ(store.list().size(), 1u);
    EXPECT_TRUE(store.load(*id, error)) << error;
}

TEST_F(CustomLevelStoreTest, IdsFromOutsideNeverReachOutsideTheFolder) {
    CustomLevelStore store(m_dir);
    std::string error;
    std::ofstream(m_dir / "secret.json") << campaignLevelText();
    for (const char* id : {"../secret", "level-1/../../secret", "/etc/passwd", "", "level-", "level-1x"}) {
        EXPECT_FALSE(CustomLevelStore::isValidId(id)) << id;
        EXPECT_FALSE(store.load(id, error)) << id;
        EXPECT_FALSE(store.save(id, campaignLevel(), false, error)) << id;
        EXPECT_FALSE(store.remove(id, error)) << id;
    }
    EXPECT_TRUE(fs::exists(m_dir / "secret.json"));
    EXPECT_FALSE(CustomLevelStore(fs::path{}).create("x", campaignLevel(), false, error));
    EXPECT_NE(error.find("no data folder"), std::string::npos) << error;
}

TEST(CustomLevelNames, AreCleanedForTheListAndForExportFiles) {
    EXPECT_EQ(CustomLevelStore::cleanName("  Saw\tpit  "), "Sawpit");
    EXPECT_EQ(CustomLevelStore::cleanName(""), "Untitled");
    EXPECT_EQ(CustomLevelStore::cleanName("   "), "Untitled");
    // Cut to the limit, never inside a character: "é" is two bytes.
    const std::string longName = std::string(39, 'a') + "\xc3\xa9" + "zz";
    EXPECT_EQ(CustomLevelStore::cleanName(longName), std::string(39, 'a'));
    EXPECT_EQ(CustomLevelStore::exportFileName("Saw pit #2/../x"), "Saw_pit_2x.json");
    EXPECT_EQ(CustomLevelStore::exportFileName("///"), "level.json");
}

// A child process saves two versions of a level in turn, as fast as it can, and is killed at
// random moments: afterwards the level reads back whole (one version or the other) and the
// other level is untouched.
TEST_F(CustomLevelStoreTest, AKillDuringASaveLosesAtMostThatSave) {
    std::string error;
    ContentJson small = campaignLevel();
    ContentJson big = small;
    for (int i = 0; i < 300; ++i)
        big["objects"].push_back({{"prefab", "arena/ledge"}, {"position", {i * 0.01, -2}}});
    {
        CustomLevelStore store(m_dir);
        ASSERT_TRUE(store.create("Kept", small, false, error)) << error;
        ASSERT_TRUE(store.create("Saved", small, false, error)) << error;
    }
    const std::string kept = readText(m_dir / "levels" / "level-1.json");
    for (int round = 0; round < 12; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CustomLevelStore store(m_dir);
            std::string e;
            for (int i = 0;; ++i)
                store.save("level-2", i % 2 ? big : small, i % 2 == 1, e);
        }
        ::usleep(2000 + 3000 * static_cast<useconds_t>(round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        CustomLevelStore store(m_dir);
        const auto doc = store.load("level-2", error);
        ASSERT_TRUE(doc) << "round " << round << ": " << error;
        EXPECT_TRUE(*doc == small || *doc == big) << "round " << round;
        EXPECT_EQ(readText(m_dir / "levels" / "level-1.json"), kept);
        const auto all = store.list();
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(store.info("level-1")->name, "Kept");
        EXPECT_EQ(store.info("level-2")->name, "Saved");
    }
}

namespace {

std::string nested(int depth) {
    return "{\"objects\": [{\"set\": {\"x\": " + std::string(depth, '[') + std::string(depth, ']') + "}}]}";
}

std::string manyPieces(size_t n) {
    std::string s = "{\"objects\": [";
    for (size_t i = 0; i < n; ++i)
        s += i ? ",{}" : "{}";
    return s + "]}";
}

/// The campaign level with `from` replaced by `to` (once).
std::string campaignWith(const std::string& from, const std::string& to) {
    std::string s = campaignLevelText();
    const auto at = s.find(from);
    if (at == std::string::npos) return "(fixture: '" + from + "' not found)";
    return s.replace(at, from.size(), to);
}

/// The campaign level with the first piece of prefab `prefab` changed by `change` (or dropped).
std::string campaignWithPiece(const std::string& prefab, const std::function<void(ContentJson&)>& change) {
    ContentJson doc = campaignLevel();
    auto& objects = doc["objects"];
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].value("prefab", "") == prefab) {
            if (change)
                change(objects[i]);
            else
                objects.erase(i);
            return doc.dump(1);
        }
    return "(fixture: no piece '" + prefab + "')";
}

struct HostileCase {
    const char* what;
    std::string text;
    const char* message; ///< a part of the error the player sees
};

} // namespace

// The table of damaged and hostile files: each is refused with a message that names the problem,
// and the folder of saved levels is byte for byte as it was.
TEST_F(CustomLevelStoreTest, ImportRefusesDamagedHostileAndOversizedFilesAndChangesNothing) {
    engine::Engine engine;
    ASSERT_TRUE(HeadlessSession::loadContentFolder(engine, {}));
    CustomLevelStore store(m_dir);
    std::string error;
    ASSERT_TRUE(store.create("Mine", campaignLevel(), false, error)) << error;
    ASSERT_TRUE(store.recordStars("level-1", 2, error));
    const auto before = snapshot(m_dir);

    const std::vector<HostileCase> cases = {
        {"empty file", "", "line 1"},
        {"not JSON", "\x7f" "ELF\x01\x02", "syntax error"},
        {"cut short", campaignLevelText().substr(0, 200), "line"},
        {"not a level", "[1, 2, 3]", "expected a level {\"objects\": [...]}"},
        {"extra key", "{\"objects\": [], \"run\": \"rm -rf\"}", "unknown key 'run'"},
        {"deep nesting", nested(100), "nested more than 32 deep"},
        {"a million pieces", manyPieces(1000000), "bytes (expected at most 1048576)"},
        {"too many pieces", manyPieces(1001), "holds 1001 pieces (expected at most 1000)"},
        {"unknown prefab", campaignWith("arena/room", "arena/no_such_room"), "arena/no_such_room"},
        {"NaN position", campaignWith("-12,", "NaN,"), "syntax error"},
        {"infinite position", campaignWith("-12,", "1e999,"), "number overflow"},
        {"far position", campaignWith("-12,", "1e9,"), "out of range"},
        {"prefab path out", campaignWith("arena/room", "../../../../etc/passwd"), "leaves the game's folders"},
        {"absolute path", campaignWith("arena/room", "/etc/passwd"), "leaves the game's folders"},
        {"odd prefab name", campaignWith("arena/room", "arena/room?x=1"), "is not a prefab path"},
        {"no player", campaignWithPiece("fighters/player", nullptr), "has no player"},
        {"fighter outside", campaignWithPiece("fighters/player", [](ContentJson& o) { o["position"] = {-40, -3}; }),
         "outside the arena"},
        {"enemies on one layer", campaignWithPiece("fighters/enemy_basic", [](ContentJson& o) {
             o["layer"] = "Player1";
         }), "layer"},
        {"unknown component", campaignWith("\"EnemyMovement\"", "\"RunShellCommand\""), "RunShellCommand"},
    };
    for (const HostileCase& c : cases) {
        error.clear();
        const auto id = store.importText(c.text, "shared.json", error);
        EXPECT_FALSE(id) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(error.rfind("shared.json: ", 0), 0u) << c.what << ": " << error;
        EXPECT_EQ(snapshot(m_dir), before) << c.what;
    }

    // A good file comes in under its own name, whatever folders its name claims.
    const auto id = store.importText(campaignLevelText(), "../../Nice level.json", error);
    ASSERT_TRUE(id) << error;
    EXPECT_EQ(store.info(*id)->name, "Nice level");
    EXPECT_TRUE(fs::exists(store.fileOf(*id)));
    EXPECT_EQ(fs::path(store.fileOf(*id)).parent_path(), m_dir / "levels");
}

TEST_F(CustomLevelStoreTest, ExportWritesOneFileThatImportsBack) {
    engine::Engine engine;
    ASSERT_TRUE(HeadlessSession::loadContentFolder(engine, {}));
    CustomLevelStore store(m_dir);
    std::string error;
    const auto id = store.create("Round trip", campaignLevel(), false, error);
    ASSERT_TRUE(id) << error;
    const fs::path out = fs::path(m_dir).concat("-out"); // outside the data folder
    fs::create_directories(out);
    const fs::path file = out / CustomLevelStore::exportFileName("Round trip");
    ASSERT_TRUE(store.exportTo(*id, file, error)) << error;
    EXPECT_EQ(ContentJson::parse(readText(file)), campaignLevel());
    EXPECT_EQ(CustomLevelStore::checkLevelText(readText(file), "x.json"), "");

    // Never onto the game's own files: the settings, a level, the index.
    for (const fs::path& own : {m_dir / "settings.json", m_dir / "levels" / "level-1.json",
                                m_dir / "levels" / ".." / "levels" / "index.json", m_dir / "new.json"}) {
        const auto before = snapshot(m_dir);
        EXPECT_FALSE(store.exportTo(*id, own, error)) << own;
        EXPECT_NE(error.find("inside the game's data folder"), std::string::npos) << error;
        EXPECT_EQ(snapshot(m_dir), before) << own;
    }

    CustomLevelStore other(m_dir / "elsewhere");
    const auto in = other.importFile(file, error);
    ASSERT_TRUE(in) << error;
    EXPECT_EQ(other.info(*in)->name, "Round_trip");
    EXPECT_EQ(*other.load(*in, error), campaignLevel());
    EXPECT_FALSE(other.importFile(out / "missing.json", error));
    EXPECT_NE(error.find("no such file"), std::string::npos) << error;
    fs::remove_all(out);
}
