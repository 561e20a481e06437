// The start menu: first-launch set-up, adverts on the first and later launches, the return onto
// a mode's level list, the Continue point, and the scenes that are missing.
#include "MenuFixture.h"

#include "engine/core/Log.h"
#include "engine/platform/Device.h"

using namespace menu;

namespace {
const char* kPlay = "/Canvas/GUIStart/Buttons/BtnPlay";
const char* kOptionsBack = "/Canvas/GUIOptions/BtnBack";
const char* kContinueBack = "/Canvas/GUIContinue/BtnBack";
} // namespace

// Takes the same path through the menu twice, Play and back, then Options and back. The first
// launch must leave both advert counters at 0, and the second must raise each by one.
TEST_F(MenuTest, TheFirstLaunchSetsUpTheStoreAndRequestsNoAdvertsTheSecondShowsABanner) {
    openMenu();
    EXPECT_EQ(store.getInt("FirstTimePlayGame"), 1);
    EXPECT_EQ(store.getInt("Classic1"), 4);
    EXPECT_EQ(store.getInt("DAYLATE"), 22);
    EXPECT_EQ(store.getInt("MONTHLATE"), 12);
    EXPECT_TRUE(StartManager::Instance->firstTimePlayGame);
    EXPECT_TRUE(shown("/Canvas/GUIStart"));
    EXPECT_FALSE(shown("/Canvas/GUISelect"));

    closeDaily();
    ASSERT_TRUE(press(kPlay));
    EXPECT_TRUE(shown("/Canvas/GUIContinue"));
    EXPECT_FALSE(shown("/Canvas/GUIStart"));
    ASSERT_TRUE(press(kContinueBack));
    ASSERT_TRUE(press("/Canvas/GUIStart/Buttons/BtnOptions"));
    ASSERT_TRUE(press(kOptionsBack));
    // Checked after both panels have been visited, since those are the two places where the second
    // launch requests its adverts.
    EXPECT_EQ(ads->banners, 0);
    EXPECT_EQ(ads->interstitials, 0);

    store.setInt("Day 1", 1); // today's daily reward was collected: no daily panel (and its banner)
    reopenMenu();
    EXPECT_FALSE(StartManager::Instance->firstTimePlayGame);
    // Still 0 after the load itself, so the banner counted below comes from pressing Play.
    EXPECT_EQ(ads->banners, 0);
    // The counters carry on across reopenMenu, so the next hide is measured against this value and
    // not against 0.
    const int hidden = ads->bannerHides; // the first launch's daily panel hid the banner as it closed
    ASSERT_TRUE(press(kPlay));
    EXPECT_EQ(ads->banners, 1) << "the one-player panel shows a banner from the second launch on";
    ASSERT_TRUE(press(kContinueBack));
    EXPECT_EQ(ads->bannerHides, hidden + 1);
    ASSERT_TRUE(press("/Canvas/GUIStart/Buttons/BtnOptions"));
    ASSERT_TRUE(press(kOptionsBack));
    EXPECT_EQ(ads->interstitials, 1);
}

