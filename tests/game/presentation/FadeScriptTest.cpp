// The fade and the shared real-time wait, on the virtual clock (1/60 s a frame) with the game's
// time frozen, as it is on every screen where they are used.
#include "game/presentation/FadeScript.h"
#include "game/presentation/CoroutineUtil.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

namespace {

// Sets up one fade with its image and click blocker. The time scale is 0 throughout, so a fade
// that counted game time would not get anywhere and the timed checks would fail.
class Fade : public ::testing::Test {
protected:
    engine::Engine engine;
    FadeScript* fade = nullptr;
    engine::GameObject* blocker = nullptr;
    engine::Image* image = nullptr;

    void SetUp() override {
        engine::Time::timeScale = 0.f;
        engine::Scene& s = engine.activeScene();
        blocker = &s.createObject("BlockClick");
        // Starts inactive, so finding it active in a test shows that the fade component raised it
        // on waking.
        blocker->setActive(false);
        engine::GameObject& go = s.createObject("Fade");
        image = &go.addComponent<engine::Image>();
        // Fields are set before the component wakes, as the scene loader does.
        go.setActive(false);
        fade = &go.addComponent<FadeScript>();
        fade->blockClick = blocker;
        fade->img = image;
        fade->colorNormal = {10, 20, 30, 255};
        go.setActive(true);
    }
    // The scale is static and would leave later tests frozen.
    void TearDown() override { engine::Time::timeScale = 1.f; }
};

TEST_F(Fade, AFadeInUncoversTheScreenAndTakesTheBlockerDownAfterItsRealTime) {
    EXPECT_TRUE(blocker->activeSelf()) << "the blocker is up from the start";
    fade->loadIn(1.0f);
    EXPECT_EQ(fade->alpha(), 255) << "fully covered at once";
    EXPECT_EQ(engine::Color32(10, 20, 30, 255).toColor(), image->color);
    engine.stepRealSeconds(0.5);
    EXPECT_NEAR(fade->alpha(), 127, 5);
    EXPECT_TRUE(blocker->activeSelf()) << "up while fading";
    // The two waits add up to 1.02 s, just past the one-second fade.
    engine.stepRealSeconds(0.52);
    EXPECT_FALSE(blocker->activeSelf()) << "down after the fade, although the time scale is 0";
    EXPECT_FALSE(fade->fadingIn());
    // The fade stops without a final write of 0. One frame is worth 255 / 60 = 4.25, so what is
    // left over stays below 5.
    EXPECT_LE(fade->alpha(), 5) << "the alpha keeps its last value";
}

TEST_F(Fade, AFadeOutCoversTheScreenAndLeavesTheBlockerUp) {
    // The blocker is already up after waking, so it is taken down first; only then does the check
    // show that loadOut raises it.
    fade->offblock();
    fade->loadOut(0.5f);
    EXPECT_EQ(fade->alpha(), 0);
    EXPECT_TRUE(blocker->activeSelf());
    engine.stepRealSeconds(0.25);
    // Half a second is 30 frames of 8.5 alpha each, so the tolerance is wider than for the
    // one-second fade. The last value may likewise stop one step short, at about 246, hence the
    // limit of 245.
    EXPECT_NEAR(fade->alpha(), 127, 10);
    engine.stepRealSeconds(0.3);
    EXPECT_FALSE(fade->fadingOut());
    EXPECT_GE(fade->alpha(), 245);
    EXPECT_TRUE(blocker->activeSelf()) << "a fade-out precedes a scene load: the blocker stays";
}

TEST_F(Fade, StartingOneFadeCancelsTheOtherAndAZeroFadeEndsOnTheNextFrame) {
    fade->loadOut(1.0f);
    engine.stepFrames(10);
    // loadIn covers the screen at once and the next frame ends the fade before any step is taken,
    // so the alpha is still 255 although the blocker is down.
    fade->loadIn(0.f);
    EXPECT_FALSE(fade->fadingOut());
    engine.stepFrames(1);
    EXPECT_FALSE(fade->fadingIn());
    EXPECT_FALSE(blocker->activeSelf());
    EXPECT_EQ(fade->alpha(), 255) << "the in-between step is skipped";
}

// Runs the shared wait inside a routine and notes the clock when it resumes. A negative doneAt
// means it has not finished.
class Waiter : public engine::Component {
    ENGINE_COMPONENT(Waiter)
public:
    double doneAt = -1;
    engine::Routine run(float seconds) {
        co_await CoroutineUtil::WaitForRealSeconds(seconds);
        doneAt = engine::Time::realtimeSinceStartup;
    }
};

TEST(WaitForRealSeconds, EndsAfterItsRealTimeWhileTheGameIsFrozen) {
    engine::Engine engine;
    engine::Time::timeScale = 0.f;
    // Moves the clock past zero, so a wait measured from zero instead of from its own start would
    // finish too early.
    engine.stepFrames(3);
    auto& w = engine.activeScene().createObject("W").addComponent<Waiter>();
    const double start = engine::Time::realtimeSinceStartup;
    w.startRoutine(w.run(0.5f));
    engine.stepRealSeconds(0.45);
    EXPECT_LT(w.doneAt, 0) << "not yet";
    engine.stepRealSeconds(0.1);
    EXPECT_GE(w.doneAt - start, 0.5 - 1e-6);
    // The wait is only looked at once a frame, so it may end late, but by less than two frames.
    EXPECT_LT(w.doneAt - start, 0.5 + 2.0 / 60);
    auto& z = engine.activeScene().createObject("Z").addComponent<Waiter>();
    z.startRoutine(z.run(0.f));
    engine.stepFrames(1);
    EXPECT_GE(z.doneAt, 0) << "a zero wait ends at once";
    engine::Time::timeScale = 1.f;
}

} // namespace
