// The match controller with its HUD, panels, camera and slow motion in a small level built in
// code: the frozen start, the countdown, pause, the results and what they store, the revive
// by video and the ways out of the scene.
#include "game/match/GUIManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/services/ScriptedAdService.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraScript.h"
#include "game/camera/SlowMotionScript.h"
#include "game/match/CountdownReadyEffect.h"
#include "game/match/EndGameScript.h"
#include "game/match/EndlessModeManager.h"
#include "game/match/EnemiesManager.h"
#include "game/match/GUIScreenSpace.h"
#include "game/match/MissionManager.h"
#include "game/match/PanelMission.h"
#include "game/match/PauseGameScript.h"
#include "game/presentation/NoticeText.h"
#include "game/services/AdsManager.h"
#include "game/state/BadLogic.h"
#include "game/state/CoinManager.h"
#include "game/state/RAMMode.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

using engine::GameObject;
using engine::Time;

namespace {

// Two switches a test sets before it loads a level. build() copies them into the GUIManager each
// time it makes a fight scene, so a change shows from the next load or reload on, not in the scene
// already running.
struct LevelSetUp {
    bool endless = false;
    bool twoPlayer = false;
};

// Every scene of a test comes from build(), which hangs the same rig together for whatever name is
// loaded. Tests then press buttons and call results through gm(), advance the engine by frames or
// real seconds, and read the outcome from the statics, the settings store and the scripted
// adverts. Store and statics outlive a scene, so a test that loops over cases carries them from
// one round into the next and sets again whatever the round before may have changed.
struct Match : ::testing::Test {
    std::unique_ptr<engine::Engine> eng;
    engine::SettingsStore store;
    // A borrowed pointer to the service SetUp installs. Its request counts run from there unless a
    // test calls clearRequests().
    engine::ScriptedAdService* ads = nullptr;
    LevelSetUp setUp;

    void SetUp() override {
        engine::SettingsStore::setInstance(&store);
        store.setInt("NEVERSHOWAGAIN", 1);
        BadLogic::resetForTests();
        CoinManager::resetForTests();
        RAMMode::resetForTests();
        RAMMode::nameMode = "Classic";
        RAMMode::nameLevel = "1";
        RAMMode::maxlevel = 3;
        RAMMode::keyModeNext = "Hazard";
        // These rows have to agree with the fields set above: Classic has 3 levels and leads on to
        // Hazard. The Hazard row is what a move to that mode is checked against, with 2 levels and
        // Brawl as its next mode.
        RAMMode::MODEINFOS = {{"Classic", "Classic", 3, 0, "", 0, "Hazard"},
                              {"Hazard", "Hazard", 2, 100, "", 1, "Brawl"}};
        ads = &AdsManager::useScriptedAds();
        eng = std::make_unique<engine::Engine>();
        // The builder captures the fixture, so a reload calls build() again and reads the current
        // setUp.
        for (const char* name : {"Menu", "Classic_1", "Classic_2", "Classic_3", "Hazard_1", "Loose"})
            eng->scenes().registerScene(name, [this](engine::Scene& s) { return build(s); });
        // "Loose" is registered above but left out here, which gives the tests a fight scene that
        // loads by name and has no place in the build order.
        eng->scenes().setBuildList({"Menu", "Classic_1", "Classic_2", "Classic_3", "Hazard_1"});
    }
    void TearDown() override {
        // The engine goes first, while the advert service, the store and the statics are still in
        // place for whatever its destruction runs.
        eng.reset();
        engine::setAdService(nullptr);
        engine::SettingsStore::setInstance(nullptr);
        BadLogic::resetForTests();
        CoinManager::resetForTests();
        RAMMode::resetForTests();
        // These statics point into scenes that are gone with the engine. Clearing them keeps the
        // next test from starting with a dangling pointer. MissionManager::Instance is not among
        // them, so the test that makes one clears it itself.
        GUIManager::Instance = nullptr;
        GUIScreenSpace::Instance = nullptr;
        SlowMotionScript::Instance = nullptr;
        CameraScript::Instance = nullptr;
        EnemiesManager::Instance = nullptr;
        EndlessModeManager::Instance = nullptr;
        PauseGameScript::Instance = nullptr;
    }

    // The menu is an empty scene; every other one is a fight scene with the whole rig.
    bool build(engine::Scene& s) {
        // The menu gets no match controller, so after a move there the tests look only at the
        // scene's name, the store and the advert service, not at gm().
        if (s.name() == "Menu") return true;
        GameObject& camObj = s.createObject("Main Camera");
        camObj.setTag("MainCamera");
        camObj.transform().setPosition({0, 0, -10});
        camObj.addComponent<engine::Camera>();
        SlowMotionScript& slow = camObj.addComponent<SlowMotionScript>();
        slow.ortgSizeMin = 8;
        slow.ortgSizeMax = 13;
        slow.ortgSizeNormal = 11;
        slow.smooth = 0.01f;
        camObj.addComponent<CameraScript>();

        GameObject& player = s.createObject("Player");
        player.setTag("Player");
        // The point the camera follows, not the player's own origin. With the player at (0, 0) it
        // lies at (3, 2), which is where the camera targets in the tests below come from.
        s.createObject("FollowPoint", &player.transform()).transform().setLocalPosition({3, 2, 0});

        GameObject& hudObj = s.createObject("HUD");
        GUIScreenSpace& hud = hudObj.addComponent<GUIScreenSpace>();
        hud.GUIPlay = &s.createObject("GUIPlay", &hudObj.transform());
        hud.btnPause = &s.createObject("btnPause", &hudObj.transform());
        hud.txtCoin = &s.createObject("txtCoin", &hudObj.transform()).addComponent<engine::Text>();
        GameObject& countdown = s.createObject("countdown", &hudObj.transform());
        CountdownReadyEffect& effect = countdown.addComponent<CountdownReadyEffect>();
        effect.txtNumber = &s.createObject("txtNumber", &countdown.transform()).addComponent<engine::Text>();
        hud.countdownready = &effect;

        GameObject& rig = s.createObject("GUIManager");
        GUIManager& gm = rig.addComponent<GUIManager>();
        // The flags are written after the component was added, so the controller can act on them
        // only in what runs later than addComponent.
        gm.EndlessMode = setUp.endless;
        gm.TwoPlayerSolo = setUp.twoPlayer;
        GameObject& end = s.createObject("EndPanel", &rig.transform());
        EndGameScript& endScript = end.addComponent<EndGameScript>();
        endScript.btnNextLevel = &s.createObject("btnNextLevel", &end.transform());
        endScript.titleWin = &s.createObject("titleWin", &end.transform());
        endScript.titleLose = &s.createObject("titleLose", &end.transform());
        gm.endGameScript = &endScript;
        gm.pauseGameScript = &s.createObject("PausePanel", &rig.transform()).addComponent<PauseGameScript>();
        GameObject& mission = s.createObject("MissionPanel", &rig.transform());
        mission.addComponent<PanelMission>();
        gm.MissionPanel = &mission;
        // The roster is left empty, so the camera has only the player to centre on until a test
        // adds a target of its own.
        s.createObject("Roster").addComponent<EnemiesManager>();
        return true;
    }

