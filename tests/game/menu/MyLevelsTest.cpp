// MY LEVELS on the real menu and a data folder on disk, every step through the buttons, the
// typing and the file drops a player makes: the stored levels list a page at a time with their
// pictures, stars and drafts; DELETE asks first; RENAME takes typed text; a level made through the
// store plays from the list to its end with the bot, its stars kept for it alone, and MENU comes
// back to the list; a dropped or --import'ed file comes in, a hostile one is refused in words.
#include "MenuFixture.h"

#include "engine/core/Clock.h"
#include "engine/input/Input.h"
#include "engine/ui/ShapePicture.h"
#include "engine/ui/TextField.h"
#include "game/match/CustomLevelPlay.h"
#include "game/match/HeadlessSession.h"
#include "game/match/MatchStats.h"
#include "game/menu/MyLevelRow.h"
#include "game/menu/MyLevelsPanel.h"
#include "game/movement/AutoplayBot.h"
#include "game/state/CustomLevelStore.h"

#include "support/BoundButton.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using namespace menu;
namespace fs = std::filesystem;

namespace {

const std::string kPanel = "/Canvas/MyLevels/Panel";

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

engine::ContentJson campaignLevel(const std::string& scene) {
    return engine::ContentJson::parse(readText(engine::defaultContentDir() / "scenes" / (scene + ".json")));
}

struct MyLevels : ::testing::Test {
    fs::path dir;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("ragfight-mylevels-menu-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        engine::Device::setDateSource([] { return engine::LocalDate{2026, 12, 22}; });
        CustomLevelPlay::resetForTests();
    }
    void TearDown() override {
        engine::setAdService(nullptr);
        engine::Device::setDateSource({});
        engine::Physics2D::resetSettings();
        engine::Time::timeScale = 1.f;
        resetMenuStatics();
        CustomLevelPlay::resetForTests();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    /// One run of the game on the data folder, as a new process starts it, on the menu.
    /// Ends each frame's input as the app does: keys pressed and text typed last one frame.
    struct InputFrames final : engine::EngineSystem {
        void endFrame() override { engine::Input::instance().endFrame(); }
    };

    struct Run {
        HeadlessSession session;
        InputFrames frames;
        engine::Engine eng{std::make_unique<engine::VirtualClock>()};
        explicit Run(MyLevels& t, uint64_t seed = 5) : session(seed, t.dir) {
            resetMenuStatics();
            eng.addSystem(&frames);
            engine::setAdService(std::make_unique<CountingAds>());
            EXPECT_TRUE(HeadlessSession::loadContentFolder(eng, {}));
            EXPECT_TRUE(eng.loadSceneNow("Menu"));
            eng.stepFrames(3);
            closeDaily();
        }
        /// The daily reward's panel covers the title screen on a day's first launch: a player
        /// here to play closes it.
        void closeDaily() {
            if (shown("/Canvas/winDaily") && !shown(kPanel)) {
                EXPECT_TRUE(press("/Canvas/winDaily/Card/BtnClose"));
            }
        }
        template <class F> bool runUntil(double seconds, F done) {
            const double end = eng.clock().now() + seconds;
            for (;;) {
                if (done()) return true;
                if (eng.clock().now() >= end) return false;
                eng.frame();
            }
        }
        /// Taps the button once a tap can reach it, then runs two frames.
        ::testing::AssertionResult press(const std::string& path) {
            runUntil(2, [&] { return engine::scripted::pressableButton(path) != nullptr; });
            std::string why;
            const bool ok = engine::scripted::press(path, &why);
            eng.stepFrames(2);
            if (ok) return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << path << ": " << why;
        }
        bool pressable(const std::string& path) { return engine::scripted::pressableButton(path) != nullptr; }
        bool shown(const std::string& path) {
            engine::GameObject* g = engine::scripted::findObject(path);
            return g && g->activeInHierarchy();
        }
        std::string label(const std::string& path) {
            engine::GameObject* g = engine::scripted::findObject(path);
            engine::Text* t = g ? g->getComponent<engine::Text>() : nullptr;
            return t ? t->text : "<no label at " + path + ">";
        }
        std::string scene() { return eng.scenes().activeName(); }
        /// Title screen, PLAY, CREATE: MY LEVELS.
        void openMyLevels() {
            EXPECT_TRUE(press("/Canvas/GUIStart/Buttons/BtnPlay"));
            EXPECT_TRUE(press("/Canvas/GUIContinue/Card/BtnCreate"));
            EXPECT_TRUE(shown(kPanel));
        }
        MyLevelsPanel& panel() { return *MyLevelsPanel::Instance.get(); }
        std::string row(int i, const char* part) { return label(kPanel + "/ListCard/Rows/Row" + std::to_string(i) + "/" + part); }
        /// Types as the keyboard does: the text, then the key presses, one frame each.
        void type(const std::string& text, int backspaces = 0) {
            engine::Input& in = engine::Input::instance();
            for (int i = 0; i < backspaces; ++i) {
                in.keyDown(engine::key::Backspace);
                eng.frame();
                in.keyUp(engine::key::Backspace);
                eng.frame();
            }
            in.textTyped(text);
            eng.frame();
        }
    };

    CustomLevelStore store() const { return CustomLevelStore(dir); }
};

} // namespace

TEST_F(MyLevels, ListsTheStoredLevelsAPageAtATimeWithPicturesStarsAndDrafts) {
    std::string error;
    {
        CustomLevelStore s = store();
        for (const char* scene : {"Classic_4", "Hazard_7", "Boss_12", "Brawl_3"})
            ASSERT_TRUE(s.create(scene, campaignLevel(scene), false, error)) << error;
        ASSERT_TRUE(s.recordStars("level-2", 2, error));
        engine::ContentJson draft = campaignLevel("Classic_1");
        draft["objects"].erase(draft["objects"].size() - 1);
        ASSERT_TRUE(s.create("Half done", draft, true, error)) << error;
    }
    Run run(*this);
    run.openMyLevels();
    MyLevelsPanel& panel = run.panel();
    ASSERT_EQ(panel.levels().size(), 5u);
    // The last made first, four to a page.
    EXPECT_EQ(run.row(0, "Name"), "Half done");
    EXPECT_EQ(run.row(0, "Stars"), "DRAFT");
    EXPECT_EQ(run.row(1, "Name"), "Brawl_3");
    EXPECT_EQ(run.row(3, "Name"), "Hazard_7");
    EXPECT_EQ(run.row(3, "Stars"), "\xe2\x98\x85\xe2\x98\x85\xe2\x98\x86"); // two of three
    EXPECT_EQ(run.row(0, "Edited").rfind("edited ", 0), 0u) << run.row(0, "Edited");
    EXPECT_EQ(run.label(kPanel + "/ListCard/Page"), "1 / 2");
    EXPECT_FALSE(run.shown(kPanel + "/ListCard/EmptyHint"));

    // Each picture is drawn from its level: walls, the player's and the enemies' colours.
    const std::vector<MyLevelRow*> rows = panel.rows();
    ASSERT_EQ(rows.size(), 4u);
    for (MyLevelRow* row : rows) {
        const auto& shapes = row->thumbnail->shapes;
        auto has = [&](engine::Color c) {
            return std::any_of(shapes.begin(), shapes.end(), [&](const engine::PictureShape& s) { return s.color == c; });
        };
        EXPECT_TRUE(has(panel.wallColor) && has(panel.playerColor)) << row->txtName->text;
        if (row->txtName->text != "Half done") {
            EXPECT_TRUE(has(panel.enemyColor)) << row->txtName->text;
        }
    }
    // Classic 4 has ledges, Boss 12 none: the pictures differ.
    EXPECT_NE(rows[1]->thumbnail->shapes.size(), rows[2]->thumbnail->shapes.size());

    // A draft can be edited but not played; a playable level selected by a tap can.
    EXPECT_EQ(panel.selectedId(), "level-5");
    EXPECT_FALSE(run.pressable(kPanel + "/Actions/BtnPlay"));
    EXPECT_TRUE(run.pressable(kPanel + "/Actions/BtnEdit"));
    ASSERT_TRUE(run.press(kPanel + "/ListCard/Rows/Row2"));
    EXPECT_EQ(panel.selectedId(), "level-3");
    EXPECT_TRUE(run.pressable(kPanel + "/Actions/BtnPlay"));

    ASSERT_TRUE(run.press(kPanel + "/ListCard/BtnNext"));
    EXPECT_EQ(run.label(kPanel + "/ListCard/Page"), "2 / 2");
    EXPECT_EQ(run.row(0, "Name"), "Classic_4");
    EXPECT_FALSE(run.shown(kPanel + "/ListCard/Rows/Row1"));
    EXPECT_FALSE(run.pressable(kPanel + "/ListCard/BtnNext"));

    // EDIT opens the level editor on the selected level, and the editor's BACK comes back here
    // (without the editor scene in the game, EDIT says so and stays).
    const std::string editing = panel.selectedId();
    ASSERT_TRUE(run.press(kPanel + "/Actions/BtnEdit"));
    if (!run.eng.scenes().hasScene("LevelEditor")) {
        EXPECT_EQ(run.scene(), "Menu");
        EXPECT_NE(panel.status().find("editor"), std::string::npos) << panel.status();
    } else {
        ASSERT_TRUE(run.runUntil(5, [&] { return run.scene() == "LevelEditor"; }));
        EXPECT_EQ(CustomLevelPlay::levelToEdit(), editing);
        ASSERT_TRUE(run.press("/Canvas/Toolbar/BtnBack"));
        ASSERT_TRUE(run.runUntil(5, [&] { return run.scene() == "Menu" && run.shown(kPanel); }));
    }

    // BACK is the play panel again.
    ASSERT_TRUE(run.press(kPanel + "/BtnBack"));
    EXPECT_FALSE(run.shown(kPanel));
    EXPECT_TRUE(run.shown("/Canvas/GUIContinue"));
}

TEST_F(MyLevels, DeleteAsksFirstRenameTakesTypedTextAndDuplicateCopies) {
    std::string error;
    ASSERT_TRUE(store().create("Saw pit", campaignLevel("Hazard_7"), false, error)) << error;
    Run run(*this);
    run.openMyLevels();
    MyLevelsPanel& panel = run.panel();

    ASSERT_TRUE(run.press(kPanel + "/Actions/BtnDelete"));
    EXPECT_TRUE(run.shown(kPanel + "/ConfirmCard"));
    EXPECT_NE(run.label(kPanel + "/ConfirmCard/Card/Message").find("Saw pit"), std::string::npos);
    EXPECT_EQ(store().list().size(), 1u) << "nothing goes before the answer";
    ASSERT_TRUE(run.press(kPanel + "/ConfirmCard/Card/BtnNo"));
    EXPECT_FALSE(run.shown(kPanel + "/ConfirmCard"));
    EXPECT_EQ(store().list().size(), 1u);

    ASSERT_TRUE(run.press(kPanel + "/Actions/BtnRename"));
    ASSERT_TRUE(run.shown(kPanel + "/EntryCard"));
    EXPECT_EQ(run.label(kPanel + "/EntryCard/Card/Field/Value"), "Saw pit|");
    run.type("s of doom", 2); // "Saw pit" less "it", then typed on
    EXPECT_EQ(run.label(kPanel + "/EntryCard/Card/Field/Value"), "Saw ps of doom|");
    run.type("\x01\n"); // control characters are never taken
    ASSERT_TRUE(run.press(kPanel + "/EntryCard/Card/BtnOk"));
    EXPECT_FALSE(run.shown(kPanel + "/EntryCard"));
    EXPECT_EQ(store().info("level-1")->name, "Saw ps of doom");
    EXPECT_EQ(run.row(0, "Name"), "Saw ps of doom");

    ASSERT_TRUE(run.press(kPanel + "/Actions/BtnDuplicate"));
    ASSERT_EQ(store().list().size(), 2u);
    EXPECT_EQ(panel.selectedId(), "level-2");
    EXPECT_EQ(run.row(0, "Name"), "Saw ps of doom copy");

    ASSERT_TRUE(run.press(kPanel + "/Actions/BtnDelete"));
    ASSERT_TRUE(run.press(kPanel + "/ConfirmCard/Card/BtnYes"));
    const auto left = store().list();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].id, "level-1");
    EXPECT_FALSE(fs::exists(store().fileOf("level-2")));
    EXPECT_EQ(run.row(0, "Name"), "Saw ps of doom");
}

