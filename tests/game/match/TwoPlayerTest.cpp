// The two-player arenas: the menu's arena choice, its occasional interstitial and the menu music
// that stops with it.
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/services/AdService.h"
#include "engine/services/ScriptedAdService.h"
#include "engine/ui/Text.h"
#include "game/match/CountdownReadyEffect.h"
#include "game/match/GUIManager.h"
#include "game/match/GUIScreenSpace.h"
#include "game/match/SoloModeManager.h"
#include "game/menu/MusicManager.h"
#include "game/menu/Multiplayer.h"
#include "game/services/AdsManager.h"
#include "game/state/BadLogic.h"

#include <gtest/gtest.h>

namespace {

struct CountingAds : engine::AdService {
    int* interstitials;
    explicit CountingAds(int* n) : interstitials(n) {}
    bool showInterstitial(const engine::Component*, OnClosed) override {
        ++*interstitials;
        // The request is counted but refused, and the callback is not called, so an arena that
        // waited for the advert to close would never load.
        return false;
    }
    bool showRewarded(const engine::Component*, OnResult) override { return false; }
    void showBanner() override {}
    void hideBanner() override {}
};

TEST(TwoPlayerArena, AboutOneLoadInThreeOrFourShowsAnInterstitial) {
    struct Case {
        const char* scene;
        bool boxer;
        double share;
    } cases[] = {{"2 Player", false, 1.0 / 3}, {"2PlayerBoxer", true, 1.0 / 4}};
    for (const Case& c : cases) {
        int shown = 0;
        engine::setAdService(std::make_unique<CountingAds>(&shown));
        // A fixed seed makes the 600 draws the same on every run. A share of 1/3 means about 200
        // adverts, and the tolerance of 0.05 allows 30 either way.
        engine::Random::seed(11);
        engine::Engine eng;
        eng.scenes().registerScene("Menu", [](engine::Scene& s) {
            s.createObject("Versus").addComponent<Multiplayer>();
            return true;
        });
        std::string loaded;
        eng.scenes().registerScene(c.scene, [&](engine::Scene&) {
            loaded = c.scene;
            return true;
        });
        const int loads = 600;
        for (int i = 0; i < loads; ++i) {
            ASSERT_TRUE(eng.loadSceneNow("Menu"));
            eng.frame();
            ASSERT_TRUE(Multiplayer::Instance);
            c.boxer ? Multiplayer::Instance->click_Boxer() : Multiplayer::Instance->click_classic();
            // Cleared after the click, so the name checked below can only come from a load during
            // the wait, not from an earlier round.
            loaded.clear();
            eng.stepRealSeconds(0.6);
            ASSERT_EQ(loaded, c.scene) << "the arena loads without waiting for the advert";
        }
        EXPECT_NEAR(double(shown) / loads, c.share, 0.05) << c.scene;
        // The service writes through a pointer to `shown`, so it is taken away before that
        // variable goes out of scope.
        engine::setAdService(nullptr);
    }
}

TEST(TwoPlayerArena, AnArenaChosenWithAnAdvertCountsDownOnlyOnceItHasClosedAndItShowsNoBoosters) {
    // The advert asked for on the way into an arena used to cover the arena's own countdown, so
    // the match started behind it; and it could show the boosters, which the arenas do not have.
    BadLogic::resetForTests();
    engine::ScriptedAdService& ads = AdsManager::useScriptedAds({true, true, 6});
    engine::Engine eng;
    eng.scenes().registerScene("Menu", [](engine::Scene& s) {
        s.createObject("Versus").addComponent<Multiplayer>();
        return true;
    });
    eng.scenes().registerScene("2 Player", [](engine::Scene& s) {
        GUIManager& gm = s.createObject("GUIManager").addComponent<GUIManager>();
        gm.TwoPlayerSolo = true;
        return true;
    });
    // Arena choices until one draws the advert.
    bool asked = false;
    // Only about one choice in three asks for an advert, so seeds are tried in turn until one
    // does. The loop then stops with that advert still to be followed.
    for (uint32_t seed = 1; seed < 50 && !asked; ++seed) {
        engine::Random::seed(seed);
        ASSERT_TRUE(eng.loadSceneNow("Menu"));
        // Emptied in each round, so the list checked after the loop was filled during the last
        // visit and not left by an earlier one.
        ads.setMissingFeatures({});
        eng.frame();
        // Requests made while the menu was starting are forgotten, so a count of exactly 1 belongs
        // to the click.
        ads.clearRequests();
        Multiplayer::Instance->click_classic();
        eng.stepRealSeconds(0.55);
        asked = ads.count(engine::AdKind::Interstitial) == 1;
    }
    ASSERT_TRUE(asked);
    EXPECT_EQ(ads.missingFeatures(), std::vector<std::string>{"boosters"});
    eng.stepFrames(2);
    ASSERT_EQ(eng.scenes().activeName(), "2 Player");
    // The scripted advert closes as frames pass, and the round must not be running in any frame
    // while it covers the screen.
    while (ads.isShowingFullScreen()) {
        EXPECT_FALSE(ads.roundRunning()) << "no countdown behind the advert";
        eng.frame();
    }
    EXPECT_FALSE(ads.roundRunning());
    // The wait is counted from the closing of the advert; 0.6 seconds is just over the half second
    // before the countdown.
    eng.stepRealSeconds(0.6);
    EXPECT_TRUE(ads.roundRunning()) << "the countdown starts half a second after the advert closes";
    EXPECT_EQ(ads.missingFeatures(), std::vector<std::string>{"boosters"}) << "the arena says so too";
    // The pointer refers to an object of the local engine, so it is cleared before that engine is
    // destroyed.
    GUIManager::Instance = nullptr;
    engine::setAdService(nullptr);
    BadLogic::resetForTests();
}

TEST(TwoPlayerArena, ChoosingAnArenaStopsTheMenuMusicAtOnce) {
    engine::NullAudioBackend audio;
    engine::setAudioBackend(&audio);
    for (bool boxer : {false, true}) {
        SCOPED_TRACE(boxer ? "2PlayerBoxer" : "2 Player");
        // The engine lives inside the loop, so it and its audio source are gone before the backend
        // is taken away below.
        engine::Engine eng;
        engine::Scene& menu = eng.activeScene();
        engine::GameObject& music = menu.createObject("Music");
        auto& bg = menu.createObject("musicBG", &music.transform()).addComponent<engine::AudioSource>();
        bg.setClip("music_menu");
        bg.setLoop(true);
        auto& manager = music.addComponent<MusicManager>();
        manager.admusicBG = &bg;
        auto& versus = menu.createObject("Versus").addComponent<Multiplayer>();
        eng.frame();
        bg.play();
        // Without this check a source that had never started would pass the test for having
        // stopped.
        ASSERT_TRUE(bg.isPlaying());
        boxer ? versus.click_Boxer() : versus.click_classic();
        // A single frame, far less than the menu's wait, so music that stopped only with the scene
        // change would still be playing.
        eng.frame();
        EXPECT_FALSE(bg.isPlaying()) << "stopped before the half second the menu waits";
    }
    engine::setAudioBackend(nullptr);
}

TEST(TwoPlayerArena, PauseHidesTheSecondPlayersControlsAndTheEndNamesTheWinner) {
    BadLogic::resetForTests();
    engine::Engine eng;
    engine::Scene& scene = eng.activeScene();
    auto& match = scene.createObject("Match").addComponent<GUIManager>();
    match.TwoPlayerSolo = true;
    GUIManager::Instance = &match;
    engine::GameObject& soloGo = scene.createObject("SoloMode");
    // Kept inactive until its panels and title are linked, so that `SoloModeManager` does not wake
    // with those fields empty.
    soloGo.setActive(false);
    auto& solo = soloGo.addComponent<SoloModeManager>();
    solo.guiMan = &match;
    solo.SoloModeEndgame = &scene.createObject("End");
    solo.SoloModePauseGame = &scene.createObject("Pause");
    solo.CanvasPlayer2 = &scene.createObject("CanvasPlayer2");
    solo.txtTitle = &solo.SoloModeEndgame->addComponent<engine::Text>();
    auto& hud = scene.createObject("HUD").addComponent<GUIScreenSpace>();
    GUIScreenSpace::Instance = &hud;
    engine::GameObject& banner = scene.createObject("panelWin_Lose");
    hud.panelWin_Lose = &banner.addComponent<CountdownReadyEffect>();
    soloGo.setActive(true);
    eng.frame();
    match.offReady();

    // The pause goes in through `GUIManager` and the resume through `SoloModeManager`; both must
    // agree on the panel, the second player's canvas and `BadLogic::pause`.
    match.click_Pause();
    EXPECT_TRUE(solo.SoloModePauseGame->activeSelf());
    EXPECT_FALSE(solo.CanvasPlayer2->activeSelf());
    solo.click_Resume();
    EXPECT_FALSE(solo.SoloModePauseGame->activeSelf());
    EXPECT_TRUE(solo.CanvasPlayer2->activeSelf());
    EXPECT_FALSE(BadLogic::pause);

    match.OnCompleted(); // the enemy-side fighter, player two's, fell
    EXPECT_TRUE(solo.SoloModeEndgame->activeSelf());
    EXPECT_EQ(solo.txtTitle->text, "player 1 win !");
    EXPECT_FALSE(banner.activeSelf()) << "the result banner does not show round the end card";
    // The same match is ended a second time, the other way round, to show that the title follows
    // the latest call and does not keep the first winner.
    match.OnLose();
    EXPECT_EQ(solo.txtTitle->text, "player 2 win !");
    GUIManager::Instance = nullptr;
    GUIScreenSpace::Instance = nullptr;
    BadLogic::resetForTests();
}

} // namespace
