// The mode list and the level list: unlocking, star totals, star images and locks, hidden level
// buttons, the catalogue links and the level scenes they start.
#include "MenuFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/menu/AutoSetInfoLevel.h"
#include "game/menu/ButtonMode.h"
#include "game/menu/CatalogueCheck.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

using namespace menu;

namespace {
// Drives the real menu scene by tapping object paths, then checks the result on screen, in the
// static state of RAMMode and CoinManager, and in the settings store. The LevelSelect tests go
// through openModes to reach the mode list, and they store level values before the step that reads
// them. The CatalogueCheckTest cases start no engine: they run CatalogueCheck on a content folder,
// either the game's own or one written to the temp directory, and compare the number of problems
// it returns with the text it prints.
const char* kModes = "/Canvas/GUISelectMode/Modes/";
const char* kLevels = "/Canvas/GUISelect/Levels/";

// With an empty rest the path is the mode's card itself, without a trailing slash;
// modePath("Hazard", "bttnMode") gives "/Canvas/GUISelectMode/Modes/Mode_Hazard/bttnMode".
std::string modePath(const std::string& key, const std::string& rest = "") {
    return std::string(kModes) + "Mode_" + key + (rest.empty() ? "" : "/" + rest);
}

// What one level button shows at one moment. The padlock and the tap are kept apart because a
// button could look open and still not be reachable, or the reverse.
struct Stars {
    bool star[3];
    bool block;
    bool pressable;
};
} // namespace

struct LevelSelect : MenuTest {
    // Loads the menu anew on each call, so a test can call it again to start another visit, even
    // from inside a level. An ASSERT that fails here ends only this helper, and the calling test
    // runs on.
    void openModes() {
        openMenu();
        closeDaily();
        ASSERT_TRUE(press("/Canvas/GUIStart/Buttons/BtnPlay"));
        ASSERT_TRUE(press("/Canvas/GUIContinue/Card/BtnCampaign"));
        ASSERT_TRUE(shown("/Canvas/GUISelectMode"));
    }
    // Levels count from 1 but their star images from 0. The level must have a button in the scene,
    // since the objects found are used without a null check.
    Stars stars(int level) {
        const std::string at = std::string(kLevels) + "Level" + std::to_string(level);
        Stars s{};
        for (int i = 0; i < 3; ++i) {
            auto* img = object(at + "/Stars/Star" + std::to_string(i))->getComponent<engine::Image>();
            s.star[i] = img->enabled();
        }
        s.block = shown(at + "/panelBlock");
        // A fade that still covers the screen takes every tap, so an open level would read as not
        // pressable without this wait.
        waitForFade();
        s.pressable = engine::scripted::pressableButton(at) != nullptr;
        return s;
    }
};

TEST_F(LevelSelect, TheCatalogueIsHandedOverWithEachModesNextKeyFilledIn) {
    openModes();
    // Fatal on a wrong size, because the lines below index into the list.
    ASSERT_EQ(RAMMode::MODEINFOS.size(), 4u);
    EXPECT_EQ(RAMMode::MODEINFOS[0].keyMode, "Classic") << "Classic comes first";
    // Each link is the key of the entry that follows: Classic, then Hazard, then Brawl.
    EXPECT_EQ(RAMMode::MODEINFOS[0].keyNext, "Hazard");
    EXPECT_EQ(RAMMode::MODEINFOS[1].keyNext, "Brawl");
    EXPECT_EQ(RAMMode::_MODEINFO("Hazard").keyNext, "Brawl") << "the level scenes see the links too";
    EXPECT_EQ(SelectModeManager::Instance->GetKeyNextMode("Classic"), "Hazard");
    // An unknown key is answered with an empty entry of no levels, so callers can tell it by
    // maxLevel 0.
    EXPECT_EQ(SelectModeManager::Instance->GetInfoMode("Nowhere").maxLevel, 0);
    EXPECT_TRUE(SelectModeManager::Instance->GetInfoMode("Nowhere").nameUI.empty());
}