TEST_F(MenuTest, ComingBackFromAMatchOpensThatModesLevelListAndClearsToLevel) {
    openMenu();
    // ToLevel asks the next menu load to open on a level list, and RAMMode::nameMode says whose.
    // Both have to be set before reopenMenu.
    store.setInt("ToLevel", 1);
    store.setInt("Hazardunlocked", 1);
    store.setInt("Hazard1", 2);
    RAMMode::nameMode = "Hazard";
    // Marks today's reward as collected, so no daily panel adds its own banner to the count
    // checked at the end.
    store.setInt("Day 1", 1);
    reopenMenu();
    EXPECT_TRUE(StartManager::Instance->openedOnLevelList());
    EXPECT_TRUE(shown("/Canvas/GUISelect"));
    EXPECT_FALSE(shown("/Canvas/GUIStart"));
    EXPECT_FALSE(shown("/Canvas/GUISelectMode"));
    EXPECT_EQ(label("/Canvas/GUISelect/Title"), "Hazard Zone");
    // The key differs from the title: "Hazard" is what the catalogue and the store use, "Hazard
    // Zone" is what the player reads.
    EXPECT_EQ(LevelManager::Instance->key, "Hazard");
    EXPECT_TRUE(shown("/Canvas/GUISelect/Levels/Level2"));
    EXPECT_TRUE(shown("/Canvas/GUISelect/Levels/Level15")) << "Hazard has fifteen levels";
    EXPECT_EQ(store.getInt("ToLevel"), 0);
    // The first launch requests no banner, so this one belongs to opening on the level list.
    EXPECT_EQ(ads->banners, 1);

    reopenMenu();
    EXPECT_TRUE(shown("/Canvas/GUIStart")) << "ToLevel is used once";
}

TEST_F(MenuTest, ComingBackWithAModeTheCatalogueLacksShowsTheFirstModesLevels) {
    openMenu();
    store.setInt("ToLevel", 1);
    RAMMode::nameMode = "Gone";
    // Set up before the reload, because the message is written while the menu loads.
    engine::log::LogCapture log;
    reopenMenu();
    EXPECT_TRUE(log.contains("\"Gone\" is not in the catalogue"));
    EXPECT_EQ(LevelManager::Instance->key, "Classic");
    EXPECT_TRUE(shown("/Canvas/GUISelect/Levels/Level1"));
}

// The first menu load of a run (nothing known of the modes yet) finds a good Continue point, or
// none on a fresh install, without a word about it.
TEST_F(MenuTest, TheFirstMenuLoadOfARunLogsNothingAboutAGoodOrMissingContinuePoint) {
    struct Case {
        const char* mode;
        const char* text;
    };
    for (const Case& c : {Case{"", "< Unavailable >"}, Case{"Classic", "< Classic 2 >"}}) {
        SCOPED_TRACE(c.mode);
        // Forgets what the previous pass left in the menu's statics, so the second case is a first
        // load of a run too.
        resetMenuStatics();
        // The case with no mode writes nothing and so stands for a fresh install. The other one
        // plays a later launch with a stored Continue point.
        if (*c.mode) {
            store.setInt("FirstTimePlayGame", 1);
            store.setString("MODE_CONTINUE", c.mode);
            store.setInt("LEVEL_CONTINUE", 2);
        }
        engine::log::LogCapture log;
        openMenu();
        closeDaily();
        ASSERT_TRUE(press(kPlay));
        EXPECT_EQ(label("/Canvas/GUIContinue/Card/BtnContinue/txtInfo"), c.text);
        // Looks for the phrase in each line and does not require an empty log, since other
        // messages may appear during a load.
        for (const std::string& line : log.lines())
            EXPECT_EQ(line.find("Continue point"), std::string::npos) << line;
    }
}

TEST_F(MenuTest, TheContinueTextAndTheBestKillLine) {
    struct Case {
        const char* mode;
        int level;
        const char* text;
        // Null where the case checks no message.
        const char* logged;
    };
    // A known mode shows its title and level, so "Hazard" with 1 reads "Hazard Zone 1". An unknown
    // mode makes the point unavailable, while a level out of range, 99 or -4, keeps the mode and
    // offers level 1.
    const Case cases[] = {
        {"", 0, "< Unavailable >", nullptr},
        {"Classic", 2, "< Classic 2 >", nullptr},
        {"Hazard", 1, "< Hazard Zone 1 >", nullptr},
        {"Nowhere", 3, "< Unavailable >", "names no mode of the catalogue"},
        {"Classic", 99, "< Classic 1 >", "level 1 is offered instead"},
        {"Classic", -4, "< Classic 1 >", "level 1 is offered instead"},
    };
    openMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.level));
        // The store keeps the mode from one case to the next, so the case without a mode has to
        // stay first in the table.
        if (*c.mode) store.setString("MODE_CONTINUE", c.mode);
        store.setInt("LEVEL_CONTINUE", c.level);
        engine::log::LogCapture log;
        reopenMenu();
        closeDaily();
        ASSERT_TRUE(press(kPlay));
        EXPECT_EQ(label("/Canvas/GUIContinue/Card/BtnContinue/txtInfo"), c.text);
        EXPECT_EQ(label("/Canvas/GUIContinue/Card/BtnEndless/txtbestKIll"), "< best kill = 0 >");
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        }
    }
}