    // A failed ASSERT leaves only this helper, not the test that called it; the test goes on with
    // whatever scene is there.
    void load(const char* scene) { ASSERT_TRUE(eng->loadSceneNow(scene)); }
    // Looks the controller up on each call, because a restart or a new level replaces it. A
    // reference kept across a reload would point at the old scene's object.
    GUIManager& gm() { return *GUIManager::Instance; }
    GameObject& endPanel() { return gm().endGameScript->gameObject(); }
    engine::Camera& camera() { return *engine::Camera::main(); }
    std::string digits() {
        CountdownReadyEffect& e = *GUIScreenSpace::Instance->countdownready;
        // An empty result means that no digit is on show. The text may still hold the last one
        // while its object, or a parent of it, is inactive.
        return e.txtNumber->gameObject().activeInHierarchy() ? e.txtNumber->text : "";
    }
    /// Frames until `seconds` of real time have passed since `t0`.
    void runUntil(double t0, double seconds) {
        // The deadline is measured from t0 and not from the call, so several waits with one t0 do
        // not add up their overshoot: 0.45 and then 0.55 are checks 0.1 s apart. The 1e-9 keeps
        // rounding from adding a frame when the clock lands on the deadline.
        while (Time::realtimeSinceStartup < t0 + seconds - 1e-9)
            eng->frame();
    }
    /// Loads the level, presses start and runs through the countdown: the fight runs.
    void fight(const char* scene = "Classic_1") {
        load(scene);
        // One frame for the new scene before the button is pressed.
        eng->frame();
        gm().MissionPanel->getComponent<PanelMission>()->clickStart();
        eng->stepRealSeconds(4.5); // the countdown, and the zoom-in that ends just after it
        ASSERT_FALSE(BadLogic::pause) << "the countdown is over";
    }
    std::string activeScene() { return eng->scenes().activeName(); }
};

} // namespace

