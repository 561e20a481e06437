// The match HUD shows what the mode has: the fight clock and the coin balance in a campaign
// fight, the kill count but no coins in endless mode, the clock (their rounds have a limit) but
// no coins in the two-player arenas. The clock's caption says what the number counts.
#include "../fighter/FighterFixture.h"

#include "engine/assets/SceneDocuments.h"
#include "engine/services/AdService.h"
#include "engine/services/ScriptedAdService.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScriptedPlay.h"
#include "engine/ui/Text.h"
#include "game/services/AdsManager.h"
#include "game/state/RAMMode.h"

using namespace engine;

// Loads real scenes by name, lets them run a few frames and then reads HUD and panel objects by
// their paths. The tests share process-wide state: the settings store, the ad service, the physics
// settings and the fighters' statics. These are set up before the engine exists and put back after
// it is destroyed, which is why the engine lives in an inner block.
TEST(ModeHud, EachModeShowsOnlyTheBoxesItUses) {
    struct Case {
        const char* scene;
        bool clock, coins;
        const char* caption;
    };
    // The endless row expects the clock box to be shown too: the same box carries the kill count
    // there, and only its caption changes to "kill :".
    const Case cases[] = {{"Arena", true, true, "TIME"},
                          {"EndlessMode", true, false, "kill :"},
                          {"2 Player", true, false, "TIME"},
                          {"2PlayerBoxer", true, false, "TIME"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        fighters::resetStatics();
        SettingsStore store;
        // The instance is a plain pointer to a local, so it has to be cleared below before the
        // store goes out of scope at the end of the pass.
        SettingsStore::setInstance(&store);
        AdsManager::useScriptedAds();
        std::string error;
        ASSERT_TRUE(Physics2D::loadSettingsFile((contentDir() / "physics.json").string(), error)) << error;
        {
            // The inner block destroys the engine and its scene while the settings store and the
            // ad service are still in place.
            Engine eng;
            registerContentScenes(eng.scenes());
            ASSERT_TRUE(eng.loadSceneNow(c.scene));
            eng.stepFrames(3);
            GameObject* clock = scripted::findObject("/GUIManager/CanvasHUD/GUIPlay/TimeBox");
            GameObject* coins = scripted::findObject("/GUIManager/CanvasHUD/Coins");
            ASSERT_TRUE(clock && coins);
            // Reads the object's own flag, so the result is about the box itself and not about a
            // parent that happens to be hidden.
            EXPECT_EQ(clock->activeSelf(), c.clock);
            EXPECT_EQ(coins->activeSelf(), c.coins);
            GameObject* caption = scripted::findObject("/GUIManager/CanvasHUD/GUIPlay/TimeBox/txtTitle");
            ASSERT_TRUE(caption && caption->getComponent<Text>());
            EXPECT_EQ(caption->getComponent<Text>()->text, c.caption);
        }
        setAdService(nullptr);
        SettingsStore::setInstance(nullptr);
        Physics2D::resetSettings();
        fighters::resetStatics();
    }
}

// The endless end panel offers an advert button: pressing it asks for an interstitial and takes
// the offer away, while the rest of the page (kill counts, replay, menu) stays.
TEST(ModeHud, TheEndlessEndPanelsAdvertButtonShowsAnInterstitialOnceThenGoes) {
    fighters::resetStatics();
    SettingsStore store;
    SettingsStore::setInstance(&store);
    // The reference is kept to count the adverts asked for. It is last used before the service is
    // taken away at the end of the test.
    ScriptedAdService& ads = AdsManager::useScriptedAds();
    std::string error;
    ASSERT_TRUE(Physics2D::loadSettingsFile((contentDir() / "physics.json").string(), error)) << error;
    {
        Engine eng;
        registerContentScenes(eng.scenes());
        ASSERT_TRUE(eng.loadSceneNow("EndlessMode"));
        eng.stepFrames(3);
        GUIManager* match = GUIManager::Instance.get();
        ASSERT_TRUE(match);
        Button* offer = match->btnKestrelAds.get();
        ASSERT_TRUE(offer) << "the endless scene wires its advert button";
        const std::string page = "/GUIManager/CanvasPanels/EndPanel/Card/Endless";
        GameObject* endless = scripted::findObject(page);
        ASSERT_TRUE(endless);
        ASSERT_TRUE(offer->transform().isChildOf(endless->transform())) << "on the endless page";
        // Being a child at some depth is not enough: the button must sit in a holder between it
        // and the page. The path used for the press names that holder, AdOffer.
        ASSERT_NE(offer->transform().parent(), &endless->transform()) << "in a holder of its own";

        // The loss is staged by setting the flag and calling the handler directly, so no fight has
        // to be played to reach the end panel.
        BadLogic::lose = true;
        match->OnLose();
        eng.frame();
        ASSERT_TRUE(endless->activeInHierarchy());
        const std::string button = page + "/AdOffer/btnKestrelAds";
        // The scene's fade-in takes every tap for its first second.
        for (int i = 0; i < 120 && !scripted::pressableButton(button); ++i)
            eng.frame();
        // The wait above gives up after 120 frames. If the button is still not pressable by then,
        // this press fails and prints the reason.
        std::string why;
        ASSERT_TRUE(scripted::press(button, &why)) << why;
        EXPECT_EQ(ads.count(AdKind::Interstitial), 1);
        // Looks at the whole chain of parents, so it holds whether the button or its holder was
        // switched off.
        EXPECT_FALSE(offer->gameObject().activeInHierarchy()) << "the offer goes";
        EXPECT_TRUE(endless->activeInHierarchy()) << "the page stays";
        EXPECT_TRUE(scripted::findObject(page + "/BtnReplay")->activeInHierarchy());
        // A second press must be refused, and the count must stay at 1, so the offer cannot bring
        // up another advert.
        EXPECT_FALSE(scripted::press(button));
        EXPECT_EQ(ads.count(AdKind::Interstitial), 1);
    }
    setAdService(nullptr);
    SettingsStore::setInstance(nullptr);
    Physics2D::resetSettings();
    fighters::resetStatics();
}

// The pause panel's booster blocks: in a campaign fight each booster's block shows exactly when
// its stock is used up; in endless mode one block covers all three and the item blocks stay
// hidden whatever the stock.
TEST(ModeHud, ThePausePanelsBoosterBlocksFollowTheStockInAFightAndOneBlockCoversThemInEndless) {
    struct Case {
        const char* scene;
        int stock[3];
        bool endlessBlock;
        bool blocks[3];
    };
    // In the fight rows a block is expected exactly where the stock is 0: {0, 2, 0} gives {true,
    // false, true}. Two of the same stocks are repeated for endless mode, where the three item
    // blocks stay false and only the shared block shows.
    const Case cases[] = {
        {"Classic_1", {0, 2, 0}, false, {true, false, true}},
        {"Classic_1", {3, 0, 1}, false, {false, true, false}},
        {"Classic_1", {1, 1, 1}, false, {false, false, false}},
        {"EndlessMode", {0, 2, 0}, true, {false, false, false}},
        {"EndlessMode", {3, 0, 1}, true, {false, false, false}},
    };
    // Both arrays follow the order of stock and blocks in the case, so index i means the same
    // booster in all four. Reordering one alone would compare the wrong pairs.
    const char* keys[3] = {"BOOSTER_HEALTH", "BOOSTER_STRENGH", "BOOSTER_KILL"};
    const char* items[3] = {"Health", "Strength", "Kill"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.stock[0]) + std::to_string(c.stock[1]) +
                     std::to_string(c.stock[2]));
        fighters::resetStatics();
        SettingsStore store;
        SettingsStore::setInstance(&store);
        store.setInt("NEVERSHOWAGAIN", 1);
        // The stock is stored before the scene loads, so the panel finds it there whenever it
        // reads it.
        for (int i = 0; i < 3; ++i)
            store.setInt(keys[i], c.stock[i]);
        AdsManager::useScriptedAds();
        std::string error;
        ASSERT_TRUE(Physics2D::loadSettingsFile((contentDir() / "physics.json").string(), error)) << error;
        {
            Engine eng;
            registerContentScenes(eng.scenes());
            // These statics outlive the engine, so they are reset separately at the end of each
            // pass. They are set for the endless rows as well.
            RAMMode::nameMode = "Classic";
            RAMMode::nameLevel = "1";
            ASSERT_TRUE(eng.loadSceneNow(c.scene));
            eng.stepFrames(3);
            ASSERT_TRUE(GUIManager::Instance);
            GUIManager::Instance->click_Pause();
            eng.stepFrames(2);
            const std::string boosters = "/GUIManager/CanvasPanels/PausePanel/Card/Boosters";
            GameObject* panel = scripted::findObject("/GUIManager/CanvasPanels/PausePanel");
            // Must come before the block checks. Those look at the parents too, so with the panel
            // hidden every block would read as false and the rows that expect false would pass
            // without testing anything.
            ASSERT_TRUE(panel && panel->activeInHierarchy()) << "the pause panel is up";
            GameObject* all = scripted::findObject(boosters + "/BlockEndless");
            ASSERT_TRUE(all);
            EXPECT_EQ(all->activeInHierarchy(), c.endlessBlock);
            for (int i = 0; i < 3; ++i) {
                GameObject* block = scripted::findObject(boosters + "/" + items[i] + "/Block");
                ASSERT_TRUE(block) << items[i];
                EXPECT_EQ(block->activeInHierarchy(), c.blocks[i]) << items[i];
            }
        }
        setAdService(nullptr);
        SettingsStore::setInstance(nullptr);
        Physics2D::resetSettings();
        fighters::resetStatics();
        RAMMode::resetForTests();
    }
}