TEST_F(MenuTest, ContinueStartsTheStoredLevelWithItsCatalogueEntry) {
    openMenu();
    store.setString("MODE_CONTINUE", "Classic");
    store.setInt("LEVEL_CONTINUE", 3);
    store.setFloat("GAMESPEED", 1.5f);
    reopenMenu();
    closeDaily();
    ASSERT_TRUE(press(kPlay));
    ASSERT_TRUE(press("/Canvas/GUIContinue/Card/BtnContinue"));
    // The scene changes after a fade that runs in real time, so time has to pass before the new
    // scene can be checked.
    eng->stepRealSeconds(0.6);
    eng->stepFrames(2);
    EXPECT_EQ(scene(), "Classic_3");
    EXPECT_EQ(RAMMode::nameMode, "Classic");
    // The level is kept as text. Mode and level joined by an underscore give the scene's name,
    // "Classic_3".
    EXPECT_EQ(RAMMode::nameLevel, "3");
    EXPECT_EQ(RAMMode::nameUI, "Classic");
    EXPECT_EQ(RAMMode::maxlevel, 15);
    EXPECT_EQ(RAMMode::keyModeNext, "Hazard");
    EXPECT_FALSE(RAMMode::replay);
    EXPECT_FLOAT_EQ(BadLogic::speedVelocity, 1.5f);
    EXPECT_EQ(ads->interstitials, 0) << "Continue requests no advert";
}

TEST_F(MenuTest, AContinuePointWhoseSceneIsMissingFallsBackToTheLevelList) {
    openMenu();
    // A level number the catalogue allows but whose scene is not part of the game.
    SelectModeManager::Instance->modeINFO[0].maxLevel = 40;
    // With the limit raised to 40, level 37 passes the range check. Under the usual limit of 15 it
    // would be replaced by level 1, as 99 is in the test above, and the missing scene would never
    // be asked for.
    store.setString("MODE_CONTINUE", "Classic");
    store.setInt("LEVEL_CONTINUE", 37);
    closeDaily();
    ASSERT_TRUE(press(kPlay));
    engine::log::LogCapture log;
    ASSERT_TRUE(press("/Canvas/GUIContinue/Card/BtnContinue"));
    eng->stepRealSeconds(0.6);
    EXPECT_EQ(scene(), "Menu");
    // Counts the lines that name the scene, so a failure reported twice is caught as well as one
    // not reported.
    int lines = 0;
    for (const std::string& l : log.lines())
        lines += l.find("Classic_37") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(shown("/Canvas/GUISelect")) << "the level list instead of a screen left black";
    // Gives the fade time to lift after the failed load. Until then its blocker would take the
    // touches meant for the level list.
    eng->stepRealSeconds(0.5);
    EXPECT_FALSE(shown("/Canvas/Fade/BlockClick")) << "the fade's blocker comes down again";
    EXPECT_NE(engine::scripted::pressableButton("/Canvas/GUISelect/Levels/Level1"), nullptr);
}