TEST_F(Match, StartsFrozenCountsDownFromTheStartButtonThenFights) {
    load("Classic_1");
    // Waiting goes by real seconds because game time stands still here; with a time scale of 0, a
    // wait on game time would not end.
    eng->stepRealSeconds(2);
    EXPECT_EQ(Time::timeScale, 0.f);
    EXPECT_TRUE(BadLogic::pause);
    EXPECT_TRUE(gm().MissionPanel->activeSelf()) << "the match waits for the start button";
    EXPECT_FALSE(endPanel().activeSelf());
    EXPECT_FALSE(gm().pauseGameScript->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(camera().orthographicSize, 16.f);
    // The level is stored as the Continue point as soon as it is loaded, before the start button
    // is pressed.
    EXPECT_EQ(store.getString("MODE_CONTINUE"), "Classic");
    EXPECT_EQ(store.getInt("LEVEL_CONTINUE"), 1);

    gm().MissionPanel->getComponent<PanelMission>()->clickStart();
    EXPECT_FALSE(gm().MissionPanel->activeSelf());
    EXPECT_EQ(digits(), "3");
    // Three digits of one second each bring "GO!" at 3 s; the extra 0.05 s puts the check safely
    // past the change. The next step, to 4.05 s, passes the end of "GO!" in the same way.
    eng->stepRealSeconds(3.05);
    EXPECT_EQ(digits(), "GO!");
    EXPECT_EQ(Time::timeScale, 0.f) << "frozen through the countdown";
    EXPECT_LT(camera().orthographicSize, 16.f) << "the camera zooms in while counting";
    eng->stepRealSeconds(1);
    EXPECT_FALSE(BadLogic::pause);
    EXPECT_EQ(Time::timeScale, 1.f);
    EXPECT_TRUE(GUIScreenSpace::Instance->btnPause->activeSelf());
}

TEST_F(Match, RestartSkipsTheMissionPanelAndCountsDownHalfASecondIntoTheScene) {
    fight();
    gm().click_Restart();
    eng->frame(); // the reload
    // Taken after the reload, so the half second is counted from the new scene and not from the
    // button press. The two waits below enclose it, with no digit at 0.45 s and the "3" at 0.55 s.
    const double t0 = Time::realtimeSinceStartup;
    EXPECT_FALSE(RAMMode::replayLevel) << "used up by the new scene";
    EXPECT_FALSE(gm().MissionPanel->activeSelf());
    runUntil(t0, 0.45);
    EXPECT_EQ(digits(), "");
    runUntil(t0, 0.55);
    EXPECT_EQ(digits(), "3");
    // The count runs from SetUp, so a 1 also shows that neither the first load nor the first fight
    // asked for an interstitial.
    EXPECT_EQ(ads->count(engine::AdKind::Interstitial), 1) << "the restart asked for an interstitial";
}

TEST_F(Match, RestartReloadsASceneOutsideTheBuildList) {
    // This scene has no build index, so the reload has to find it by its name.
    fight("Loose");
    gm().click_Restart();
    eng->frame();
    EXPECT_EQ(activeScene(), "Loose");
    EXPECT_FALSE(gm().MissionPanel->activeSelf()) << "the new copy starts by itself";
}

TEST_F(Match, ARestartInEndlessModeOrATwoPlayerArenaRunsOneCountdownAndLeavesNoFlag) {
    for (bool twoPlayer : {false, true}) {
        SCOPED_TRACE(twoPlayer);
        // The first round is the endless mode, the second the two-player arena. Both count down by
        // themselves, and the replay flag asks for a countdown as well, so two could start at
        // once.
        setUp = {!twoPlayer, twoPlayer};
        RAMMode::replayLevel = true; // Retry pressed in the scene before
        // The service is shared by both rounds; without this the second would see the first one's
        // banner request too.
        ads->clearRequests();
        load("Classic_1");
        eng->stepRealSeconds(1);
        EXPECT_FALSE(RAMMode::replayLevel) << "the next campaign level must show its mission panel";
        // Each start of a countdown hides the banner, so the number of these requests stands for
        // the number of countdowns.
        EXPECT_EQ(ads->count(engine::AdKind::HideBanner), 1) << "one countdown started";
        // Together with the second above this makes 5 s, enough for the half-second delay and a
        // countdown of about 4 s.
        eng->stepRealSeconds(4);
        EXPECT_FALSE(BadLogic::pause);
    }
}

TEST_F(Match, PauseFreezesTimeAndCameraAndResumeGivesThemBack) {
    fight();
    SlowMotionScript& slow = *SlowMotionScript::Instance;
    // Remembered before the pause, to show that the pause leaves the camera's choice of whom to
    // look at alone.
    const bool looked = slow.lookedPlayer;
    gm().click_Pause();
    EXPECT_TRUE(BadLogic::pause);
    EXPECT_EQ(Time::timeScale, 0.f);
    EXPECT_FLOAT_EQ(camera().orthographicSize, 14.f);
    EXPECT_TRUE(gm().pauseGameScript->gameObject().activeSelf());
    EXPECT_FALSE(GUIScreenSpace::Instance->btnPause->activeSelf());
    EXPECT_TRUE(ads->isShowingBanner());
    // The player's centre point moves, the paused camera does not.
    engine::findWithTag("Player")->transform().setPosition({-6, 1, 0});
    // Read after the player has been moved: a camera that still followed would leave this position
    // during the second below.
    const engine::Vec3 at = camera().transform().position();
    eng->stepRealSeconds(1);
    EXPECT_EQ(camera().transform().position(), at);
    EXPECT_FLOAT_EQ(camera().orthographicSize, 14.f);
    EXPECT_EQ(Time::timeScale, 0.f);
    EXPECT_EQ(slow.lookedPlayer, looked);

    gm().click_UnPause();
    // The checks come one frame after the press, so the resume has a frame in which to take
    // effect.
    eng->frame();
    EXPECT_EQ(Time::timeScale, 1.f);
    EXPECT_FALSE(gm().pauseGameScript->gameObject().activeSelf());
    EXPECT_TRUE(GUIScreenSpace::Instance->btnPause->activeSelf());
    EXPECT_FALSE(ads->isShowingBanner());
}

TEST_F(Match, AFullScreenAdvertHoldsTheMatchWhereItIsUntilItCloses) {
    // An advert opened in the middle of a fight, during a hit slow motion and while paused: no
    // game time, fight clock or camera zoom passes under it, and the match goes on exactly as it
    // was (a paused match stays paused) once it closes.
    enum class State { Fighting, SlowMotion, Paused };
    struct Case {
        const char* what;
        bool rewarded;
        State state;
    };
    const Case cases[] = {
        {"an interstitial during the fight", false, State::Fighting},
        {"a rewarded video during the fight", true, State::Fighting},
        {"an interstitial during a hit slow motion", false, State::SlowMotion},
        {"an interstitial over the pause panel", false, State::Paused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round loads the level afresh, which also ends the slow motion or the pause the
        // round before left behind.
        fight();
        eng->stepRealSeconds(1.5); // into the fight, the camera zooming out
        SlowMotionScript& slow = *SlowMotionScript::Instance;
        if (c.state == State::SlowMotion) {
            slow.realtimeCDOnHit = 10; // lasts past the advert
            slow._SlowOnHit();
            eng->frame();
        }
        if (c.state == State::Paused) {
            gm().click_Pause();
            eng->frame();
        }
        const float scale = Time::timeScale;
        const float clock = GUIScreenSpace::Instance->timer;
        // Makes sure the round really is in the state it names before the advert opens: speed 1 in
        // the fight, 0.05 in slow motion and 0 when paused.
        ASSERT_EQ(scale, c.state == State::Fighting ? 1.f : c.state == State::SlowMotion ? 0.05f : 0.f);

        // The last value is how many seconds the advert stays up. With 3 it still covers the
        // screen after the 2.9 s below and closes soon after. The rewarded video is set not to
        // count as watched, which is no matter here because its callback does nothing.
        ads->setInterstitialAnswer({true, true, 3});
        ads->setRewardedAnswer({true, false, 3});
        if (c.rewarded)
            AdsManager::showRewardedAd(nullptr, [](bool, const std::string&) {});
        else
            AdsManager::showInterstitialAd(nullptr, [](const std::string&) {});
        ASSERT_TRUE(ads->isShowingFullScreen());
        // No frame has run since the advert opened, so these are the values the match was stopped
        // at.
        const double gameTime = Time::time;
        const double fixedTime = Time::fixedTime;
        const float size = camera().orthographicSize;
        eng->stepRealSeconds(2.9);
        ASSERT_TRUE(ads->isShowingFullScreen());
        EXPECT_EQ(Time::time, gameTime) << "no game time passes under the advert";
        EXPECT_EQ(Time::fixedTime, fixedTime) << "no physics step";
        EXPECT_EQ(GUIScreenSpace::Instance->timer, clock) << "the fight clock stands";
        EXPECT_EQ(camera().orthographicSize, size) << "the camera holds its zoom";
        EXPECT_EQ(Time::timeScale, scale) << "the speed the match had is kept for afterwards";

        // The loop ends with the frame in which the advert closed. That frame must still add no
        // game time; the clock runs again only from the one after it.
        while (ads->isShowingFullScreen())
            eng->frame();
        EXPECT_EQ(Time::time, gameTime) << "held up to the frame the advert closed in";
        eng->stepRealSeconds(0.5);
        EXPECT_FLOAT_EQ(Time::timeScale, scale);
        if (c.state == State::Paused) {
            EXPECT_EQ(Time::time, gameTime) << "a paused match stays paused";
            EXPECT_TRUE(BadLogic::pause);
            EXPECT_TRUE(gm().pauseGameScript->gameObject().activeSelf());
            EXPECT_EQ(GUIScreenSpace::Instance->timer, clock);
        } else {
            EXPECT_FALSE(BadLogic::pause);
            // Half a real second gives 0.5 s of game time in the fight and 0.025 s in slow motion.
            // The tolerance of 0.02 is small enough that a clock standing still would fail even
            // the slow case.
            EXPECT_NEAR(Time::time - gameTime, 0.5 * scale, 0.02) << "game time runs again at its speed";
            EXPECT_NEAR(GUIScreenSpace::Instance->timer - clock, 0.5 * scale, 0.02);
            EXPECT_GT(Time::fixedTime, fixedTime) << "the physics steps again";
        }
    }
}

TEST_F(Match, ARestartBehindALongAdvertCountsDownOnlyOnceTheAdvertHasClosed) {
    // The restarted level (or arena) starts its countdown by itself, but not behind an advert: the
    // players would miss it and find the fight running when it closes. The countdown waits, game
    // time and the fight clock stand still, and all of it runs once the advert has closed.
    for (bool twoPlayer : {false, true}) {
        SCOPED_TRACE(twoPlayer ? "two-player Retry" : "campaign Restart");
        setUp = {false, twoPlayer};
        // Eight seconds are longer than the half-second delay and the countdown together, about
        // 4.5 s. A countdown that ran behind the advert would be over, and the fight running,
        // before it closed.
        ads->setInterstitialAnswer({true, true, 8});
        if (twoPlayer) {
            // fight() is of no use here: an arena has no start button to wait for, so 6 s of
            // waiting cover its delay and countdown.
            load("Classic_1"); // an arena counts down by itself
            eng->stepRealSeconds(6);
            ASSERT_FALSE(BadLogic::pause);
        } else {
            fight();
            eng->stepRealSeconds(2);
        }
        gm().click_Restart();
        ASSERT_TRUE(ads->isShowingFullScreen());
        eng->frame(); // the reload
        const double gameTime = Time::time;
        std::string digitsBehind;
        while (ads->isShowingFullScreen()) {
            // Collected before every frame, so that even a digit shown for a single frame would be
            // noticed.
            digitsBehind += digits();
            eng->frame();
        }
        EXPECT_EQ(digitsBehind, "") << "no countdown digit showed behind the advert";
        EXPECT_TRUE(BadLogic::pause) << "the fight has not started behind the advert";
        EXPECT_EQ(GUIScreenSpace::Instance->timer, 0.f);
        EXPECT_EQ(Time::time, gameTime);
        const double closed = Time::realtimeSinceStartup;
        // From the closing on, the usual order applies: the delay ends at 0.5 s, the "3" is up at
        // 0.6 s, and at 5 s the countdown, over at about 4.5 s, has given way to the fight.
        runUntil(closed, 0.6);
        EXPECT_EQ(digits(), "3") << "the countdown starts half a second after the advert closes";
        runUntil(closed, 5);
        EXPECT_FALSE(BadLogic::pause) << "and the fight after it";
        EXPECT_EQ(Time::timeScale, 1.f);
        const float clock = GUIScreenSpace::Instance->timer;
        eng->stepRealSeconds(1);
        EXPECT_NEAR(GUIScreenSpace::Instance->timer - clock, 1.f, 0.02f);
    }
}

TEST_F(Match, WithNoLivingEnemyTheCameraCentresOnThePlayer) {
    fight();
    CameraScript& cam = *CameraScript::Instance;
    // A gliding camera would need several frames to arrive; when it jumps, one frame is enough for
    // the position to equal the target.
    cam.styleA = false; // jumping
    eng->frame();
    EXPECT_EQ(cam.target, (engine::Vec3{3, 2, -10}));
    EXPECT_EQ(camera().transform().position(), cam.target);
}

TEST_F(Match, AnEmptiedTargetGlidesTheCameraOnceThenItJumpsAgain) {
    fight();
    CameraScript& cam = *CameraScript::Instance;
    GameObject& enemy = eng->activeScene().createObject("CenterPoint");
    // Halfway between the player's point at (3, 2) and this enemy at (5, 2) is (4, 2), the target
    // expected below. The z of -10 is the camera's own.
    enemy.transform().setPosition({5, 2, 0});
    cam.enemiesTrans = {&enemy.transform()};
    // Time for the glide to the new target to finish; the test needs the camera jumping before it
    // takes the target away.
    eng->stepRealSeconds(3);
    ASSERT_FALSE(cam.styleA) << "caught up";
    EXPECT_EQ(cam.target, (engine::Vec3{4, 2, -10}));

    // The removal goes by the object's id, and the list is looked at only after a frame has run.
    cam._RemoveTarger(enemy.instanceId());
    eng->frame();
    EXPECT_TRUE(cam.styleA) << "a lost target glides the camera";
    EXPECT_TRUE(cam.enemiesTrans.empty()) << "and its entry is dropped";
    eng->stepRealSeconds(3);
    EXPECT_FALSE(cam.styleA) << "back to jumping for good";
    EXPECT_EQ(cam.target, (engine::Vec3{3, 2, -10}));
}

TEST_F(Match, TheViewWindowIsOpenOnBothAxes) {
    fight();
    CameraScript& cam = *CameraScript::Instance;
    // Both axes share one window from 0 to 0.7 of the view, so 0.69 is inside while 0.75 across,
    // 0.8 up and anything below 0 are outside.
    cam.viewWindowMin = 0;
    cam.viewWindowMax = 0.7f;
    const engine::Camera& c = camera();
    // The depth of 10 is the distance from the camera at z = -10 to the plane of the fight at z =
    // 0.
    const auto world = [&](float vx, float vy) { return c.viewportToWorldPoint({vx, vy, 10}); };
    EXPECT_TRUE(cam.check(world(0.5f, 0.5f)));
    EXPECT_TRUE(cam.check(world(0.05f, 0.69f)));
    EXPECT_FALSE(cam.check(world(0.75f, 0.5f))) << "the right 30 %";
    EXPECT_FALSE(cam.check(world(0.5f, 0.8f))) << "the upper 30 %";
    EXPECT_FALSE(cam.check(world(-0.01f, 0.5f)));
}

TEST_F(Match, HitSlowMotionLastsFromTheLastBlowAndADeathHoldsItForEightTenths) {
    struct Case {
        const char* what;
        double secondBlowAt; ///< < 0: none
        bool death;
        // Real seconds from the first blow, not from the last: with the second blow at 0.1 s, an
        // end at 0.4 s is 0.3 s after that one.
        double endsAt;
    };
    for (const Case& c :
         {Case{"one blow", -1, false, 0.2}, Case{"a second blow 0.1 s later", 0.1, false, 0.4},
          Case{"a death by the blow", -1, true, 0.8}}) {
        SCOPED_TRACE(c.what);
        fight();
        SlowMotionScript& slow = *SlowMotionScript::Instance;
        const double t0 = Time::realtimeSinceStartup;
        slow._SlowOnHit();
        // The killing blow counts as a hit of its own before the death is reported, all within one
        // frame. The death's 0.8 s must win over the time the hits ask for.
        if (c.death) {
            slow._SlowOnHit();
            slow._slowOnDeath();
        }
        eng->frame();
        EXPECT_FLOAT_EQ(Time::timeScale, 0.05f);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.05f * 0.02f) << "50 physics steps a real second";
        if (c.secondBlowAt > 0) {
            runUntil(t0, c.secondBlowAt);
            slow._SlowOnHit();
        }
        // The end is enclosed by 0.04 s on either side, so for a single blow the match is still
        // slow at 0.16 s and back at full speed at 0.24 s.
        runUntil(t0, c.endsAt - 0.04);
        EXPECT_TRUE(slow.slowOnHit);
        EXPECT_FLOAT_EQ(Time::timeScale, 0.05f);
        runUntil(t0, c.endsAt + 0.04);
        EXPECT_FALSE(slow.slowOnHit);
        EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
        // The physics step has to be restored along with the speed. Left at 0.001 s, it would cost
        // 1000 steps for each second at full speed.
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
    }
}

TEST_F(Match, AZoomInStopsAZoomOutAtOnceAndStartsAQuarterSecondLater) {
    fight();
    SlowMotionScript& slow = *SlowMotionScript::Instance;
    slow.stopcam = true; // the test asks for the switches itself
    slow.DelaySwitchZoomOut();
    // The zoom-out starts after a delay too, so the test waits until it is really running before
    // it asks for the opposite.
    eng->stepRealSeconds(0.3);
    ASSERT_TRUE(slow.zoomOUT);
    const double t0 = Time::realtimeSinceStartup;
    slow.DelaySwitchZoomIN();
    EXPECT_FALSE(slow.zoomOUT) << "stops at once";
    EXPECT_FALSE(slow.zoomIn);
    runUntil(t0, 0.2);
    // This request comes while the first is still waiting. If it started the quarter second over,
    // the zoom-in would begin at 0.45 s and the check at 0.27 s would fail.
    slow.DelaySwitchZoomIN(); // a repeated request changes nothing
    EXPECT_FALSE(slow.zoomIn);
    runUntil(t0, 0.27);
    EXPECT_TRUE(slow.zoomIn);
    EXPECT_FALSE(slow.zoomOUT);
}

TEST_F(Match, WinningTheLastLevelOfAModeOpensTheNextModeAndNextGoesThere) {
    struct Case {
        int before, after;
    };
    // The value 4 marks a level that is open but not yet won, and lower values above 0 are earned
    // stars. So a closed level goes from 0 to 4, an open one stays at 4, and one with 2 stars must
    // not lose them to the marker.
    for (Case c : {Case{0, 4}, Case{4, 4}, Case{2, 2}}) {
        SCOPED_TRACE(c.before);
        // Set again in each round, because going on to the next mode at the end of a round moves
        // all four to Hazard.
        RAMMode::nameMode = "Classic";
        RAMMode::nameLevel = "3";
        RAMMode::maxlevel = 3;
        RAMMode::keyModeNext = "Hazard";
        store.setInt("Hazard1", c.before);
        store.setInt("Hazardunlocked", 0);
        CoinManager::coin = 100;
        fight("Classic_3");
        // Level 3 of 3 is what makes this win the end of the mode.
        ASSERT_TRUE(gm().endMode);
        BadLogic::win = true;
        gm().OnCompleted();
        EXPECT_TRUE(endPanel().activeSelf());
        EXPECT_TRUE(gm().endGameScript->btnNextLevel->activeSelf());
        EXPECT_EQ(Time::timeScale, 0.f);
        EXPECT_EQ(store.getInt("Hazard1"), c.after);
        EXPECT_EQ(store.getInt("Hazardunlocked"), 1);
        // Completing the mode pays 50 on top of the 100 set above. The store and the HUD are
        // checked too, since all three have to show the same amount.
        EXPECT_EQ(CoinManager::coin, 150);
        EXPECT_EQ(store.getInt("COIN"), 150);
        EXPECT_EQ(GUIScreenSpace::Instance->txtCoin->text, "150") << "the HUD's coin counter shows the mode's 50";

        gm().click_NextLevel();
        // The change of scene does not come at once with the press. It has to happen in real time,
        // because the won match still stands at a time scale of 0.
        eng->stepRealSeconds(0.6);
        EXPECT_EQ(activeScene(), "Hazard_1");
        EXPECT_EQ(RAMMode::nameMode, "Hazard");
        EXPECT_EQ(RAMMode::nameLevel, "1");
        EXPECT_EQ(RAMMode::maxlevel, 2);
        EXPECT_EQ(RAMMode::keyModeNext, "Brawl");
        // Expected in all three rounds, also in the one where the first level of the new mode
        // already holds stars.
        EXPECT_FALSE(RAMMode::replay);
    }
}

TEST_F(Match, TheLastLevelOfTheLastModeEndsTheCampaign) {
    RAMMode::nameLevel = "3";
    RAMMode::keyModeNext = ""; // the catalogue's last mode
    CoinManager::coin = 0;
    fight("Classic_3");
    BadLogic::win = true;
    gm().OnCompleted();
    // Where a next mode exists, its key is put in front of "1" and "unlocked", as in Hazard1 and
    // Hazardunlocked. Without one, neither ending may be stored as a key by itself.
    EXPECT_FALSE(store.hasKey("1"));
    EXPECT_FALSE(store.hasKey("unlocked"));
    EXPECT_FALSE(gm().endGameScript->btnNextLevel->activeSelf()) << "no next level to offer";
    EXPECT_EQ(CoinManager::coin, 50) << "completing the mode still pays";
    gm().click_NextLevel();
    eng->stepRealSeconds(0.6);
    EXPECT_EQ(activeScene(), "Menu") << "not a scene \"_1\"";
    EXPECT_EQ(store.getInt("ToLevel"), 1);
}

TEST_F(Match, NextLevelOpensItAndAStarredOneIsAReplay) {
    struct Case {
        int before, after;
        bool replay;
    };
    // The stars of the level ahead decide the replay flag: with 0 or 4 it has not been won before,
    // with 2 it has, and playing it again is a replay.
    for (Case c : {Case{0, 4, false}, Case{4, 4, false}, Case{2, 2, true}}) {
        SCOPED_TRACE(c.before);
        RAMMode::nameMode = "Classic";
        // Going on leaves the level name at 2, so each round puts it back before loading.
        RAMMode::nameLevel = "1";
        store.setInt("Classic2", c.before);
        fight("Classic_1");
        BadLogic::win = true;
        gm().OnCompleted();
        gm().click_NextLevel();
        eng->stepRealSeconds(0.6);
        EXPECT_EQ(activeScene(), "Classic_2");
        EXPECT_EQ(RAMMode::nameLevel, "2");
        EXPECT_EQ(store.getInt("Classic2"), c.after);
        EXPECT_EQ(RAMMode::replay, c.replay);
    }
}

TEST_F(Match, TheLevelListAfterAWinOpensTheNextLevelAndKeepsAStarredOne) {
    for (int before : {0, 3}) {
        SCOPED_TRACE(before);
        RAMMode::nameLevel = "1";
        store.setInt("Classic2", before);
        // Cleared in each round, so that the 1 found below was written by this round's button.
        store.setInt("ToLevel", 0);
        fight("Classic_1");
        BadLogic::win = true;
        gm().OnCompleted();
        gm().click_ToLevels();
        eng->stepRealSeconds(0.6);
        EXPECT_EQ(activeScene(), "Menu");
        EXPECT_EQ(store.getInt("ToLevel"), 1);
        EXPECT_EQ(store.getInt("Classic2"), before == 0 ? 4 : before);
    }
}

TEST_F(Match, AWinIsOnDiskWithTheNextLevelOpenAndContinueThereHoweverThePlayerLeaves) {
    // What a finished match leaves in the settings file, read back from the disk the way the next
    // run of the game reads it, whichever way the player leaves the end panel, or when the game
    // is closed on it.
    enum class Leave { Menu, Closed, Levels, Next };
    struct Case {
        const char* what;
        const char* scene;
        const char* level;
        const char* next;   ///< the next mode's key
        bool win;
        Leave leave;
        const char* opened; ///< the key of the level the result opens (or must leave alone)
        int before, after;  ///< its star value before and after
        const char* continueMode;
        int continueLevel;
    };
    // Each row ends with the Continue point expected on disk. A win moves it one level on, from
    // Classic 1 to Classic 2, or into the next mode, from Classic 3 to Hazard 1. After the
    // campaign's last level it stays at Classic 3, and a loss leaves it at Classic 1.
    const Case cases[] = {
        {"a win left by MENU", "Classic_1", "1", "Hazard", true, Leave::Menu, "Classic2", 0, 4, "Classic", 2},
        {"a win and the game closed", "Classic_1", "1", "Hazard", true, Leave::Closed, "Classic2", 0, 4, "Classic", 2},
        {"a win left by LEVELS", "Classic_1", "1", "Hazard", true, Leave::Levels, "Classic2", 0, 4, "Classic", 2},
        {"a win left by NEXT LEVEL", "Classic_1", "1", "Hazard", true, Leave::Next, "Classic2", 0, 4, "Classic", 2},
        {"a win before a starred level", "Classic_1", "1", "Hazard", true, Leave::Menu, "Classic2", 2, 2, "Classic", 2},
        {"the mode's last level won", "Classic_3", "3", "Hazard", true, Leave::Menu, "Hazard1", 0, 4, "Hazard", 1},
        {"the campaign's last level won", "Classic_3", "3", "", true, Leave::Menu, "Hazard1", 0, 0, "Classic", 3},
        {"a loss left by MENU", "Classic_1", "1", "Hazard", false, Leave::Menu, "Classic2", 0, 0, "Classic", 1},
    };
    // The process id keeps test runs going on at the same time out of each other's directory.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("ragfight-keep-win-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty directory for each row, so that nothing read back can come from the row before.
        std::filesystem::remove_all(dir);
        {
            engine::SettingsStore disk(dir);
            // From here the match writes to this row's own store. The fixture's store is put back
            // at the end of the block, before the one on disk is destroyed.
            engine::SettingsStore::setInstance(&disk);
            disk.setInt("NEVERSHOWAGAIN", 1);
            disk.setInt(c.opened, c.before);
            RAMMode::nameMode = "Classic";
            RAMMode::nameLevel = c.level;
            RAMMode::keyModeNext = c.next;
            fight(c.scene);
            if (c.win) {
                BadLogic::win = true;
                gm().OnCompleted();
            } else {
                BadLogic::lose = true;
                gm().OnLose();
            }
            switch (c.leave) {
            case Leave::Menu: gm().ToMainMenu(); break;
            case Leave::Levels: gm().click_ToLevels(); break;
            case Leave::Next: gm().click_NextLevel(); break;
            case Leave::Closed: break;
            }
            // A game closed on the end panel has no scene change to wait for: what the result
            // itself stored must be enough.
            if (c.leave != Leave::Closed) {
                eng->stepRealSeconds(0.6);
                ASSERT_NE(activeScene(), c.scene) << "the scene was left";
            }
            disk.flush();
            const std::filesystem::path file = disk.filePath();
            // Only what was saved is on the disk: read the file itself, as the next run would.
            std::ifstream in(file);
            std::stringstream text;
            text << in.rdbuf();
            std::string problem;
            const auto values = engine::SettingsStore::parseFileText(text.str(), problem);
            ASSERT_TRUE(values) << problem;
            const auto intOf = [&](const std::string& key) {
                const auto it = values->find(key);
                // A missing key reads as 0, so the rows that expect 0 accept both a level stored
                // as closed and one that was not written at all.
                return it != values->end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : 0;
            };
            const auto it = values->find("MODE_CONTINUE");
            // A missing key has to stop the test here, because the next line reads through the
            // iterator.
            ASSERT_NE(it, values->end());
            EXPECT_EQ(std::get<std::string>(it->second), c.continueMode);
            EXPECT_EQ(intOf("LEVEL_CONTINUE"), c.continueLevel);
            EXPECT_EQ(intOf(c.opened), c.after);
            engine::SettingsStore::setInstance(&store);
        }
    }
    std::filesystem::remove_all(dir);
}