// Tries the same 300 coin unlock twice: with 299 coins nothing may change, with 300 the mode opens
// and the balance ends at exactly 0.
TEST_F(LevelSelect, AModeUnlocksWithExactlyItsPriceInOneSaveAndNotForLess) {
    openModes();
    ButtonMode* hazard = object(modePath("Hazard"))->getComponent<ButtonMode>();
    ASSERT_NE(hazard, nullptr);
    EXPECT_FALSE(hazard->isUnlocked());
    EXPECT_EQ(label(modePath("Hazard", "txtPriceUnlock")), "300");
    EXPECT_TRUE(shown(modePath("Hazard", "imgUnlock")));
    EXPECT_EQ(engine::scripted::pressableButton(modePath("Hazard", "bttnMode")), nullptr);

    CoinManager::coin = 299;
    engine::log::LogCapture log;
    ASSERT_TRUE(press(modePath("Hazard", "bttnUnlock")));
    // The message is Vietnamese for not having enough money to unlock the mode.
    EXPECT_TRUE(log.contains("Khong du tien unlock mode"));
    EXPECT_FALSE(hazard->isUnlocked());
    EXPECT_EQ(CoinManager::coin, 299);
    EXPECT_EQ(store.getInt("Hazardunlocked"), 0);
    // Short of coins, the free-coins panel came up over the list: closed, as a player would.
    if (shown("/Canvas/GUIInApp")) {
        ASSERT_TRUE(press("/Canvas/GUIInApp/Card/BtnClose"));
    }

    // The unlock is saved to disk as a whole: a store opened afterwards on the same folder has it.
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder, and the removal clears what an earlier run left behind.
    const fs::path dir = fs::temp_directory_path() / ("ragfight-unlock-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        engine::SettingsStore onDisk(dir);
        // From here the game saves to the disk store. The instance must point back at the
        // fixture's store before this block ends, or it would be left pointing at a destroyed
        // object.
        engine::SettingsStore::setInstance(&onDisk);
        CoinManager::coin = 300;
        ASSERT_TRUE(press(modePath("Hazard", "bttnUnlock")));
        ASSERT_TRUE(press("/Canvas/GUIConfirmUnlock/Card/BtnYes")) << "the unlock asks first";
        // Forces the save out to disk, so that the second store below reads files and not this
        // one's memory.
        onDisk.flush();
        engine::SettingsStore::setInstance(&store);
    }
    {
        engine::SettingsStore reread(dir);
        EXPECT_EQ(reread.getInt("Hazardunlocked"), 1);
        // The unlock also opens the mode's first level: 4 stands for open but not yet won.
        EXPECT_EQ(reread.getInt("Hazard1"), 4);
        // The default of -1 tells a saved balance of 0 from a balance that was never saved.
        EXPECT_EQ(reread.getInt("COIN", -1), 0);
    }
    fs::remove_all(dir);
    // The unlock went to the disk store, so the in-memory store, now current again, has to be
    // given the same two values before the mode can be entered.
    store.setInt("Hazardunlocked", 1);
    store.setInt("Hazard1", 4);
    EXPECT_TRUE(hazard->isUnlocked());
    EXPECT_EQ(CoinManager::coin, 0);
    EXPECT_EQ(label("/Canvas/TopBar/Coins/txtCoin"), "0");
    EXPECT_FALSE(shown(modePath("Hazard", "bttnUnlock")));
    EXPECT_FALSE(shown(modePath("Hazard", "imgUnlock")));
    ASSERT_TRUE(press(modePath("Hazard", "bttnMode")));
    EXPECT_TRUE(shown("/Canvas/GUISelect"));
    EXPECT_EQ(RAMMode::maxlevel, 15);
    EXPECT_TRUE(stars(1).pressable) << "level 1 of the new mode is open at once";
}

// Of the stored values 3, 2, 4, 0, 0 the 4 marks an open level and adds nothing, so the sum is 5
// out of 5 levels times 3 stars, shown as "5/15".
TEST_F(LevelSelect, StarTotalsCountFourAsZero) {
    openMenu();
    engine::GameObject& go = eng->activeScene().createObject("Probe");
    auto& info = go.addComponent<engine::Text>();
    auto& b = go.addComponent<ButtonMode>();
    // The probe is built in code and not loaded from a scene, so its label has to be connected by
    // hand.
    b.info = engine::Ref<engine::Text>(&info);
    const int values[] = {3, 2, 4, 0, 0};
    for (int i = 0; i < 5; ++i)
        store.setInt("Five" + std::to_string(i + 1), values[i]);
    MODEINFO five;
    five.keyMode = "Five";
    five.maxLevel = 5;
    // Comes after the store is filled, because the total is worked out from the stored values
    // during this call.
    b._SETUP(five);
    EXPECT_EQ(info.text, "5/15");
    EXPECT_EQ(b.numStarActive, 5);
}

