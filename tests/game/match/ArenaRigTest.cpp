// The Arena with its match rig, drawn on the software renderer: a match played through the rig's
// own buttons (start, pause, resume) to its end panel, at 1280x720 and at a phone's 19.5:9.
// With MATCH_SHOTS=<folder> set, each stage is written there as a PNG.
#include "engine/assets/SceneDocuments.h"
#include "engine/core/ContentDir.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/ScriptedPlay.h"
#include "engine/ui/UiSystem.h"
#include "game/camera/SlowMotionScript.h"
#include "game/match/CountdownReadyEffect.h"
#include "game/match/EndGameScript.h"
#include "game/match/GUIScreenSpace.h"
#include "game/match/GUIManager.h"
#include "game/match/MatchAutopilot.h"
#include "game/movement/AutoplayBot.h"
#include "game/services/AdsManager.h"
#include "game/state/BadLogic.h"
#include "game/state/CoinManager.h"
#include "game/state/RAMMode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr const char* kPause = "/GUIManager/CanvasHUD/btnPause";
constexpr const char* kResume = "/GUIManager/CanvasPanels/PausePanel/Card/BtnResume";
constexpr const char* kReplay = "/GUIManager/CanvasPanels/EndPanel/Card/Normal/BtnReplay";

// The parameter is the screen's width and height. The render system is built on a reference to the
// target, so the target is declared first: TearDown frees the render system, and the target goes
// only with the fixture itself.
struct ArenaRig : ::testing::TestWithParam<std::pair<int, int>> {
    std::unique_ptr<engine::SdlRenderBackend> target;
    std::unique_ptr<engine::Engine> eng;
    std::unique_ptr<engine::RenderSystem> render;
    std::unique_ptr<engine::UiSystem> ui;
    engine::SettingsStore store;

    void SetUp() override {
        const auto [w, h] = GetParam();
        target = engine::SdlRenderBackend::createOffscreen(w, h);
        ASSERT_TRUE(target);
        // The screen size is a global of its own, so it has to match the target. It is set before
        // the engine and its systems exist, and TearDown puts 1280x720 back for the tests that
        // follow.
        engine::Screen::width = w;
        engine::Screen::height = h;
        // The global settings pointer now refers to a member of this fixture, so it must be
        // cleared before the fixture dies. TearDown does that.
        engine::SettingsStore::setInstance(&store);
        // These statics outlive a test, so they are reset on both sides: here against what an
        // earlier test left, in TearDown for the next one.
        BadLogic::resetForTests();
        CoinManager::resetForTests();
        RAMMode::resetForTests();
        AdsManager::useScriptedAds();
        // A fixed seed makes the engine's random draws start from the same point in each run.
        engine::Random::seed(1);
        std::string error;
        ASSERT_TRUE(
            engine::Physics2D::loadSettingsFile((engine::contentDir() / "physics.json").string(), error))
            << error;
        engine::Input::instance().reset();
        eng = std::make_unique<engine::Engine>();
        render = std::make_unique<engine::RenderSystem>(*target);
        ui = std::make_unique<engine::UiSystem>();
        // The engine is handed plain pointers while the fixture keeps ownership, which is why
        // TearDown removes both systems before it frees them.
        eng->addSystem(ui.get());
        eng->addSystem(render.get());
        ASSERT_GT(engine::registerContentScenes(eng->scenes()), 0);
    }
    void TearDown() override {
        // TearDown also runs when an ASSERT in SetUp failed, for instance when no offscreen target
        // could be made. The engine is still null then.
        if (eng) {
            eng->removeSystem(ui.get());
            eng->removeSystem(render.get());
        }
        ui.reset();
        render.reset();
        eng.reset();
        engine::setAdService(nullptr);
        engine::SettingsStore::setInstance(nullptr);
        engine::Physics2D::resetSettings();
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        BadLogic::resetForTests();
        CoinManager::resetForTests();
        RAMMode::resetForTests();
    }