TEST_F(Match, NextLevelIsOfferedOnlyWhereThereIsALevelToGoOnTo) {
    struct Case {
        const char* what;
        const char* scene;
        const char* level;
        const char* next;
        bool offered;
    };
    // The scene outside the campaign has to stay the first row. The store is shared by all rows,
    // and loading a campaign level writes MODE_CONTINUE, which would still be there when that row
    // checks that the key is missing.
    const Case cases[] = {
        {"a scene outside the campaign (the Arena)", "Loose", "", "", false},
        {"a level with one after it", "Classic_1", "1", "Hazard", true},
        {"the mode's last level", "Classic_3", "3", "Hazard", true},
        {"the campaign's last level", "Classic_3", "3", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RAMMode::nameLevel = c.level;
        RAMMode::keyModeNext = c.next;
        RAMMode::maxlevel = c.level[0] ? 3 : 0;
        fight(c.scene);
        BadLogic::win = true;
        gm().OnCompleted();
        EXPECT_EQ(gm().endGameScript->btnNextLevel->activeSelf(), c.offered);
        // The button on the panel and the controller's own answer have to agree.
        EXPECT_EQ(gm().hasNextLevel(), c.offered);
        if (!c.level[0]) {
            EXPECT_FALSE(store.hasKey("MODE_CONTINUE")) << "no Continue point outside the campaign";
            EXPECT_FALSE(store.hasKey("Loose1"));
        }
    }
}

TEST_F(Match, TheMatchTellsTheAdvertsWhenAFightRunsAndWhenOneHasBegun) {
    // What the advertising service hears decides whether an interstitial may come: never while
    // the countdown or the fight runs, and only with a fight begun since the last one.
    struct Step {
        const char* moment;
        bool running;
        int fightsBegun;
    };
    // The rows are one match played from top to bottom, not separate cases: each starts in the
    // state the one above left, so their order cannot be changed. The count goes up only when a
    // countdown ends. Resuming and reviving carry on the same fight and leave it at 1, and only
    // the restarted fight makes it 2.
    const Step steps[] = {
        {"frozen start, mission panel", false, 0},
        {"start pressed: the countdown", true, 0},
        {"the countdown is over: the fight", true, 1},
        {"paused", false, 1},
        {"resumed", true, 1},
        {"lost", false, 1},
        {"revived", true, 1},
        {"won", false, 1},
        {"restarted: its countdown", true, 1},
        {"the restarted fight", true, 2},
        {"back to the menu", false, 2},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.moment);
        const std::string m = st.moment;
        if (m.starts_with("frozen")) {
            load("Classic_1");
            eng->frame();
        } else if (m.starts_with("start pressed")) {
            // No frame follows before the check: the service has to hear of the countdown from the
            // press itself.
            gm().MissionPanel->getComponent<PanelMission>()->clickStart();
        } else if (m.starts_with("the countdown is over") || m == "the restarted fight") {
            eng->stepRealSeconds(4.6);
        } else if (m == "paused") {
            gm().click_Pause();
        } else if (m == "resumed") {
            gm().click_UnPause();
        } else if (m == "lost") {
            BadLogic::lose = true;
            gm().OnLose();
        } else if (m == "revived") {
            // A video of 0 s watched to its end is answered within WatchAds(), so the match is
            // already revived when this row is checked.
            ads->setRewardedAnswer({true, true, 0});
            gm().WatchAds();
        } else if (m == "won") {
            BadLogic::win = true;
            gm().OnCompleted();
        } else if (m.starts_with("restarted")) {
            gm().click_Restart();
            eng->frame();
            // Past the half-second delay and into the countdown, so a round counts as running
            // while the number of fights is still 1.
            eng->stepRealSeconds(0.6);
        } else if (m == "back to the menu") {
            // The scene is left without any of the controller's buttons, so the round has to be
            // reported as over by the scene's going away.
            eng->scenes().load("Menu");
            eng->frame();
        }
        EXPECT_EQ(ads->roundRunning(), st.running);
        EXPECT_EQ(ads->roundsBegan(), st.fightsBegun);
    }
}