// Classic adds 3 and 1 and counts its 4 as nothing, which makes 4 of 15 times 3; Hazard adds 2.
// The total is 6, and Hazard's stars count although no unlock is stored for it.
TEST_F(LevelSelect, TheModeCardsShowProgressAndTheTotalIsStored) {
    store.setInt("FirstTimePlayGame", 1);
    store.setInt("Classicunlocked", 1);
    store.setInt("Classic1", 3);
    store.setInt("Classic2", 1);
    store.setInt("Classic3", 4);
    store.setInt("Hazard1", 2);
    openModes();
    EXPECT_EQ(label(modePath("Classic", "Stars/info")), "4/45");
    EXPECT_EQ(label(modePath("Hazard", "Stars/info")), "2/45");
    EXPECT_EQ(CoinManager::totalStar, 6);
    EXPECT_EQ(store.getInt("TOTALSTAR"), 6);
}

// Uses one level for each kind of stored value: 2 is won with two stars, 4 is open without stars,
// 0 is locked.
TEST_F(LevelSelect, StarImagesLocksAndPressabilityFollowTheStoredValue) {
    openModes();
    // Stored once the mode list is already up, so the level list has to read the values when the
    // mode is tapped.
    store.setInt("Classic1", 2);
    store.setInt("Classic2", 4);
    store.setInt("Classic3", 0);
    ASSERT_TRUE(press(modePath("Classic", "bttnMode")));
    ASSERT_TRUE(shown("/Canvas/GUISelect"));
    const Stars two = stars(1), open = stars(2), locked = stars(3);
    EXPECT_TRUE(two.star[0] && two.star[1] && !two.star[2]);
    EXPECT_TRUE(two.pressable && !two.block);
    EXPECT_TRUE(!open.star[0] && !open.star[1] && !open.star[2]);
    EXPECT_TRUE(open.pressable && !open.block);
    EXPECT_TRUE(!locked.star[0] && !locked.star[1] && !locked.star[2]);
    EXPECT_TRUE(!locked.pressable && locked.block);
    // Reads whether the number's text component is enabled, which is separate from its object
    // being active.
    auto number = [&](int level) {
        return object(std::string(kLevels) + "Level" + std::to_string(level))
            ->getComponent<ButtonLevel>()
            ->txtInfo->enabled();
    };
    EXPECT_TRUE(number(1) && number(2));
    EXPECT_FALSE(number(3)) << "a locked level shows its padlock, not its number";
    EXPECT_TRUE(object(std::string(kLevels) + "Level1")->getComponent<ButtonLevel>()->isLevelCompleted());
}

TEST_F(LevelSelect, TenLevelsHideButtonsElevenToFifteen) {
    openModes();
    MODEINFO ten;
    ten.keyMode = "Ten";
    ten.nameUI = "Ten";
    ten.maxLevel = 10;
    // Hands the level list a made-up mode directly, without going through a mode card.
    LevelManager::Instance->_setInfo(ten);
    // The level panel was never opened, so the button's own active flag is checked; its visibility
    // would also depend on its parents.
    for (int n = 1; n <= 15; ++n)
        EXPECT_EQ(object(std::string(kLevels) + "Level" + std::to_string(n))->activeSelf(), n <= 10) << n;
    EXPECT_EQ(label("/Canvas/GUISelect/Title"), "Ten");
}

TEST_F(LevelSelect, ClassicLevelTwoLoadsClassic_2WithTheLiveStateSet) {
    store.setInt("FirstTimePlayGame", 1);
    store.setInt("Classicunlocked", 1);
    store.setInt("Classic1", 3);
    store.setInt("Classic2", 2);
    // Stored before the menu opens; the check on speedVelocity below expects the value to have
    // reached the live state by the time the level runs.
    store.setFloat("GAMESPEED", 0.7f);
    openModes();
    ASSERT_TRUE(press(modePath("Classic", "bttnMode")));
    ASSERT_TRUE(press(std::string(kLevels) + "Level2"));
    EXPECT_EQ(scene(), "Menu") << "the level loads after half a second";
    // Goes past the half second delay, then gives the scene change two frames to happen.
    eng->stepRealSeconds(0.6);
    eng->stepFrames(2);
    EXPECT_EQ(scene(), "Classic_2");
    EXPECT_EQ(RAMMode::nameMode, "Classic");
    EXPECT_EQ(RAMMode::nameLevel, "2");
    EXPECT_EQ(RAMMode::nameUI, "Classic");
    // The key after Classic in the catalogue, carried into the level scene together with the mode
    // and level names.
    EXPECT_EQ(RAMMode::keyModeNext, "Hazard");
    EXPECT_EQ(RAMMode::maxlevel, 15);
    EXPECT_TRUE(RAMMode::replay) << "level 2 had been won";
    EXPECT_FLOAT_EQ(BadLogic::speedVelocity, 0.7f);
    // The counting service answers every request with false, so this also shows that the level
    // loads when no advert was shown.
    EXPECT_EQ(ads->interstitials, 1) << "not the first launch";

    // Inside the level the label names the mode and level.
    auto* info = eng->findObjectOfType<AutoSetInfoLevel>();
    ASSERT_NE(info, nullptr);
    // Fatal when empty, because the first entry is read next.
    ASSERT_FALSE(info->txtMode.empty());
    EXPECT_EQ(info->txtMode[0]->text, "Classic 2");
}