TEST_F(MenuTest, EndlessAndTwoPlayerScenesThatDoNotExistLogAndStayInTheMenu) {
    // The two-player button opens the arena choice; the start menu's own two-player start is
    // tried through its handler.
    for (const char* button : {"/Canvas/GUIContinue/Card/BtnEndless", "2Player"}) {
        SCOPED_TRACE(button);
        // Opened anew in each pass, since the pass before may have ended in another scene.
        openMenu();
        closeDaily();
        ASSERT_TRUE(press(kPlay));
        engine::log::LogCapture log;
        // "2Player" is a marker and not an object path: it selects the direct call of the handler.
        if (std::string(button) == "2Player") {
            StartManager::Instance->click_2Player();
            eng->stepFrames(2);
        } else {
            ASSERT_TRUE(press(button));
        }
        eng->stepRealSeconds(0.5);
        // Where the build does contain the scene, the right result is that it opens, and the
        // checks for a missing scene are skipped.
        if (eng->scenes().hasScene("EndlessMode") &&
            std::string(button).find("Endless") != std::string::npos) {
            EXPECT_EQ(scene(), "EndlessMode");
            continue;
        }
        if (eng->scenes().hasScene("2 Player") && std::string(button).find("2Player") != std::string::npos) {
            EXPECT_EQ(scene(), "2 Player");
            continue;
        }
        EXPECT_EQ(scene(), "Menu");
        EXPECT_TRUE(log.contains("is not part of the game"));
        EXPECT_TRUE(shown("/Canvas/GUIStart"));
    }
}

TEST_F(MenuTest, TheTwoPlayerButtonOffersBothArenas) {
    openMenu();
    closeDaily();
    ASSERT_TRUE(press(kPlay));
    ASSERT_TRUE(press("/Canvas/GUIContinue/Card/Btn2Player"));
    EXPECT_TRUE(shown("/Canvas/GUIVersus"));
    // Asks for a button that can be pressed, which is more than the panel being visible.
    EXPECT_NE(engine::scripted::pressableButton("/Canvas/GUIVersus/Card/BtnClassic"), nullptr);
    EXPECT_NE(engine::scripted::pressableButton("/Canvas/GUIVersus/Card/BtnBoxer"), nullptr);
    ASSERT_TRUE(press("/Canvas/GUIVersus/Card/BtnClose"));
    EXPECT_FALSE(shown("/Canvas/GUIVersus"));
}

TEST_F(MenuTest, ANegativeStoredBalanceIsSetToZeroWithOneLine) {
    openMenu();
    // Written between the two loads, so reopenMenu is the load that meets the negative value.
    store.setInt("COIN", -50);
    engine::log::LogCapture log;
    reopenMenu();
    // The balance lives in three places, the static, the store and the label in the top bar, and
    // they have to agree on 0.
    EXPECT_EQ(CoinManager::coin, 0);
    EXPECT_EQ(store.getInt("COIN"), 0);
    EXPECT_TRUE(log.contains("below 0"));
    EXPECT_EQ(label("/Canvas/TopBar/Coins/txtCoin"), "0");
}

TEST_F(MenuTest, ExitAsksFirstAndYesQuits) {
    openMenu();
    // The quit request belongs to Device and not to the menu, so one left from earlier would spoil
    // the check after No.
    engine::Device::clearQuit();
    closeDaily();
    ASSERT_TRUE(press("/Canvas/GUIStart/Buttons/BtnExit"));
    EXPECT_TRUE(shown("/Canvas/GUIExit"));
    ASSERT_TRUE(press("/Canvas/GUIExit/Card/BtnNo"));
    EXPECT_FALSE(shown("/Canvas/GUIExit"));
    EXPECT_FALSE(engine::Device::quitRequested());
    // No closed the panel, so it has to be opened again before Yes can be pressed.
    ASSERT_TRUE(press("/Canvas/GUIStart/Buttons/BtnExit"));
    ASSERT_TRUE(press("/Canvas/GUIExit/Card/BtnYes"));
    EXPECT_TRUE(engine::Device::quitRequested());
    // Takes the request back so that it does not reach the tests that run afterwards in the same
    // process.
    engine::Device::clearQuit();
}
