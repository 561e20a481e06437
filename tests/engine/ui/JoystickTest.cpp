#include "engine/ui/Joystick.h"

#include "engine/assets/Prefab.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// ---------------------------------------------------------------- the axis shape

TEST(JoystickAxes, OffsetsBecomeClampedAxesWithYUp) {
    struct Case {
        Vec2 offset;
        float radius, deadZone;
        Vec2 expected;
    };
    const Case cases[] = {
        {{0, 0}, 100, 0, {0, 0}},
        {{50, 0}, 100, 0, {0.5f, 0}},
        {{0, -100}, 100, 0, {0, 1}},         // screen up is axis up
        {{0, 250}, 100, 0, {0, -1}},         // beyond the radius: clamped
        {{300, 400}, 100, 0, {0.6f, -0.8f}}, // clamped along the direction, not per axis
        {{10, 0}, 100, 0.2f, {0, 0}},        // inside the dead zone
        {{60, 0}, 100, 0.2f, {0.5f, 0}},     // rises from 0 at the dead zone's edge
        {{100, 0}, 100, 0.2f, {1, 0}},
        {{50, 0}, 0, 0, {0, 0}}, // no radius: nothing
        {{50, 0}, -5, 0, {0, 0}},
        {{NAN, 0}, 100, 0, {0, 0}},
        {{50, 0}, 100, NAN, {0.5f, 0}}, // a bad dead zone counts as none
        {{100, 0}, 100, 7.f, {1, 0}},   // an impossible dead zone still lets full travel through
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset (" << c.offset.x << ", " << c.offset.y << ") radius "
                                        << c.radius << " dead zone " << c.deadZone);
        const Vec2 v = Joystick::axesForOffset(c.offset, c.radius, c.deadZone);
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
    }
}

// ---------------------------------------------------------------- on a canvas

// Ends each frame's input the way the app does.
class InputEnd final : public EngineSystem {
public:
    void endFrame() override { Input::instance().endFrame(); }
};

// A 1920x1080 screen with one canvas unit per pixel; a joystick whose zone is the left half of
// the screen, its base (radius 100) centred at screen (400, 700), and a pause button above the
// zone's top-left corner.
class JoystickOnCanvas : public ::testing::Test {
protected:
    Engine engine;
    UiSystem ui;
    InputEnd inputEnd;
    Input& in = Input::instance();
    Joystick* stick = nullptr;
    RectTransform* baseRt = nullptr;
    RectTransform* knobRt = nullptr;
    int clicks = 0;

    void SetUp() override {
        in.reset();
        in.endFrame();
        Canvas::setScreenSize({1920, 1080});
        engine.addSystem(&ui);
        engine.addSystem(&inputEnd);

        GameObject& canvas = engine.activeScene().createObject("Canvas");
        canvas.addComponent<RectTransform>();
        canvas.addComponent<Canvas>();

        GameObject& zone = engine.activeScene().createObject("Joystick", &canvas.transform());
        zone.setActive(false);
        auto& zrt = zone.addComponent<RectTransform>();
        zrt.anchorMin = {0, 0};
        zrt.anchorMax = {0.5f, 1};
        zrt.sizeDelta = {0, 0};
        zone.addComponent<Image>(); // a visible zone: must not swallow its own touches

        GameObject& base = engine.activeScene().createObject("Base", &zone.transform());
        baseRt = &base.addComponent<RectTransform>();
        baseRt->anchorMin = baseRt->anchorMax = {0, 0};
        baseRt->anchoredPosition = {400, 380}; // screen (400, 700)
        baseRt->sizeDelta = {200, 200};
        base.addComponent<Image>();
        GameObject& knob = engine.activeScene().createObject("Knob", &base.transform());
        knobRt = &knob.addComponent<RectTransform>();
        knobRt->sizeDelta = {80, 80};
        knob.addComponent<Image>();

        stick = &zone.addComponent<Joystick>();
        stick->radius = 100;
        stick->base = Ref<RectTransform>(baseRt);
        stick->knob = Ref<RectTransform>(knobRt);
        zone.setActive(true);

        GameObject& pause = engine.activeScene().createObject("Pause", &canvas.transform());
        auto& prt = pause.addComponent<RectTransform>();
        prt.anchorMin = prt.anchorMax = {0, 1};
        prt.anchoredPosition = {100, -100}; // screen (100, 100)
        prt.sizeDelta = {150, 150};
        pause.addComponent<Image>();
        pause.addComponent<Button>().onClick.addListener([this] { ++clicks; });
        engine.frame();
    }
    void TearDown() override {
        engine.removeSystem(&ui);
        engine.removeSystem(&inputEnd);
        in.reset();
        in.endFrame();
        Screen::width = 1280;
        Screen::height = 720;
    }
    Vec2 axes() const { return {in.getAxis("Horizontal"), in.getAxis("Vertical")}; }
};