TEST_F(Match, TheBoostersAreMissingFromTheAdvertsOfATwoPlayerArenaOnly) {
    // The arena comes first on purpose: the campaign level after it then also shows that the entry
    // is taken back and does not stay with the service.
    for (bool twoPlayer : {true, false}) {
        SCOPED_TRACE(twoPlayer ? "two-player arena" : "campaign level");
        setUp = {false, twoPlayer};
        load("Classic_1");
        eng->frame();
        EXPECT_EQ(ads->missingFeatures(), twoPlayer ? std::vector<std::string>{"boosters"}
                                                    : std::vector<std::string>{});
    }
}

TEST_F(Match, ARevivePressWithNoVideoReadySaysSoAndLeavesTheLossAsItIs) {
    fight();
    GameObject& noticeObj = eng->activeScene().createObject("NoVideo", &endPanel().transform());
    noticeObj.addComponent<engine::Text>();
    NoticeText& notice = noticeObj.addComponent<NoticeText>();
    // Hidden to begin with, so that a notice on show can only come from the press.
    noticeObj.setActive(false);
    gm().noticeNoVideo = &notice;
    BadLogic::lose = true;
    gm().OnLose();
    // The first value says whether there is a video to show at all; a video that is shown but not
    // watched to its end is the case of the next test.
    ads->setRewardedAnswer({false, false, 0});
    gm().WatchAds();
    eng->frame();
    EXPECT_EQ(ads->count(engine::AdKind::Rewarded), 1);
    EXPECT_TRUE(notice.showing());
    EXPECT_EQ(notice.message(), "No video ready. Try again in a moment.");
    EXPECT_TRUE(BadLogic::lose);
    EXPECT_TRUE(endPanel().activeSelf()) << "the loss page stays for another try";
    // The notice has to count real time, since the lost match stands at a time scale of 0 and game
    // time would leave it up.
    eng->stepRealSeconds(2.6);
    EXPECT_FALSE(notice.showing()) << "gone after its time, though the match is frozen";

    ads->setRewardedAnswer({true, true, 0});
    gm().WatchAds();
    EXPECT_FALSE(notice.showing()) << "a video found says nothing";
    EXPECT_FALSE(BadLogic::lose);
}

