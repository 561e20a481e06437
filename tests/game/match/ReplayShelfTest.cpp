// The replay shelf in the data folder: the last 20 matches stay, older ones go, kept ones never
// do; names say when, where and how; export writes a file that loads, and import refuses a
// damaged file without writing anything.
#include "engine/replay/ReplayFile.h"
#include "game/match/ReplayShelf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

engine::replay::File tinyReplay(const std::string& scene) {
    engine::replay::File f;
    f.header.build = "ragfight test";
    f.header.scene = scene;
    f.header.frames = 120;
    engine::replay::StreamWriter w(f.stream, f.header.clock);
    engine::replay::Frame frame;
    for (int i = 1; i <= 120; ++i) {
        frame.now = i / 60.0;
        frame.hasCheckpoint = i == 120;
        w.frame(frame, {});
    }
    w.finish();
    return f;
}

class ReplayShelfTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("replay-shelf-" + std::to_string(::getpid()));
    ReplayShelf shelf{dir / "replays"};
    void TearDown() override { fs::remove_all(dir); }
    // Local time 1 Jan 2030 plus `minutes`.
    static std::time_t at(int minutes) {
        std::tm t{};
        t.tm_year = 130;
        t.tm_mday = 1;
        t.tm_min = minutes;
        t.tm_isdst = -1;
        return std::mktime(&t);
    }
};

TEST_F(ReplayShelfTest, NamesSayWhenWhereAndHow) {
    EXPECT_EQ(ReplayShelf::fileName("2 Player", "won", at(61)), "2030-01-01_01-01-00_2-Player_won.rfrp");
    std::string error;
    const auto a = shelf.add(tinyReplay("Arena"), "lost", at(5), error);
    const auto b = shelf.add(tinyReplay("Arena"), "lost", at(5), error); // the same second
    ASSERT_TRUE(a && b) << error;
    EXPECT_NE(*a, *b);
    const auto list = shelf.list();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].date, "2030-01-01 00:05:00");
    EXPECT_EQ(list[1].scene, "Arena");
    EXPECT_EQ(list[1].result, "lost");
    EXPECT_DOUBLE_EQ(list[1].seconds, 2.0);
}

TEST_F(ReplayShelfTest, TheLastTwentyStayAndKeptOnesAreNeverRotatedOut) {
    std::string error;
    const auto first = shelf.add(tinyReplay("Classic_1"), "won", at(0), error);
    ASSERT_TRUE(first) << error;
    ASSERT_TRUE(shelf.keep(*first, error)) << error;
    for (int i = 1; i <= 25; ++i) ASSERT_TRUE(shelf.add(tinyReplay("Arena"), "won", at(i), error)) << error;
    const auto list = shelf.list();
    ASSERT_EQ(list.size(), ReplayShelf::kLast + 1);
    EXPECT_EQ(list.front().date, "2030-01-01 00:25:00") << "newest first";
    int kept = 0;
    for (const auto& e : list) {
        kept += e.kept;
        EXPECT_TRUE(e.kept || e.date >= "2030-01-01 00:06:00") << "the oldest went: " << e.file;
    }
    EXPECT_EQ(kept, 1);
    // A file that is not a replay is left alone by the rotation and the list.
    std::ofstream(dir / "replays" / "recent" / "notes.txt") << "mine";
    ASSERT_TRUE(shelf.add(tinyReplay("Arena"), "won", at(30), error));
    EXPECT_TRUE(fs::exists(dir / "replays" / "recent" / "notes.txt"));
    // The kept one sits in replays/ itself, where an exported progress file finds it.
    EXPECT_TRUE(fs::exists(dir / "replays" / first->filename()));
}

TEST_F(ReplayShelfTest, ExportWritesALoadableFileAndImportRefusesADamagedOne) {
    std::string error;
    const auto path = shelf.add(tinyReplay("Armory"), "won", at(1), error);
    ASSERT_TRUE(path) << error;
    const fs::path out = dir / "out";
    fs::create_directories(out);
    const auto exported = shelf.exportTo(*path, out, error);
    ASSERT_TRUE(exported) << error;
    EXPECT_EQ(exported->filename(), path->filename());
    EXPECT_TRUE(engine::replay::File::load(*exported, error)) << error;

    ReplayShelf other(dir / "friend" / "replays");
    const auto imported = other.import(*exported, error);
    ASSERT_TRUE(imported) << error;
    EXPECT_EQ(other.list().size(), 1u);
    EXPECT_TRUE(other.list().front().kept);

    // A damaged file: refused, with the file and the problem named, and nothing written.
    std::vector<char> bytes(static_cast<size_t>(fs::file_size(*exported)));
    std::ifstream(*exported, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(bytes.size() - 7);
    const fs::path cut = out / "cut.rfrp";
    std::ofstream(cut, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_FALSE(other.import(cut, error));
    EXPECT_NE(error.find("cut.rfrp"), std::string::npos) << error;
    EXPECT_NE(error.find("cut short"), std::string::npos) << error;
    EXPECT_EQ(other.list().size(), 1u);

    EXPECT_TRUE(other.remove(*imported, error)) << error;
    EXPECT_TRUE(other.list().empty());
    EXPECT_FALSE(other.remove(*imported, error));
    EXPECT_NE(error.find("cannot delete"), std::string::npos);
}

} // namespace