// A mode outside the catalogue whose level 1 is open but has no scene: the tap must neither leave
// the menu nor hide the level list for good.
TEST_F(LevelSelect, ALevelWhoseSceneIsMissingLogsOnceAndShowsTheListAgain) {
    openModes();
    MODEINFO ghost;
    ghost.keyMode = "Ghost";
    ghost.nameUI = "Ghost";
    ghost.maxLevel = 2;
    // 4 opens the level, otherwise the tap would stop at the lock and never reach the scene load.
    store.setInt("Ghost1", 4);
    LevelManager::Instance->_setInfo(ghost);
    StartManager::Instance->activeLevelManager();
    eng->stepFrames(2);
    // Opened after the setup, so that the single line counted below comes from starting the level.
    engine::log::LogCapture log;
    ASSERT_TRUE(press(std::string(kLevels) + "Level1"));
    eng->stepRealSeconds(0.6);
    EXPECT_EQ(scene(), "Menu");
    EXPECT_EQ(log.lines().size(), 1u) << (log.lines().empty() ? "" : log.lines().front());
    EXPECT_TRUE(log.contains("Ghost_1"));
    EXPECT_TRUE(shown("/Canvas/GUISelect"));
}

// Runs over the content the game really uses; on failure the problems found are printed with the
// count.
TEST(CatalogueCheckTest, TheRealCatalogueNamesOnlyExistingLevelScenes) {
    std::ostringstream out;
    EXPECT_EQ(CatalogueCheck::run(engine::contentDir(), out), 0) << out.str();
}

// The catalogue holds five mistakes, one for each check: a missing scene, a repeated key, a scene
// left out of the build list, a mode without levels, and more levels than buttons.
TEST(CatalogueCheckTest, AnEntryNamingAMissingSceneIsReportedWithItsPlace) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("ragfight-catalogue-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    // C_1 is left out here although its file is written below, so that an unlisted scene is told
    // apart from a missing one.
    std::ofstream(dir / "scenes/build.json") << R"({"scenes": ["M", "A_1", "B_1"]})";
    std::ofstream(dir / "scenes/A_1.json") << R"({"objects": []})";
    std::ofstream(dir / "scenes/B_1.json") << R"({"objects": []})";
    std::ofstream(dir / "scenes/C_1.json") << R"({"objects": []})";
    // A level list of one button: mode A's second level could never be picked.
    std::ofstream(dir / "scenes/M.json")
        << R"({"objects": [{"name": "List", "components": {"SelectModeManager":
        {"modeINFO": [{"keyMode": "A", "maxLevel": 2}, {"keyMode": "B", "maxLevel": 1}, {"keyMode": "A", "maxLevel": 1},
                      {"keyMode": "C", "maxLevel": 1}, {"keyMode": "D", "maxLevel": 0}]}}},
        {"name": "Levels", "components": {"LevelManager": {"btnLevels": [null]}}}]})";
    std::ostringstream out;
    EXPECT_EQ(CatalogueCheck::run(dir, out), 5) << out.str();
    const std::string text = out.str();
    // Problems are placed by file and JSON pointer; the number that follows is the mode's position
    // in modeINFO, counted from 0.
    const char* pointer = "scenes/M.json: /objects/0/components/SelectModeManager/modeINFO/";
    EXPECT_NE(text.find(std::string(pointer) + "0: level scene 'A_2' does not exist"), std::string::npos)
        << text;
    EXPECT_NE(text.find(std::string(pointer) + "2/keyMode: mode key 'A' is used twice"), std::string::npos)
        << text;
    EXPECT_NE(text.find(std::string(pointer) + "3: level scene 'C_1' is not in scenes/build.json"),
              std::string::npos)
        << text;
    // Only the place is compared here, so the wording of this problem may change freely.
    EXPECT_NE(text.find(std::string(pointer) + "4/maxLevel"), std::string::npos) << text;
    EXPECT_NE(text.find(std::string(pointer) +
                        "0/maxLevel: the mode has 2 levels but the level list has buttons for 1"),
              std::string::npos)
        << text;
    fs::remove_all(dir);
}

