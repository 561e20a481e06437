// EXPORT / IMPORT PROGRESS in the menu's options, on desktop: the buttons write the whole save to
// the data folder's progress file and read it back (the menu starting again with it), and a
// damaged or hostile file there is refused with the reason shown and the save untouched.
#include "MenuFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/storage/ProgressFile.h"
#include "game/menu/ProgressTransfer.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace menu {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kOptions = "/Canvas/GUIStart/Buttons/BtnOptions";
constexpr const char* kExport = "/Canvas/GUIOptions/Card/Progress/BtnExport";
constexpr const char* kImport = "/Canvas/GUIOptions/Card/Progress/BtnImport";
constexpr const char* kMessage = "/Canvas/GUIOptions/ProgressMessage";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The menu on a settings store kept in a folder on disk, with a kept replay in it.
struct ProgressTransferTest : MenuTest {
    fs::path dir;
    std::unique_ptr<engine::SettingsStore> onDisk;

    void SetUp() override {
        MenuTest::SetUp();
        dir = fs::temp_directory_path() / ("ragfight-progress-transfer-" +
                                           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                           "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        onDisk = std::make_unique<engine::SettingsStore>(dir);
        engine::SettingsStore::setInstance(onDisk.get());
        fs::create_directories(dir / "replays");
        std::ofstream(dir / "replays" / "first.json") << "{\"kept\": true}\n";
    }
    void TearDown() override {
        MenuTest::TearDown();
        onDisk.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    void openOptions() {
        openMenu();
        closeDaily();
        ASSERT_TRUE(press(kOptions));
        ASSERT_TRUE(shown(kImport));
    }
    /// Runs frames for `seconds` of real time.
    void waitReal(double seconds) {
        const double end = engine::Time::realtimeSinceStartup + seconds;
        while (engine::Time::realtimeSinceStartup < end) eng->frame();
    }
    engine::SettingsStore& saved() { return *onDisk; }
};

TEST_F(ProgressTransferTest, ExportWritesTheWholeSaveAndImportPutsItBackAndRestartsTheMenu) {
    openOptions();
    // Progress made: coins won and a level won with three stars.
    const int coins = 2750;
    saved().setInt("COIN", coins);
    saved().setInt("Classic1", 3);
    saved().save();
    CoinManager::GetCoin();
    ASSERT_TRUE(press(kExport));
    const fs::path file = ProgressTransfer::desktopFile();
    ASSERT_EQ(file, dir / "ragfight-progress.json");
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(label(kMessage), "Progress saved to " + file.string());
    const Json exported = Json::parse(readFile(file));
    EXPECT_EQ(exported["settings"]["values"]["COIN"]["i"], coins);
    EXPECT_EQ(exported["settings"]["values"]["Classic1"]["i"], 3);
    ASSERT_EQ(exported["files"].size(), 1u);
    EXPECT_EQ(exported["files"][0]["path"], "replays/first.json");

    // The save is lost afterwards: coins spent, the star gone, the replay deleted.
    saved().setInt("COIN", 1);
    saved().setInt("Classic1", 4);
    saved().save();
    CoinManager::GetCoin();
    fs::remove(dir / "replays" / "first.json");

    ASSERT_TRUE(press(kImport));
    EXPECT_EQ(label(kMessage), "Progress imported. Starting again...");
    EXPECT_EQ(saved().getInt("COIN"), coins);
    EXPECT_EQ(saved().getInt("Classic1"), 3);
    EXPECT_EQ(readFile(dir / "replays" / "first.json"), "{\"kept\": true}\n");
    const int menuBefore = object("/Canvas")->instanceId();
    waitReal(2.0);
    ASSERT_EQ(scene(), "Menu");
    ASSERT_TRUE(object("/Canvas"));
    EXPECT_NE(object("/Canvas")->instanceId(), menuBefore) << "the menu starts again on the imported save";
    EXPECT_EQ(CoinManager::coin, coins);
    // And the next launch reads it from disk.
    saved().flush();
    std::string problem;
    const auto values = engine::SettingsStore::parseFileText(readFile(dir / "settings.json"), problem);
    ASSERT_TRUE(values) << problem;
    EXPECT_EQ(std::get<int>(values->at("COIN")), coins);
}

// Each of these in the progress file's place is refused: the message names the file and what is
// wrong with it, the save on disk keeps every byte, and the menu goes on as it was.
TEST_F(ProgressTransferTest, ADamagedOrHostileProgressFileChangesNothingAndSaysWhy) {
    openOptions();
    ASSERT_TRUE(press(kExport));
    const fs::path file = ProgressTransfer::desktopFile();
    const Json good = Json::parse(readFile(file));
    Json richer = good;
    richer["settings"]["values"]["COIN"]["i"] = 999999; // checksum left as it was
    Json escaping = good;
    escaping["files"][0]["path"] = "replays/../settings.json";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"coins edited by hand", richer.dump()},
        {"a replay aimed at the settings file", escaping.dump()},
        {"not a progress file", "<html>hello</html>"},
        {"empty", ""},
    };
    saved().flush();
    const std::string storeBytes = readFile(dir / "settings.json");
    const int coins = saved().getInt("COIN");
    const int menu = object("/Canvas")->instanceId();
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        ASSERT_TRUE(press(kImport));
        const std::string message = label(kMessage);
        EXPECT_EQ(message.rfind("Not imported, nothing changed: " + file.string() + ": ", 0), 0u) << message;
        waitReal(2.0);
        saved().flush();
        EXPECT_EQ(saved().getInt("COIN"), coins);
        EXPECT_EQ(CoinManager::coin, coins);
        EXPECT_EQ(readFile(dir / "settings.json"), storeBytes);
        EXPECT_EQ(object("/Canvas")->instanceId(), menu) << "the menu does not start again";
    }
    fs::remove(file);
    ASSERT_TRUE(press(kImport));
    EXPECT_NE(label(kMessage).find("no such file"), std::string::npos) << label(kMessage);
}

// A second copy of the game on the same data folder cannot write the settings (the first holds
// them): its IMPORT refuses, instead of taking a save it would lose at exit.
TEST_F(ProgressTransferTest, ImportIsRefusedWhereTheSettingsCannotBeWritten) {
    openOptions();
    ASSERT_TRUE(press(kExport));
    engine::SettingsStore second(dir);
    ASSERT_FALSE(second.keepsFile()) << "the folder is held by the first store";
    engine::SettingsStore::setInstance(&second);
    ASSERT_TRUE(press(kImport));
    EXPECT_EQ(label(kMessage).rfind("Not imported: the settings cannot be written", 0), 0u) << label(kMessage);
    engine::SettingsStore::setInstance(onDisk.get());
}

} // namespace
} // namespace menu
