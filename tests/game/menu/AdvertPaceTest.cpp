// The game's advert moments played through the real menu and levels with the house adverts, every
// request filled: which of them show an interstitial once the pace is kept (a fight begun between
// two, three minutes of play since the last closed, none over a countdown or a fight), and that the
// countdown after a restart waits for the advert instead of running behind it.
#include "MenuFixture.h"

#include "engine/assets/HouseAdContent.h"
#include "engine/core/Clock.h"
#include "engine/services/HouseAdService.h"
#include "game/match/CountdownReadyEffect.h"
#include "game/match/EnemiesManager.h"
#include "game/match/GUIManager.h"
#include "game/match/GUIScreenSpace.h"

#include <functional>

using namespace menu;

namespace {
const char* kPause = "/GUIManager/CanvasHUD/btnPause";
const char* kRestart = "/GUIManager/CanvasPanels/PausePanel/Card/BtnRestart";
const char* kToMenu = "/GUIManager/CanvasPanels/PausePanel/Card/BtnMenu";
const char* kFight = "/GUIManager/CanvasPanels/MissionPanel/Card/BtnStart";
const char* kNext = "/GUIManager/CanvasPanels/EndPanel/Card/Normal/btnNextLevel";
} // namespace

struct AdvertPace : MenuTest {
    engine::HouseAdService* house = nullptr;

    void SetUp() override {
        MenuTest::SetUp();
        engine::HouseAdContent content = engine::loadHouseAdContent(); // the shipped pace
        content.settings.fill = 1.f;
        auto s = std::make_unique<engine::HouseAdService>(content);
        house = s.get();
        engine::setAdService(std::move(s));
        ads = nullptr; // the counting service is gone
        store.setInt("NEVERSHOWAGAIN", 1);
    }
    /// Real seconds at four frames a second (each frame's play counts in full under its cap).
    void wait(double seconds) {
        auto& clock = static_cast<engine::VirtualClock&>(eng->clock());
        clock.setFrameLength(0.25);
        eng->stepRealSeconds(seconds);
        clock.setFrameLength(1.0 / 60.0);
    }
    bool countdownShows() const {
        GUIScreenSpace* hud = GUIScreenSpace::Instance.get();
        return hud && hud->countdownready && hud->countdownready->txtNumber &&
               hud->countdownready->txtNumber->gameObject().activeInHierarchy();
    }
};

TEST_F(AdvertPace, TheAdvertMomentsOfASessionShowAnInterstitialOnlyAtThePaceKept) {
    struct Moment {
        const char* what;
        std::function<void()> act; ///< ends where the moment asks for its advert
        bool shown;
    };
    auto leaveOptions = [this] {
        ASSERT_TRUE(press("/Canvas/GUIStart/Buttons/BtnOptions"));
        ASSERT_TRUE(press("/Canvas/GUIOptions/BtnBack"));
    };
    auto fightAndPause = [this] {
        eng->stepRealSeconds(5); // the countdown
        ASSERT_FALSE(BadLogic::pause) << "the fight runs";
        ASSERT_TRUE(press(kPause));
    };
    const Moment moments[] = {
        {"leaving Options before any fight", leaveOptions, false},
        {"a level from the level list, before any fight",
         [&] {
             ASSERT_TRUE(press("/Canvas/GUIStart/Buttons/BtnPlay"));
             ASSERT_TRUE(press("/Canvas/GUIContinue/Card/BtnCampaign"));
             ASSERT_TRUE(press("/Canvas/GUISelectMode/Modes/Mode_Classic/bttnMode"));
             ASSERT_TRUE(press("/Canvas/GUISelect/Levels/Level1"));
             eng->stepRealSeconds(0.6);
             eng->stepFrames(3);
             ASSERT_EQ(scene(), "Classic_1");
         },
         false},
        {"RESTART from the pause panel after the first fight",
         [&] {
             eng->stepRealSeconds(1.5); // the level's fade-in takes every tap until it is over
             ASSERT_TRUE(press(kFight));
             fightAndPause();
             ASSERT_TRUE(press(kRestart));
         },
         true},
        {"NEXT LEVEL after a won fight, under three minutes later",
         [&] {
             fightAndPause();
             ASSERT_TRUE(press("/GUIManager/CanvasPanels/PausePanel/Card/BtnResume"));
             EnemiesManager::Instance->deleteAllEnemy();
             for (int i = 0; i < 20 && !BadLogic::win; ++i)
                 eng->stepRealSeconds(0.5);
             ASSERT_TRUE(BadLogic::win);
             eng->stepRealSeconds(6); // the result banner, then the end panel
             ASSERT_TRUE(press(kNext));
             eng->stepRealSeconds(0.6);
             eng->stepFrames(3);
             ASSERT_EQ(scene(), "Classic_2");
         },
         false},
        {"RESTART after three minutes of play and a fight",
         [&] {
             eng->stepRealSeconds(1.5); // the level's fade-in takes every tap until it is over
             ASSERT_TRUE(press(kFight));
             fightAndPause();
             wait(180);
             ASSERT_TRUE(press(kRestart));
         },
         true},
        {"leaving Options at once after MENU from the pause panel",
         [&] {
             fightAndPause();
             EXPECT_TRUE(house->isShowingBanner()) << "the pause panel has its banner";
             ASSERT_TRUE(press(kToMenu));
             eng->stepRealSeconds(1);
             eng->stepFrames(3);
             ASSERT_EQ(scene(), "Menu");
             EXPECT_FALSE(house->isShowingBanner()) << "the title screen shows no banner";
             leaveOptions();
         },
         false},
        {"leaving Options three minutes later, a fight since the last", [&] {
             wait(180);
             leaveOptions();
         },
         true},
        {"leaving Options again, much later but with no fight between", [&] {
             wait(400);
             leaveOptions();
         },
         false},
    };
    openMenu(); // the first launch sets the game up and asks for no advert
    ASSERT_TRUE(press("/Canvas/winDaily/Card/Days/Day1")); // today's reward, so its panel stays shut
    eng->stepRealSeconds(2);
    reopenMenu(); // a later visit: the menu's adverts are on
    ASSERT_FALSE(StartManager::Instance->firstTimePlayGame);
    ASSERT_FALSE(shown("/Canvas/winDaily"));
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        m.act();
        if (HasFatalFailure()) return;
        EXPECT_EQ(house->showing(), m.shown ? "interstitial" : "");
        if (house->showing().empty()) continue;
        // While it is up nothing of the game runs behind it: a restarted countdown waits.
        for (int i = 0; i < 60 * 3; ++i) {
            eng->frame();
            EXPECT_FALSE(countdownShows()) << "no countdown behind the advert";
            if (countdownShows()) break;
        }
        house->close();
        eng->stepFrames(2);
        EXPECT_EQ(house->showing(), "");
        if (GUIManager::Instance) {
            eng->stepRealSeconds(0.6);
            EXPECT_TRUE(countdownShows()) << "the countdown runs once the advert has closed";
        }
    }
}
