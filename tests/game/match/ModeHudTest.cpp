// The match HUD shows what the mode has: the fight clock and the coin balance in a campaign
// fight, the kill count but no coins in endless mode, the clock (their rounds have a limit) but
// no coins in the two-player arenas.
#include "../fighter/FighterFixture.h"

#include "engine/assets/SceneDocuments.h"
#include "engine/services/AdService.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/ScriptedPlay.h"
#include "game/services/AdsManager.h"

using namespace engine;

TEST(ModeHud, EachModeShowsOnlyTheBoxesItUses) {
    struct Case {
        const char* scene;
        bool clock, coins;
    };
    const Case cases[] = {{"Arena", true, true},
                          {"EndlessMode", true, false},
                          {"2 Player", true, false},
                          {"2PlayerBoxer", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        fighters::resetStatics();
        SettingsStore store;
        SettingsStore::setInstance(&store);
        AdsManager::useScriptedAds();
        std::string error;
        ASSERT_TRUE(Physics2D::loadSettingsFile((contentDir() / "physics.json").string(), error)) << error;
        {
            Engine eng;
            registerContentScenes(eng.scenes());
            ASSERT_TRUE(eng.loadSceneNow(c.scene));
            eng.stepFrames(3);
            GameObject* clock = scripted::findObject("/GUIManager/CanvasHUD/GUIPlay/TimeBox");
            GameObject* coins = scripted::findObject("/GUIManager/CanvasHUD/Coins");
            ASSERT_TRUE(clock && coins);
            EXPECT_EQ(clock->activeSelf(), c.clock);
            EXPECT_EQ(coins->activeSelf(), c.coins);
        }
        setAdService(nullptr);
        SettingsStore::setInstance(nullptr);
        Physics2D::resetSettings();
        fighters::resetStatics();
    }
}
