// The options in the menu: the switches stored and applied, and the sound player kept once
// across visits of the menu.
#include "MenuFixture.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Scene.h"
#include "game/menu/SoundManager.h"

namespace menu {
namespace {

// Switches SOUND off and on again in the options panel, checking the stored value and the mixer's
// mute together, then visits the menu three more times and expects the first SoundManager to be
// the only one.
TEST_F(MenuTest, TheMenusOptionsPanelSwitchesSoundOffEverywhereAndOneSoundPlayerOutlivesVisits) {
    engine::audiomixer::reset();
    openMenu();
    ASSERT_TRUE(SoundManager::Instance);
    SoundManager* player = SoundManager::Instance.get();
    closeDaily();
    ASSERT_TRUE(press("/Canvas/GUIStart/Buttons/BtnOptions"));
    ASSERT_TRUE(press("/Canvas/GUIOptions/Card/Rows/SOUND/Toggle"));
    EXPECT_EQ(store.getInt("SOUND"), 0);
    EXPECT_TRUE(engine::audiomixer::mute(engine::AudioGroup::Effects));
    ASSERT_TRUE(press("/Canvas/GUIOptions/Card/Rows/SOUND/Toggle"));
    EXPECT_EQ(store.getInt("SOUND"), 1);
    EXPECT_FALSE(engine::audiomixer::mute(engine::AudioGroup::Effects));

    for (int visit = 0; visit < 3; ++visit)
        reopenMenu();
    EXPECT_EQ(SoundManager::Instance.get(), player);
    int players = 0;
    // Counts in both scenes, because a player that outlives a scene change and a duplicate made by
    // a new visit need not be in the same one.
    for (engine::Scene* s : {&eng->activeScene(), &eng->persistentScene()})
        for (const auto& go : s->objects())
            players += go->getComponent<SoundManager>() != nullptr;
    EXPECT_EQ(players, 1);
    engine::audiomixer::reset();
}

} // namespace
} // namespace menu
