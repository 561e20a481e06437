// The in-match HUD: hidden controls at creation, the fight timer's text and the time mission,
// the countdown on real seconds and the result banners.
#include "game/match/GUIScreenSpace.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/camera/SlowMotionScript.h"
#include "game/match/CountdownReadyEffect.h"
#include "game/match/GUIManager.h"
#include "game/state/BadLogic.h"
#include "game/state/CoinManager.h"

#include <gtest/gtest.h>

#include <memory>

using engine::GameObject;
using engine::Text;

namespace {

// The tests drive an in-match HUD by hand and read back label texts, active flags and the shared
// BadLogic flags. SetUp clears the static state and starts a fresh engine; build() then creates
// the match controller, the two effects and the HUD. The object pointers are null until build()
// has run, so each test calls it first. After that a test advances the engine by a frame or by
// real seconds and checks what the HUD shows.
struct Hud : ::testing::Test {
    std::unique_ptr<engine::Engine> eng;
    GUIManager* match = nullptr;
    GUIScreenSpace* hud = nullptr;
    GameObject *play = nullptr, *pause = nullptr;
    Text *time = nullptr, *coin = nullptr, *digits = nullptr, *banner = nullptr;
    CountdownReadyEffect *countdown = nullptr, *result = nullptr;

    void SetUp() override {
        BadLogic::resetForTests();
        // The singletons are static and outlive each test's engine, so they are cleared before a
        // new engine is made.
        GUIManager::Instance = nullptr;
        GUIScreenSpace::Instance = nullptr;
        SlowMotionScript::Instance = nullptr;
        eng = std::make_unique<engine::Engine>();
        // Set before build(), because the HUD writes its coin label as it wakes; the creation test
        // expects exactly this number.
        CoinManager::coin = 120;
    }
    void TearDown() override {
        eng.reset();
        BadLogic::resetForTests();
        CoinManager::coin = 0;
        // The time scale is global and the countdown test sets it to 0, which would leave the next
        // test frozen.
        engine::Time::timeScale = 1;
    }

    Text& label(const char* name) { return eng->activeScene().createObject(name).addComponent<Text>(); }
    // Returns the effect and hands its label back through txt. The label is an object of its own,
    // so a test can see it hidden or shown apart from the effect.
    CountdownReadyEffect& effect(const char* name, Text*& txt) {
        txt = &label((std::string(name) + "Text").c_str());
        auto& e = eng->activeScene().createObject(name).addComponent<CountdownReadyEffect>();
        e.txtNumber = txt;
        return e;
    }
    void build() {
        auto& ui = eng->activeScene().createObject("Match");
        match = &ui.addComponent<GUIManager>();
        GUIManager::Instance = match;
        // With a mission panel the match waits for its start button instead of counting down
        // by itself.
        match->MissionPanel = &eng->activeScene().createObject("MissionPanel");
        play = &eng->activeScene().createObject("GUIPlay");
        pause = &eng->activeScene().createObject("btnPause");
        time = &label("txtTime");
        coin = &label("txtCoin");
        countdown = &effect("countdown", digits);
        result = &effect("panelWin_Lose", banner);
        // Field values are in place before the HUD wakes, as they are when it comes from a scene.
        auto& go = eng->activeScene().createObject("HUD");
        go.setActive(false);
        hud = &go.addComponent<GUIScreenSpace>();
        hud->GUIPlay = play;
        hud->btnPause = pause;
        hud->txtTime = time;
        hud->txtCoin = coin;
        hud->countdownready = countdown;
        hud->panelWin_Lose = result;
        // Activation wakes the HUD with its fields filled, which is why the creation test can
        // check the result without running a frame.
        go.setActive(true);
    }
};

TEST_F(Hud, CreationHidesTheControlsAndShowsTheCoins) {
    build();
    EXPECT_EQ(GUIScreenSpace::Instance.get(), hud);
    EXPECT_FALSE(play->activeSelf());
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_EQ(coin->text, "120");
    EXPECT_FALSE(hud->twoPlayer);
}

TEST_F(Hud, TheTimerCountsFightingSecondsAndStopsWithTheResult) {
    build();
    eng->frame();
    EXPECT_TRUE(BadLogic::pause) << "frozen until the countdown ends";
    eng->stepRealSeconds(1);
    // A whole second spent before the fight adds exactly nothing to the timer.
    EXPECT_EQ(hud->timer, 0.f);
    match->offReady();
    eng->stepRealSeconds(12.9);
    // The fraction is dropped, not rounded: 12.9 seconds show as 12. The leading space is part of
    // the text.
    EXPECT_EQ(time->text, " 12");
    EXPECT_TRUE(hud->checkCompleteInSeconds(15));
    // The total is now 15.1 seconds, just past the 15 second limit that 12.9 still met.
    eng->stepRealSeconds(2.2);
    EXPECT_FALSE(hud->checkCompleteInSeconds(15)) << hud->timer;
    BadLogic::win = true;
    const float at = hud->timer;
    eng->stepRealSeconds(3);
    // An exact comparison works because no time is added once the win flag is set.
    EXPECT_EQ(hud->timer, at);
}

TEST_F(Hud, CountdownRunsOnRealSecondsThenStartsTheFight) {
    build();
    eng->frame(); // the effects hide their labels before their first frame
    EXPECT_FALSE(digits->gameObject().activeSelf());
    engine::Time::timeScale = 0; // the countdown runs while the match is frozen
    hud->startCountReady();
    EXPECT_TRUE(play->activeSelf());
    EXPECT_EQ(digits->text, "3");
    EXPECT_TRUE(digits->gameObject().activeSelf());
    // The extra 0.05 puts each check just past a change of label: 2 at 1.05 seconds, GO! at 3.05,
    // and the fight running at 4.05.
    eng->stepRealSeconds(1.05);
    EXPECT_EQ(digits->text, "2");
    eng->stepRealSeconds(2);
    EXPECT_EQ(digits->text, "GO!");
    EXPECT_TRUE(BadLogic::pause);
    EXPECT_FALSE(pause->activeSelf());
    eng->stepRealSeconds(1);
    EXPECT_FALSE(BadLogic::pause) << "the fight runs";
    // The countdown's end restores the time scale that was set to 0 above.
    EXPECT_EQ(engine::Time::timeScale, 1.f);
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_FALSE(countdown->gameObject().activeSelf());
}

TEST_F(Hud, ResultBanners) {
    build();
    eng->frame();
    struct Case {
        void (*call)(GUIScreenSpace&);
        const char* text;
    } cases[] = {
        {[](GUIScreenSpace& h) { h.setTextOnWin(); }, "WIN!"},
        {[](GUIScreenSpace& h) { h.setTextOnLose(); }, "LOSE!"},
        {[](GUIScreenSpace& h) { h.setTextSoloMode("2"); }, "Player 2 win !"},
        {[](GUIScreenSpace& h) { h.setTextOnWin_Lose("LEVEL COMPLETE"); }, "LEVEL COMPLETE"},
    };
    // All cases share one HUD without a reset, so each call has to replace the text left by the
    // one before. The checks follow directly, with no frame in between.
    for (const Case& c : cases) {
        c.call(*hud);
        EXPECT_EQ(banner->text, c.text);
        EXPECT_EQ(hud->resultText, c.text);
        EXPECT_TRUE(banner->gameObject().activeSelf());
    }
}

} // namespace