TEST_F(Match, ARewardedVideoClosedEarlyLeavesTheMatchLost) {
    ads->setRewardedAnswer({true, false, 0});
    fight();
    BadLogic::lose = true;
    gm().OnLose();
    ASSERT_TRUE(endPanel().activeSelf());
    // Shown but not watched to its end, the video is counted as a request and changes nothing
    // else. The second press below shows that the failed try does not use up the revive.
    gm().WatchAds();
    eng->frame();
    EXPECT_EQ(ads->count(engine::AdKind::Rewarded), 1);
    EXPECT_TRUE(BadLogic::lose);
    EXPECT_TRUE(BadLogic::pause);
    EXPECT_TRUE(endPanel().activeSelf());
    EXPECT_EQ(Time::timeScale, 0.f);

    ads->setRewardedAnswer({true, true, 0});
    gm().WatchAds();
    EXPECT_FALSE(BadLogic::lose) << "watched to the end: revived";
    EXPECT_FALSE(BadLogic::pause);
    EXPECT_FALSE(endPanel().activeSelf());
    EXPECT_EQ(Time::timeScale, 1.f);
}

TEST_F(Match, TheTimeMissionHoldsUpToItsLimitExactly) {
    load("Classic_1");
    GUIScreenSpace& hud = *GUIScreenSpace::Instance;
    for (auto [timer, inTime] : {std::pair{15.f, true}, {15.001f, false}, {0.f, true}}) {
        // Written by hand with no frame in between, so the limit is judged on exactly these
        // values: 15 still counts as in time and 15.001 does not.
        hud.timer = timer;
        EXPECT_EQ(hud.checkCompleteInSeconds(15), inTime) << timer;
    }
}

