// The revive as a player meets it, in real levels: the player dies, presses REVIVE on the end
// panel (the rewarded video is watched to the end) and holds the stick. The HUD comes back with
// the fighter, whole, at once; within about a second the fighter is steered, can be paused, and
// moves with the stick. Before, it hung frozen at the origin for 6.75 s with the HUD hidden.
#include "engine/assets/SceneDocuments.h"
#include "engine/core/ContentDir.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScriptedPlay.h"
#include "game/fighter/HealthScript.h"
#include "game/match/GUIManager.h"
#include "game/match/GUIScreenSpace.h"
#include "game/movement/MovementScript.h"
#include "game/services/AdsManager.h"
#include "game/state/BadLogic.h"
#include "game/state/RAMMode.h"

#include "support/BoundButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

/// The widest gap between the two ends of any hinge of the fighter (world units): 0 for a
/// whole body, more while its parts are still being pulled together.
float widestJointGap(const HealthScript& h) {
    float widest = 0;
    for (const auto& j : h.hingeJoint2D) {
        if (!j || !j->connectedBody()) continue;
        const engine::Vec2 own = j->transform().transformPoint(j->anchor());
        const engine::Vec2 other = j->connectedBody()->transform().transformPoint(j->connectedAnchor());
        widest = std::max(widest, engine::Vec2::distance(own, other));
    }
    return widest;
}

struct RevivalTiming : ::testing::Test {
    engine::SettingsStore store;
    void SetUp() override {
        engine::SettingsStore::setInstance(&store);
        store.setInt("NEVERSHOWAGAIN", 1);
        std::string error;
        ASSERT_TRUE(
            engine::Physics2D::loadSettingsFile((engine::contentDir() / "physics.json").string(), error))
            << error;
        AdsManager::useScriptedAds().setRewardedAnswer({true, true, 0});
        BadLogic::resetForTests();
    }
    void TearDown() override {
        engine::Input::instance().reset();
        engine::setAdService(nullptr);
        engine::SettingsStore::setInstance(nullptr);
        engine::Physics2D::resetSettings();
        engine::Time::timeScale = 1.f;
        BadLogic::resetForTests();
        RAMMode::resetForTests();
        GUIManager::Instance = nullptr;
        GUIScreenSpace::Instance = nullptr;
    }
};

} // namespace

TEST_F(RevivalTiming, TheHudIsBackWithTheFighterAtOnceAndTheStickMovesItWithinASecond) {
    engine::Engine eng;
    engine::registerContentScenes(eng.scenes());
    for (const char* scene : {"Classic_1", "Arena", "Hazard_5", "Boss_3"}) {
        SCOPED_TRACE(scene);
        RAMMode::startedOnItsOwn(scene);
        ASSERT_TRUE(eng.loadSceneNow(scene));
        eng.stepRealSeconds(1);
        ASSERT_TRUE(engine::scripted::press(boundButton(eng, "PanelMission.clickStart")));
        eng.stepRealSeconds(5); // the countdown and a moment of the fight
        engine::GameObject* player = eng.findWithTag("Player");
        ASSERT_NE(player, nullptr);
        HealthScript& h = *player->getComponent<HealthScript>();
        h.changeHealth(h.health); // a killing blow
        for (int i = 0; i < 600 && boundButton(eng, "GUIManager.WatchAds").empty(); ++i)
            eng.frame();
        ASSERT_TRUE(engine::scripted::press(boundButton(eng, "GUIManager.WatchAds"))) << "REVIVE on the end panel";
        engine::Input::instance().setAxisOverride("Horizontal", 1); // the stick held right

        GUIScreenSpace& hud = *GUIScreenSpace::Instance;
        const double t0 = engine::Time::realtimeSinceStartup;
        double hudBack = -1, control = -1;
        bool hudHiddenAgain = false;
        float gapAtControl = 0, xAtControl = 0;
        while (engine::Time::realtimeSinceStartup - t0 < 3) {
            eng.frame();
            const double t = engine::Time::realtimeSinceStartup - t0;
            const bool hudShown = hud.GUIPlay->activeSelf();
            if (hudShown && hudBack < 0) hudBack = t;
            if (hudBack >= 0 && !hudShown) hudHiddenAgain = true;
            if (control < 0 && !h.deathed && h.movement->enabled() &&
                !boundButton(eng, "GUIScreenSpace.clickPause").empty()) {
                control = t;
                gapAtControl = widestJointGap(h);
                xAtControl = player->transform().position().x;
            }
            if (control >= 0 && t >= control + 1) break;
        }
        ASSERT_GE(hudBack, 0) << "the HUD came back";
        EXPECT_LE(hudBack, 0.6) << "the HUD is back as the fighter reappears";
        EXPECT_FALSE(hudHiddenAgain);
        ASSERT_GE(control, 0) << "the player got the fighter back";
        EXPECT_LE(control, 1.1) << "steered and pausable about a second after the video";
        EXPECT_LT(gapAtControl, 0.05f) << "the body is whole when it is handed back";
        EXPECT_GT(player->transform().position().x, xAtControl + 1) << "the stick moves it";
        EXPECT_FALSE(BadLogic::lose);
        engine::Input::instance().setAxisOverride("Horizontal", 0);
    }
}