// A level made through the store, the game started again on its folder: the level is in MY
// LEVELS, PLAY plays it with the match rig to its end with the bot, the win's stars are kept for
// this level (not for the campaign level it was copied from), and MENU comes back to MY LEVELS.
TEST_F(MyLevels, ALevelMadeThroughTheStorePlaysToAnEndAndKeepsItsStarsApart) {
    std::string error;
    engine::ContentJson level = campaignLevel("Classic_4");
    for (auto& piece : level["objects"])
        if (piece.value("prefab", "") == "fighters/enemy_basic") piece["set"]["HealthScript.health"] = 6;
    ASSERT_TRUE(store().create("Easy one", level, false, error)) << error;

    Run run(*this);
    run.openMyLevels();
    ASSERT_EQ(run.row(0, "Name"), "Easy one");
    const int coinsBefore = engine::SettingsStore::instance().getInt("COIN", 0);
    ASSERT_TRUE(run.press(kPanel + "/Actions/BtnPlay"));
    ASSERT_TRUE(run.runUntil(3, [&] { return run.scene() == CustomLevelPlay::kSceneName; }));
    EXPECT_TRUE(run.runUntil(5, [&] {
        for (const char* call : {"TutorialManager.NeverShowAgain", "TutorialManager.clickDone"})
            run.press(boundButton(run.eng, call));
        return run.press(boundButton(run.eng, "PanelMission.clickStart"));
    }));
    engine::GameObject* player = run.eng.findWithTag("Player");
    ASSERT_NE(player, nullptr);
    player->addComponent<AutoplayBot>();
    ASSERT_TRUE(run.runUntil(200, [&] {
        return !boundButton(run.eng, "GUIManager.ToMainMenu").empty() && (BadLogic::win || BadLogic::lose);
    })) << "the match ended with its end panel up";
    ASSERT_TRUE(BadLogic::win) << "the bot beats an enemy of 6 health";

    const int stars = store().info("level-1")->bestStars;
    EXPECT_GE(stars, 1);
    engine::SettingsStore& saved = engine::SettingsStore::instance();
    EXPECT_EQ(saved.getInt(CustomLevelPlay::progressKey("level-1"), 0), stars);
    EXPECT_EQ(saved.getInt("Classic4", 0), 0) << "the campaign's level keeps its own stars";
    EXPECT_EQ(saved.getInt("COIN", 0), coinsBefore) << "a level of one's own pays no kill coins";
    EXPECT_GE(MatchStats::kills, 1);
    EXPECT_FALSE(saved.hasKey("MODE_CONTINUE") && saved.getString("MODE_CONTINUE").rfind("MYLEVEL", 0) == 0)
        << "Continue never points at a level of one's own";

    ASSERT_TRUE(run.press(boundButton(run.eng, "GUIManager.ToMainMenu")));
    ASSERT_TRUE(run.runUntil(3, [&] { return run.scene() == "Menu" && run.shown(kPanel); }))
        << "back on MY LEVELS";
    std::string shownStars;
    for (int i = 0; i < 3; ++i)
        shownStars += i < stars ? "\xe2\x98\x85" : "\xe2\x98\x86";
    EXPECT_EQ(run.row(0, "Stars"), shownStars);
}