TEST_F(JoystickOnCanvas, ATouchInTheZoneSteersTheAxesUntilReleased) {
    in.pointerDown(1, {400, 700});
    engine.frame();
    EXPECT_EQ(stick->activePointer(), 1);
    EXPECT_EQ(axes(), (Vec2{0, 0}));

    in.pointerMove(1, {450, 700});
    engine.frame();
    EXPECT_NEAR(axes().x, 0.5f, 1e-4f);
    EXPECT_NEAR(axes().y, 0.f, 1e-4f);
    EXPECT_NEAR(knobRt->screenPosition().x, 450.f, 0.5f) << "the knob follows the finger";

    in.pointerMove(1, {400, 300}); // far above: clamped to full up
    engine.frame();
    EXPECT_NEAR(axes().y, 1.f, 1e-4f);
    EXPECT_NEAR(knobRt->screenPosition().y, 600.f, 0.5f) << "the knob stops at the radius";

    in.pointerUp(1, {400, 300});
    engine.frame();
    EXPECT_EQ(stick->activePointer(), -1);
    EXPECT_EQ(axes(), (Vec2{0, 0}));
    EXPECT_EQ(stick->value(), (Vec2{0, 0}));
    EXPECT_NEAR(knobRt->screenPosition().x, 400.f, 0.5f) << "the knob returns to the centre";
}

TEST_F(JoystickOnCanvas, ATouchOnAButtonNeverSteers) {
    in.pointerDown(1, {100, 100}); // on the pause button, inside the joystick's zone
    engine.frame();
    EXPECT_TRUE(in.pointer(1)->consumedByUi);
    EXPECT_EQ(stick->activePointer(), -1);
    in.pointerMove(1, {300, 100});
    engine.frame();
    EXPECT_EQ(axes(), (Vec2{0, 0}));
    EXPECT_FALSE(in.primaryPointerPressed()) << "the following joystick's query skips it too";
    in.pointerUp(1, {100, 100});
    engine.frame();

    // The joystick's own images do not count as buttons.
    in.pointerDown(2, {420, 700});
    engine.frame();
    EXPECT_FALSE(in.pointer(2)->consumedByUi);
    EXPECT_EQ(stick->activePointer(), 2);
    EXPECT_NEAR(axes().x, 0.2f, 1e-4f);
}

TEST_F(JoystickOnCanvas, TwoFingersAtOnceOnlyTheFirstInTheZoneSteers) {
    in.pointerDown(1, {1500, 500}); // right half: not the joystick's
    engine.frame();
    EXPECT_EQ(stick->activePointer(), -1);
    in.pointerDown(2, {400, 800});
    engine.frame();
    EXPECT_EQ(stick->activePointer(), 2);
    EXPECT_NEAR(axes().y, -1.f, 1e-4f);
    in.pointerDown(3, {300, 700}); // a second finger in the zone is left alone
    in.pointerMove(1, {1000, 500});
    engine.frame();
    EXPECT_EQ(stick->activePointer(), 2);
    EXPECT_NEAR(axes().y, -1.f, 1e-4f);
    EXPECT_NEAR(axes().x, 0.f, 1e-4f);
    in.pointerUp(2, {400, 800});
    engine.frame();
    EXPECT_EQ(axes(), (Vec2{0, 0}));
    EXPECT_EQ(stick->activePointer(), -1) << "a finger already down does not take over";
}