// Starting a level asks for an interstitial, except during the menu visit of the very first
// launch: a new player's first level starts without an advert.
TEST_F(LevelSelect, ALevelStartedOnTheFirstLaunchShowsNoInterstitial) {
    struct Case {
        bool firstLaunch;
        int interstitials;
    };
    // Both cases run in one test against the same store and advert counter; the second opens the
    // menu again from inside the level.
    for (Case c : {Case{true, 0}, Case{false, 1}}) {
        SCOPED_TRACE(c.firstLaunch ? "first launch" : "a later launch");
        // A stored 0 means this is the first launch, 1 a later one.
        store.setInt("FirstTimePlayGame", c.firstLaunch ? 0 : 1);
        openModes();
        ASSERT_EQ(StartManager::Instance->firstTimePlayGame, c.firstLaunch);
        ASSERT_TRUE(press(modePath("Classic", "bttnMode")));
        // Taken just before the tap, so requests from the earlier case or from opening the menu do
        // not count.
        const int before = ads->interstitials;
        ASSERT_TRUE(press(std::string(kLevels) + "Level1"));
        eng->stepRealSeconds(0.6);
        eng->stepFrames(2);
        EXPECT_EQ(scene(), "Classic_1");
        EXPECT_EQ(ads->interstitials - before, c.interstitials);
    }
}

