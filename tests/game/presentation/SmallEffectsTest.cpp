// The small presentation helpers: background fitting, the camera swoop, the old-TV overlay, the
// animation-end and keep-alive helpers, the finger-following joystick and the screenshot names.
#include "game/presentation/AutoDisableObject.h"
#include "game/presentation/BackgroundAutoScale.h"
#include "game/presentation/DontDestroyOnLoadScript.h"
#include "game/presentation/EffectFadeCamera.h"
#include "game/presentation/OldTVScript.h"
#include "game/presentation/Pim.h"
#include "game/presentation/SettingCanvasByZel.h"

#include "../../engine/ui/UiFixture.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Tween.h"

namespace engine::test {
namespace {

using Effects = UiFixture;

TEST_F(Effects, TheBackgroundFillsTheViewInTheDirectionsItStretches) {
    GameObject& cam = engine.activeScene().createObject("Main Camera");
    // Half the view height is 5, so the view is 10 high and 10 x 1080 / 1920 = 5.625 wide. The 10
    // x 10 sprite then needs scale 0.5625 (9/16) across and 1 upwards.
    cam.addComponent<Camera>().orthographicSize = 5;
    Screen::width = 1080;
    Screen::height = 1920;
    const struct {
        bool noneX, noneY;
        Vec3 scale;
    } cases[] = {{false, false, {9.f / 16, 1, 1}}, {true, false, {1, 1, 1}}, {false, true, {9.f / 16, 1, 1}}};
    for (const auto& c : cases) {
        GameObject& bg = engine.activeScene().createObject("Background");
        auto& sr = bg.addComponent<SpriteRenderer>();
        sr.size = {10, 10};
        // Starting from scale 3 shows that the fit replaces the old scale and does not multiply
        // it; an axis that is not stretched goes to 1 and does not keep its 3.
        bg.transform().setLocalScale({3, 3, 3});
        auto& fit = bg.addComponent<BackgroundAutoScale>();
        fit.noneX = c.noneX;
        fit.noneY = c.noneY;
        fit.autoScale();
        EXPECT_NEAR(bg.transform().localScale().x, c.scale.x, 1e-5);
        EXPECT_NEAR(bg.transform().localScale().y, c.scale.y, 1e-5);
    }
    GameObject& bare = engine.activeScene().createObject("NoSprite");
    // The 2 tells an untouched object from one that was reset to 1.
    bare.transform().setLocalScale({2, 2, 2});
    bare.addComponent<BackgroundAutoScale>().autoScale();
    EXPECT_EQ(bare.transform().localScale().x, 2) << "objects without a sprite are left alone";
}

TEST_F(Effects, TheCameraSwoopsTowardsItsTargetAndJumpsBackToFrom) {
    GameObject& cam = engine.activeScene().createObject("Main Camera");
    // The swoop is given no reference to the camera and has to find it, so the camera exists and
    // is tagged before the swoop is made.
    cam.setTag("MainCamera");
    cam.addComponent<Camera>();
    cam.transform().setPosition({0, 0, -10});
    auto& swoop = engine.activeScene().createObject("Swoop").addComponent<EffectFadeCamera>();
    swoop.From = {0, 0, -10};
    swoop.To = {{3, 0, -10}, {0, -4, -10}};
    swoop.duration = 0.5f;
    // One frame passes first so that the swoop has started and registered itself as Instance.
    engine.frame();
    EXPECT_EQ(EffectFadeCamera::Instance.get(), &swoop);
    // The 3 units to the first target go by in steps of 0.5 a frame: 0.5 after one frame, 2.5
    // after five. On the sixth, where 3 would be reached, the camera is already back at From. The
    // swoop therefore takes 6 frames, not the 30 that half a second lasts.
    swoop.PlayEffect(0);
    engine.frame();
    EXPECT_NEAR(cam.transform().position().x, 0.5f, 1e-5) << "one step a frame";
    engine.stepFrames(4);
    EXPECT_NEAR(cam.transform().position().x, 2.5f, 1e-5);
    engine.stepFrames(1);
    EXPECT_FALSE(swoop.playing());
    EXPECT_EQ(cam.transform().position(), (Vec3{0, 0, -10})) << "back at From";
    swoop.PlayEffect(7); // no such target: logged and ignored
    EXPECT_FALSE(swoop.playing());
}

TEST_F(Effects, OldTvPlaysItsTweenFromTheStartAndTheAnimationEndHidesIt) {
    GameObject& canvas = makeCanvas();
    GameObject& overlay = makeImage("OldTV", canvas, {0, 0}, {1920, 1080});
    auto& tween = overlay.addComponent<Tween>();
    // Automatic play is turned off here and the tween is disabled below, so if it runs later,
    // PlayOldTV must have both enabled and started it.
    tween.playAutomatically = false;
    auto& tv = overlay.addComponent<OldTVScript>();
    tv.twAl = &tween;
    tween.setEnabled(false);
    tv.PlayOldTV();
    EXPECT_TRUE(tween.enabled());
    EXPECT_TRUE(tween.isPlaying());
    EXPECT_TRUE(tween.isForward());
    tv.OffOldTV();
    EXPECT_FALSE(overlay.activeSelf());
    // The overlay is inactive at this point and the tween sits on it, so the object has to be
    // switched on again for the tween to be updated at all.
    tv.PlayOldTV();
    EXPECT_TRUE(overlay.activeSelf()) << "playing again shows it again";
}

TEST_F(Effects, AnimationEndHidesTheParentAndAKeptObjectOutlivesItsScene) {
    GameObject& popup = engine.activeScene().createObject("Popup");
    GameObject& anim = engine.activeScene().createObject("Anim", &popup.transform());
    // The helper sits on the child, where an animation would call it, but it is the parent that
    // gets switched off.
    anim.addComponent<AutoDisableObject>().disableGameObjectParent();
    EXPECT_FALSE(popup.activeSelf());

    engine.scenes().registerScene("A", [](Scene& s) {
        s.createObject("Music").addComponent<DontDestroyOnLoadScript>();
        return true;
    });
    engine.scenes().registerScene("B", [](Scene&) { return true; });
    ASSERT_TRUE(engine.loadSceneNow("A"));
    // Loading B replaces A, which would normally take Music with it. B creates nothing, so a Music
    // object found afterwards can only be the one made in A.
    ASSERT_TRUE(engine.loadSceneNow("B"));
    EXPECT_NE(engine.find("Music"), nullptr);
}

TEST_F(Effects, TheJoystickFollowsTheFinger) {
    GameObject& canvas = makeCanvas();
    GameObject& base = makeRect("JoystickMain", canvas, {0, 0}, {200, 200});
    auto& zel = canvas.addComponent<SettingCanvasByZel>();
    zel.JoystickMain = base.getComponent<RectTransform>();
    // The finger goes down well away from the joystick's place at the canvas centre; the base has
    // to jump to it within one frame.
    in.pointerDown(0, {300, 800});
    engine.frame();
    EXPECT_NEAR(base.getComponent<RectTransform>()->screenPosition().x, 300, 0.01f);
    EXPECT_NEAR(base.getComponent<RectTransform>()->screenPosition().y, 800, 0.01f);
    in.pointerUp(0, {300, 800});
    // Both input frames are closed without an engine frame, so the press and its release are over
    // before the pointer moves on to 900, 100.
    in.endFrame();
    in.endFrame();
    in.pointerMove(0, {900, 100});
    engine.frame();
    EXPECT_NEAR(base.getComponent<RectTransform>()->screenPosition().x, 300, 0.01f) << "stays once released";
}

// Four digits are a minimum: 7 is padded to 0007, while 12345 keeps all five. Sorted as text, the
// names follow the frame order only up to 9999.
TEST(Pim, ScreenshotFilesAreNamedByFolderAndFourDigitFrame) {
    EXPECT_EQ(Pim::fileName("ScreenshotFolder", 7), "ScreenshotFolder/0007 shot.png");
    EXPECT_EQ(Pim::fileName("shots", 1234), "shots/1234 shot.png");
    EXPECT_EQ(Pim::fileName("shots", 12345), "shots/12345 shot.png");
}

} // namespace
} // namespace engine::test