TEST_F(MyLevels, DroppedAndImportedFilesComeInAndHostileOnesAreRefusedInWords) {
    const fs::path good = dir.parent_path() / ("ragfight-mylevels-drop-" + std::to_string(::getpid()) + " Pit.json");
    const fs::path bad = dir.parent_path() / ("ragfight-mylevels-drop-" + std::to_string(::getpid()) + "-bad.json");
    std::ofstream(good) << readText(engine::defaultContentDir() / "scenes" / "Hazard_7.json");
    std::ofstream(bad) << R"({"objects": [{"prefab": "fighters/player", "position": [1e999, 0]}]})";

    MyLevelsPanel::importAtStart(good); // ragfight --import FILE
    {
        Run run(*this);
        ASSERT_TRUE(run.runUntil(1, [&] { return run.shown(kPanel); })) << "MY LEVELS opens with the import";
        ASSERT_EQ(store().list().size(), 1u);
        EXPECT_EQ(run.panel().selectedId(), store().list()[0].id);
        EXPECT_NE(run.panel().status().find("Imported"), std::string::npos) << run.panel().status();

        // Back on the title screen, a file dropped onto the window opens MY LEVELS with it.
        ASSERT_TRUE(run.press(kPanel + "/BtnBack"));
        run.closeDaily(); // under MY LEVELS since the start
        ASSERT_TRUE(run.press("/Canvas/GUIContinue/BtnBack"));
        const std::string before = readText(dir / "levels" / "index.json");
        engine::Input::instance().fileDropped(bad.string());
        run.eng.stepFrames(2);
        EXPECT_TRUE(run.shown(kPanel));
        EXPECT_NE(run.panel().status().find("number overflow"), std::string::npos) << run.panel().status();
        EXPECT_EQ(readText(dir / "levels" / "index.json"), before) << "nothing saved changed";
        EXPECT_EQ(store().list().size(), 1u);

        engine::Input::instance().fileDropped(good.string());
        run.eng.stepFrames(2);
        ASSERT_EQ(store().list().size(), 2u);
        EXPECT_EQ(run.panel().selectedId(), store().list()[0].id);

        // EXPORT writes the file typed; it imports back as the same level.
        const fs::path out = fs::path(dir).concat("-shared.json"); // beside the data folder, not in it
        ASSERT_TRUE(run.press(kPanel + "/Actions/BtnExport"));
        run.type("", 200);
        run.type(out.string());
        ASSERT_TRUE(run.press(kPanel + "/EntryCard/Card/BtnOk"));
        EXPECT_NE(run.panel().status().find("Exported"), std::string::npos) << run.panel().status();
        EXPECT_EQ(engine::ContentJson::parse(readText(out)), campaignLevel("Hazard_7"));
        fs::remove(out);
    }
    fs::remove(good);
    fs::remove(bad);
}