    void shot(const std::string& stage) {
        // Without the variable nothing is drawn here. With it, the scene is drawn as it stands,
        // with no frame stepped, so taking pictures does not move the match on. The countdown at
        // 1280x720 goes to arena_1280x720_1_countdown.png.
        const char* dir = std::getenv("MATCH_SHOTS");
        if (!dir) return;
        render->draw();
        const auto [w, h] = GetParam();
        const std::string file =
            std::string(dir) + "/arena_" + std::to_string(w) + "x" + std::to_string(h) + "_" + stage + ".png";
        std::string error;
        EXPECT_TRUE(engine::saveScreenshotPng(*target, file, &error)) << error;
    }
    /// Frames until `done` holds or `seconds` of real time have passed; whether it held.
    template <class F> bool runUntil(F done, double seconds) {
        // The limit is counted on the engine's real-time clock, so it still runs out while the
        // game's time scale is 0.
        const double end = engine::Time::realtimeSinceStartup + seconds;
        // The condition is tested before the first frame and before the time limit: if it already
        // holds, no frame runs, and if it comes true in the last frame it still counts.
        while (!done()) {
            if (engine::Time::realtimeSinceStartup > end) return false;
            eng->frame();
        }
        return true;
    }
};

} // namespace

TEST_P(ArenaRig, AMatchThroughTheRigsButtonsFromCountdownToEndPanel) {
    ASSERT_TRUE(eng->loadSceneNow("Arena"));
    eng->findWithTag("Player")->addComponent<AutoplayBot>();
    MatchAutopilot& pilot = eng->activeScene().createObject("Autopilot").addComponent<MatchAutopilot>();
    // The scene's fade-in takes taps for its first moments; then the tutorial and the start button.
    ASSERT_TRUE(runUntil([&] { return pilot.started; }, 3)) << "the tutorial closed and the start button pressed";
    // Only part of the countdown has passed after 1.2 seconds, so the match must still be held.
    // The wait below gives it at most 4 more seconds to let go.
    eng->stepRealSeconds(1.2);
    EXPECT_TRUE(BadLogic::pause) << "counting down";
    shot("1_countdown");

    ASSERT_TRUE(runUntil([] { return !BadLogic::pause; }, 4));
    SlowMotionScript& slow = *SlowMotionScript::Instance;
    engine::Camera& cam = *engine::Camera::main();
    // Slow motion depends on how the fight goes, so missing it within 40 seconds costs only the
    // picture and fails nothing. Asking for a camera size 0.3 below normal puts the picture well
    // into the zoom instead of at its first frame.
    const bool zoomed =
        runUntil([&] { return slow.slowOnHit && cam.orthographicSize < slow.ortgSizeNormal - 0.3f; }, 40);
    if (zoomed) shot("2_slowmotion");

    // Slow motion has to be over before the pause button is pressed, so that the time scale of 0
    // checked below is reached from normal play.
    ASSERT_TRUE(runUntil([] { return !SlowMotionScript::Instance->slowOnHit; }, 5));
    ASSERT_TRUE(engine::scripted::press(kPause));
    // The step is in real seconds because game time stands still during the pause.
    eng->stepRealSeconds(0.5);
    EXPECT_EQ(engine::Time::timeScale, 0.f);
    ASSERT_TRUE(engine::scripted::pressableButton(kResume)) << "the pause panel shows";
    shot("3_pause");
    ASSERT_TRUE(engine::scripted::press(kResume));
    eng->frame();
    EXPECT_FALSE(BadLogic::pause);

    GUIManager& gm = *GUIManager::Instance;
    EndGameScript& end = *gm.endGameScript;
    // The panel's object becoming active is the sign that the match is over, whichever side won.
    // 150 real seconds is the limit for a whole fight.
    ASSERT_TRUE(runUntil([&] { return end.gameObject().activeInHierarchy(); }, 150)) << "the match ends";
    eng->stepRealSeconds(0.5); // the panel's pop
    EXPECT_TRUE(engine::scripted::pressableButton(kReplay));
    ASSERT_TRUE(GUIScreenSpace::Instance && GUIScreenSpace::Instance->panelWin_Lose);
    EXPECT_FALSE(GUIScreenSpace::Instance->panelWin_Lose->gameObject().activeSelf())
        << "the result banner goes when the end panel opens";
    // The real result is kept before the other page is forced open, so both picture names follow
    // from it: a win gives 4_win first and 5_loss second, a loss the other way round.
    const bool won = BadLogic::win;
    shot(won ? "4_win" : "5_loss");
    // The other page, for the pictures.
    if (won)
        end._onLose(false);
    else
        end.onWin();
    shot(won ? "5_loss" : "4_win");
}

// 1560 / 720 is 2.1667, the same as 19.5 / 9. The size also names each case, as in 1560x720.
INSTANTIATE_TEST_SUITE_P(Screens, ArenaRig, ::testing::Values(std::pair{1280, 720}, std::pair{1560, 720}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });
