/*
 * Tests tweens and keyframe clips by stepping the engine in fixed frames of 1/60 s and reading the
 * animated values off the objects. Both kinds of component write straight into the image, canvas
 * group or transform beside them, and signal their end through a listener. Frame counts stand for
 * time, so checks on an ending step slightly past it to keep rounding in the summed steps from
 * mattering.
 */
#include "UiFixture.h"

#include "engine/ui/Animation.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Tween.h"

namespace engine::test {
namespace {

class Motion : public UiFixture {
protected:
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.frame();
    }
};

TEST_F(Motion, AnAlphaTweenRunsOnRealTimeEndsOnceAndReplaysAfterReset) {
    GameObject& canvas = makeCanvas();
    GameObject& overlay = makeImage("OldTV", canvas, {0, 0}, {100, 100});
    Image& img = *overlay.getComponent<Image>();
    auto& tw = overlay.addComponent<Tween>();
    tw.from = 0;
    tw.to = 1;
    tw.duration = 1;
    int finished = 0;
    tw.onFinished.addListener([&] { ++finished; });
    Time::timeScale = 0; // paused game

    frames(30);
    EXPECT_NEAR(img.color.a, 0.5f, 0.02f);
    // Brings the total to 61 frames, one more than the one second duration needs.
    frames(31);
    EXPECT_EQ(img.color.a, 1.f);
    EXPECT_FALSE(tw.enabled()) << "a finished tween switches itself off";
    EXPECT_EQ(finished, 1);
    frames(30);
    EXPECT_EQ(finished, 1);

    tw.reset();
    EXPECT_EQ(img.color.a, 0.f) << "reset applies the start at once";
    // The finished tween had disabled itself, so it has to be started again; reset alone rewinds
    // the value.
    tw.playForward();
    EXPECT_TRUE(tw.enabled());
    frames(15);
    EXPECT_NEAR(img.color.a, 0.25f, 0.02f);
    // 15 + 50 = 65 frames, past the end of the second run, so the callback fires once more.
    frames(50);
    EXPECT_EQ(finished, 2);

    // On game time it stands still while the game is paused.
    tw.ignoreTimeScale = false;
    tw.reset();
    tw.playForward();
    frames(30);
    EXPECT_EQ(img.color.a, 0.f);
}

TEST_F(Motion, TweensPreferTheCanvasGroupAndCanScale) {
    GameObject& canvas = makeCanvas();
    GameObject& panel = makeImage("Panel", canvas, {0, 0}, {100, 100});
    auto& group = panel.addComponent<CanvasGroup>();
    auto& fade = panel.addComponent<Tween>();
    fade.from = 1;
    fade.to = 0;
    fade.duration = 0.5f;
    auto& grow = panel.addComponent<Tween>();
    grow.property = TweenProperty::Scale;
    grow.from = 1;
    grow.to = 2;
    grow.duration = 1;
    grow.style = TweenStyle::PingPong;
    frames(30);
    EXPECT_NEAR(group.alpha, 0, 1e-4f);
    EXPECT_EQ(panel.getComponent<Image>()->color.a, 1.f) << "the image's own alpha is untouched";
    // The final colour multiplies in the group's alpha, so the image vanishes although its own
    // alpha is still 1.
    EXPECT_NEAR(panel.getComponent<Image>()->finalColor().a, 0, 1e-4f);
    frames(60); // 1.5 s: on the way back
    // One second up from 1 to 2, then half a second back: 1.5.
    EXPECT_NEAR(panel.transform().localScale().x, 1.5f, 0.03f);
    EXPECT_TRUE(grow.enabled()) << "ping-pong never ends";

    // A zero duration jumps to the end on the next frame.
    fade.duration = 0;
    fade.from = 0.3f;
    fade.to = 0.8f;
    // Reset applies the start value, so the new range must be in place before it.
    fade.reset();
    fade.playForward();
    frames(1);
    EXPECT_NEAR(group.alpha, 0.8f, 1e-5f);
}

TEST_F(Motion, AnimationClipInterpolatesKeysEndsWithItsCallbackAndRestartsFromTheTop) {
    GameObject& canvas = makeCanvas();
    GameObject& banner = makeImage("Banner", canvas, {0, 0}, {300, 100});
    // Hidden while the clip is filled in, so that activation below finds the keys ready and can
    // apply the first of them at once.
    banner.setActive(false);
    auto& anim = banner.addComponent<Animation>();
    anim.scaleKeys = {{0, 3, 3}, {0.5f, 1, 1}, {1, 1.5f, 1.5f}};
    anim.alphaKeys = {{0, 0}, {0.25f, 1}};
    anim.positionKeys = {{0, 0, -100}, {1, 0, 0}};
    int ends = 0;
    anim.onEnd.addListener([&] { ++ends; });
    // The length is the latest key time over the tracks: scale and position run to 1 although
    // alpha stops at 0.25.
    EXPECT_FLOAT_EQ(anim.length(), 1.f);

    banner.setActive(true); // plays automatically when enabled, from the first frame
    EXPECT_EQ(banner.transform().localScale().x, 3.f);
    frames(15); // 0.25 s
    // Halfway between the keys at 0 and 0.5 s, so 3 becomes 2; the position has covered a quarter
    // of its way, from -100 to -75.
    EXPECT_NEAR(banner.transform().localScale().x, 2.f, 0.01f);
    EXPECT_NEAR(banner.getComponent<Image>()->color.a, 1.f, 0.01f);
    EXPECT_NEAR(banner.getComponent<RectTransform>()->anchoredPosition.y, -75, 0.5f);

    anim.restart(); // the countdown's next digit: back to the top at once
    EXPECT_EQ(banner.transform().localScale().x, 3.f);
    EXPECT_EQ(banner.getComponent<Image>()->color.a, 0.f);
    // 59 frames are about 0.983 s, just short of the end; the two after them cross it.
    frames(59);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(anim.isPlaying());
    frames(2);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_NEAR(banner.transform().localScale().x, 1.5f, 1e-5f) << "it holds the last frame";
    frames(60);
    EXPECT_EQ(ends, 1);

    // Rebinding shows the first frame again but leaves the clip stopped until it is played.
    anim.rebind();
    EXPECT_EQ(banner.transform().localScale().x, 3.f);
    EXPECT_FALSE(anim.isPlaying());
    anim.loop = true;
    anim.play();
    frames(150);
    EXPECT_EQ(ends, 1) << "a looping clip never ends";
    // 150 frames are 2.5 s, which is two full loops and 0.5 s into the third.
    EXPECT_NEAR(anim.time(), 0.5f, 0.02f);
}

TEST_F(Motion, AnEndCallbackMayHideTheAnimatedObject) {
    GameObject& canvas = makeCanvas();
    GameObject& popup = makeImage("Popup", canvas, {0, 0}, {300, 100});
    auto& anim = popup.addComponent<Animation>();
    anim.alphaKeys = {{0, 1}, {0.1f, 0}};
    // The callback deactivates the very object whose clip is calling it, so the clip has to cope
    // with being disabled in the middle of its own update.
    anim.onEnd.addListener([&] { popup.setActive(false); });
    frames(10);
    EXPECT_FALSE(popup.activeSelf());
    popup.setActive(true);
    EXPECT_TRUE(anim.isPlaying()) << "shown again, it plays from the start";
    // Read without running a frame: activation itself must put back the first key, or the popup
    // would show up at its faded-out alpha of 0.
    EXPECT_EQ(popup.getComponent<Image>()->color.a, 1.f);
}

} // namespace
} // namespace engine::test