// The price is 300, so 120 coins leave 180 missing and 299 leave 1. With exactly 300 the
// confirmation comes up in place of the free-coins panel.
TEST_F(LevelSelect, UnlockWithTooFewCoinsOpensTheFreeCoinsPanelSayingHowManyAreMissing) {
    struct Case {
        int coins;
        bool panel;
        const char* notice; ///< "" for none
    };
    const Case cases[] = {
        {120, true, "Not enough coins: 180 more needed."},
        {299, true, "Not enough coins: 1 more needed."},
        {300, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        // Locks the mode again before each visit, so that the cases do not depend on their order.
        store.setInt("Hazardunlocked", 0);
        openModes();
        CoinManager::coin = c.coins;
        // Makes sure the panel seen after the tap was opened by that tap.
        ASSERT_FALSE(shown("/Canvas/GUIInApp"));
        ASSERT_TRUE(press(modePath("Hazard", "bttnUnlock")));
        EXPECT_EQ(shown("/Canvas/GUIConfirmUnlock"), !c.panel) << "enough coins: the unlock asks first";
        if (!c.panel) {
            ASSERT_TRUE(press("/Canvas/GUIConfirmUnlock/Card/BtnYes"));
        }
        EXPECT_EQ(shown("/Canvas/GUIInApp"), c.panel);
        // An empty text in the case means that no notice may show at all.
        EXPECT_EQ(shown("/Canvas/Notice"), *c.notice != 0);
        if (*c.notice) {
            EXPECT_EQ(label("/Canvas/Notice/txtMessage"), c.notice);
        }
        EXPECT_EQ(store.getInt("Hazardunlocked"), c.panel ? 0 : 1);
        if (c.panel) {
            ASSERT_TRUE(press("/Canvas/GUIInApp/Card/BtnClose"));
            EXPECT_TRUE(shown("/Canvas/GUISelectMode")) << "closing it leaves the mode list as it was";
        }
    }
}

// Shop content that would corrupt the economy: a negative price pays on purchase, and a key the
// save keeps for itself is overwritten when bought or unlocked.
TEST(CatalogueCheckTest, NegativePricesAndKeysTheSaveKeepsForItselfAreReported) {
    namespace fs = std::filesystem;
    // Each case puts at most one mistake into a menu scene, so that its problem can be compared in
    // full.
    struct Case {
        const char* what;
        const char* components; ///< the menu object's components
        std::string line;       ///< the one problem; empty: none
    };
    // Prefixes for the place of a problem: the first mode in the list, and the shop's own lists.
    const std::string modes = "scenes/M.json: /objects/0/components/SelectModeManager/modeINFO/0/";
    const std::string shop = "scenes/M.json: /objects/0/components/ShopManager/";
    // A price of 0 is accepted and only a price below it is reported, so the free mode and the
    // free first character bring no problem.
    const Case cases[] = {
        {"a mode for free", R"({"SelectModeManager": {"modeINFO": [{"keyMode": "A", "maxLevel": 1, "price": 0}]}})", ""},
        {"a mode that pays on unlock",
         R"({"SelectModeManager": {"modeINFO": [{"keyMode": "A", "maxLevel": 1, "price": -50}]}})",
         modes + "price: a mode's unlock price is -50 (expected 0 or more coins)"},
        {"a mode key of the wrong kind", R"({"SelectModeManager": {"modeINFO": [{"keyMode": 5, "maxLevel": 1}]}})",
         modes + "keyMode: a mode needs a key"},
        {"characters priced and named well",
         R"({"ShopManager": {"listPriceCharater": [0, 200], "nameCharater": ["Stickman", "Ninja"]}})", ""},
        {"a character that pays when bought", R"({"ShopManager": {"listPriceCharater": [0, -200]}})",
         shop + "listPriceCharater/1: a character's price is -200 (expected 0 or more coins)"},
        {"a character stored as the balance", R"({"ShopManager": {"nameCharater": ["Stickman", "COIN"]}})",
         shop + "nameCharater/1: character 'COIN' is stored under a key the game keeps for itself (expected another "
                "name)"},
    };
    const fs::path dir = fs::temp_directory_path() / ("ragfight-shop-keys-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so that no scene from the case before can affect the result.
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        std::ofstream(dir / "scenes/build.json") << R"({"scenes": ["M", "A_1"]})";
        // The level scene exists and is listed, which keeps the scene checks quiet and leaves only
        // the price and key problems.
        std::ofstream(dir / "scenes/A_1.json") << R"({"objects": []})";
        std::ofstream(dir / "scenes/M.json") << R"({"objects": [{"name": "Menu", "components": )" << c.components
                                             << "}]}";
        std::ostringstream out;
        const int problems = CatalogueCheck::run(dir, out);
        if (c.line.empty()) {
            EXPECT_EQ(problems, 0) << out.str();
        } else {
            EXPECT_EQ(problems, 1) << out.str();
            // Compares the whole output, so a second problem or a changed place fails as well.
            EXPECT_EQ(out.str(), c.line + "\n");
        }
    }
    fs::remove_all(dir);
}

// A mode priced below 0 that reaches the game all the same (the check refuses it) is unlocked for
// nothing: the player is never paid for the unlock, whatever the balance.
TEST_F(LevelSelect, AModeAtANegativePriceUnlocksForNothingAndNeverPays) {
    struct Case {
        const char* mode;
        int coins;
    };
    openModes();
    for (const Case& c : {Case{"Hazard", 0}, Case{"Brawl", 120}}) {
        SCOPED_TRACE(std::string(c.mode) + " with a balance of " + std::to_string(c.coins));
        ButtonMode* button = object(modePath(c.mode))->getComponent<ButtonMode>();
        ASSERT_NE(button, nullptr);
        ASSERT_FALSE(button->isUnlocked());
        // Works on a copy of the card's entry in which only the price differs, then sets the card
        // up again with it.
        MODEINFO entry = button->modeInfo();
        entry.price = -50;
        engine::log::LogCapture log;
        button->_SETUP(entry);
        EXPECT_TRUE(log.contains("Mode \"" + std::string(c.mode) + "\" has a negative price (-50): unlocked for 0 coins"));
        // The card shows the price that will be charged, 0, and not the -50 it was given.
        EXPECT_EQ(label(modePath(c.mode, "txtPriceUnlock")), "0");
        // One mode starts with no coins and the other with 120, so a payment would show at either
        // balance.
        CoinManager::coin = c.coins;
        CoinManager::UpCoin();
        ASSERT_TRUE(press(modePath(c.mode, "bttnUnlock")));
        // A mode that costs nothing still asks before it unlocks.
        ASSERT_TRUE(press("/Canvas/GUIConfirmUnlock/Card/BtnYes"));
        EXPECT_EQ(store.getInt(std::string(c.mode) + "unlocked"), 1);
        EXPECT_EQ(CoinManager::coin, c.coins) << "the unlock paid nothing and took nothing";
        // With the default of -1, the case of 0 coins passes only if the balance was really saved.
        EXPECT_EQ(store.getInt("COIN", -1), c.coins);
    }
}