TEST_F(Match, ANewBestKillCountIsStoredOnce) {
    setUp.endless = true;
    load("Classic_1");
    GameObject& spawner = eng->activeScene().createObject("Endless");
    EndlessModeManager& endless = spawner.addComponent<EndlessModeManager>();
    EndlessModeManager::Instance = &endless;
    EndGameScript& end = *gm().endGameScript;
    engine::Text& best = eng->activeScene().createObject("best").addComponent<engine::Text>();
    engine::Text& current = eng->activeScene().createObject("current").addComponent<engine::Text>();
    end.txtBestkill = &best;
    end.txtCurrentkill = &current;
    struct Case {
        int stored, count, after;
    };
    // The record changes only when the new count is higher: 5 and 7 give 7, while 9 and 4 keep 9.
    // The other text shows the kills of this match in either case.
    for (Case c : {Case{5, 7, 7}, Case{7, 7, 7}, Case{9, 4, 9}, Case{7, 8, 8}, Case{0, 1, 1}, Case{8, 7, 8}}) {
        store.setInt("BESTKILL", c.stored);
        endless.count = c.count;
        end._onLose(true);
        EXPECT_EQ(store.getInt("BESTKILL"), c.after);
        EXPECT_EQ(best.text, std::to_string(c.after));
        EXPECT_EQ(current.text, std::to_string(c.count));
    }
}