TEST_F(JoystickOnCanvas, FollowingModeCentresOnThePressAndDeadZoneApplies) {
    stick->following = true;
    stick->deadZone = 0.5f;
    const Vec2 restBase = baseRt->screenPosition();
    in.pointerDown(1, {700, 300});
    engine.frame();
    EXPECT_NEAR(baseRt->screenPosition().x, 700.f, 0.5f);
    EXPECT_NEAR(baseRt->screenPosition().y, 300.f, 0.5f);
    in.pointerMove(1, {740, 300}); // 0.4 of the radius: inside the dead zone
    engine.frame();
    EXPECT_EQ(axes(), (Vec2{0, 0}));
    in.pointerMove(1, {775, 300}); // 0.75: half way out of the dead zone
    engine.frame();
    EXPECT_NEAR(axes().x, 0.5f, 1e-4f);
    // Moving the base (a game helper placing it under the finger) does not change the reading.
    baseRt->setScreenPosition({775, 300});
    engine.frame();
    EXPECT_NEAR(axes().x, 0.5f, 1e-4f);
    in.pointerUp(1, {775, 300});
    engine.frame();
    EXPECT_NEAR(baseRt->screenPosition().x, restBase.x, 0.5f) << "the base goes back on release";
    EXPECT_NEAR(baseRt->screenPosition().y, restBase.y, 0.5f);
}

TEST_F(JoystickOnCanvas, AnIdleOrDisabledStickLeavesOtherWritersAlone) {
    in.setAxisOverride("Horizontal", -0.7f); // the autoplay bot
    engine.frame();
    EXPECT_NEAR(axes().x, -0.7f, 1e-4f);

    in.pointerDown(1, {500, 700});
    engine.frame();
    EXPECT_NEAR(axes().x, 1.f, 1e-4f);
    stick->setEnabled(false); // disabled while held: its axes drop to 0
    EXPECT_EQ(axes(), (Vec2{0, 0}));
    EXPECT_EQ(stick->activePointer(), -1);
}

TEST_F(JoystickOnCanvas, PlayerTwosStickFeedsTheSecondAxes) {
    stick->horizontalAxis = "Horizontal2";
    stick->verticalAxis = "Vertical2";
    in.pointerDown(4, {350, 700});
    engine.frame();
    EXPECT_NEAR(in.getAxis("Horizontal2"), -0.5f, 1e-4f);
    EXPECT_EQ(in.getAxis("Horizontal"), 0.f);
}

TEST_F(JoystickOnCanvas, TheShippedJoystickPrefabSteersAtAnyScreenSize) {
    stick->gameObject().setActive(false); // only the prefab's joystick this time
    Prefab prefab = Prefab::load("ui/joystick");
    ASSERT_TRUE(prefab);
    GameObject& canvas = *engine.find("Canvas");
    canvas.getComponent<Canvas>()->referenceResolution = {1920, 1080};
    GameObject& copy = engine.instantiate(*prefab, &canvas.transform());
    auto* shipped = copy.getComponent<Joystick>();
    ASSERT_NE(shipped, nullptr);
    ASSERT_TRUE(shipped->base);
    ASSERT_TRUE(shipped->knob);
    EXPECT_EQ(&shipped->base->gameObject(),
              copy.transform().find("Base") ? &copy.transform().find("Base")->gameObject() : nullptr)
        << "the copy's references point into the copy";

    // Half the reference size: one canvas unit is half a pixel, and so is the radius.
    Canvas::setScreenSize({960, 540});
    const Vec2 centre = shipped->base->screenPosition();
    const float radiusPx = shipped->radius * 0.5f;
    in.pointerDown(1, centre);
    engine.frame();
    ASSERT_EQ(shipped->activePointer(), 1);
    in.pointerMove(1, centre + Vec2{radiusPx, 0});
    engine.frame();
    EXPECT_NEAR(axes().x, 1.f, 1e-3f);
    in.pointerMove(1, centre + Vec2{0, -radiusPx * 0.5f});
    engine.frame();
    EXPECT_NEAR(axes().x, 0.f, 1e-3f);
    EXPECT_GT(axes().y, 0.4f);
    EXPECT_LT(axes().y, 0.5f) << "just under half: the prefab's small dead zone";
}

} // namespace
} // namespace engine