TEST_F(Match, AFightSceneWithoutPanelsStillStartsAndEnds) {
    load("Classic_1");
    GUIManager& m = gm();
    // Taken away after the load, so the start, the pause and the result all have to cope with null
    // panels.
    m.endGameScript = nullptr;
    m.pauseGameScript = nullptr;
    m.MissionPanel = nullptr;
    // Starts the countdown without the panel whose button would do it; 4.1 s is just past its end.
    m.SkipMission();
    eng->stepRealSeconds(4.1);
    EXPECT_FALSE(BadLogic::pause);
    m.click_Pause();
    m.click_UnPause();
    BadLogic::lose = true;
    m.OnLose();
    EXPECT_TRUE(BadLogic::pause);
    EXPECT_EQ(Time::timeScale, 0.f);
}

// Needs only the end panel and its stars, so it runs on a bare engine without the fixture, its
// scenes or a match controller.
TEST(EndGameStars, TheWinPageFillsTheEarnedStarsAndHidesTheRowWithoutMissions) {
    engine::Engine eng;
    engine::Scene& s = eng.activeScene();
    auto& end = s.createObject("EndPanel").addComponent<EndGameScript>();
    std::vector<GameObject*> slots;
    for (int i = 0; i < 3; ++i) {
        GameObject& slot = s.createObject("Slot", &end.transform());
        // The star is a child of its slot. An unearned star only has its image switched off and
        // the slot stays visible, while a level without missions hides the slots themselves.
        end.stars.emplace_back(&s.createObject("Star", &slot.transform()).addComponent<engine::Image>());
        slots.push_back(&slot);
    }
    auto filled = [&] {
        std::vector<bool> v;
        for (auto& star : end.stars)
            v.push_back(star->enabled());
        return v;
    };
    for (auto [earned, shown] : {std::pair{0, std::vector<bool>{false, false, false}},
                                 std::pair{2, std::vector<bool>{true, true, false}},
                                 std::pair{3, std::vector<bool>{true, true, true}}}) {
        end.showStars(earned);
        EXPECT_EQ(filled(), shown) << earned;
        EXPECT_TRUE(slots[2]->activeSelf());
    }
    // A negative number stands for a level without missions, which is not the same as 0, where the
    // row is shown with no star filled.
    end.showStars(-1);
    for (GameObject* slot : slots)
        EXPECT_FALSE(slot->activeSelf()) << "no missions: no row of stars";
}

// A loss judges the missions of a level not won before (the end panel ticks them); a loss on a
// replay judges none and pays no star coins, however many stars the level has.
TEST_F(Match, ALostReplayJudgesNoMissionAndPaysNoStarCoins) {
    struct Case {
        bool replay;
        int storedStars;
        bool judged;
    };
    // The first row is a level that is open but not won, stored as 4, so its missions are judged.
    // The other two are replays with 3 and 1 stars, to show that the number of stars makes no
    // difference.
    for (Case c : {Case{false, 4, true}, Case{true, 3, false}, Case{true, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.replay) + " " + std::to_string(c.storedStars));
        store.setInt("Classic1", c.storedStars);
        for (const char* m : {"MissionA", "MissionB", "MissionC"})
            store.setInt(std::string("Classic1") + m, c.replay ? 1 : 0);
        RAMMode::replay = c.replay;
        CoinManager::coin = 100;
        fight();
        // Cleared so that the component made next can become the instance; the ASSERT below makes
        // sure that it did before the loss relies on it.
        MissionManager::Instance = nullptr;
        MissionManager& missions = eng->activeScene().createObject("Missions").addComponent<MissionManager>();
        ASSERT_EQ(MissionManager::Instance.get(), &missions);
        BadLogic::lose = true;
        gm().OnLose();
        // The manager is new in each round, so the flag is set only if this loss judged the
        // missions.
        EXPECT_EQ(missions.b, c.judged) << "the no-booster mission is met whenever it is judged";
        // Unchanged from the 100 set above, even in the round with 3 stars stored.
        EXPECT_EQ(CoinManager::coin, 100);
        EXPECT_EQ(store.getInt("Classic1"), c.storedStars);
        MissionManager::Instance = nullptr;
    }
}
