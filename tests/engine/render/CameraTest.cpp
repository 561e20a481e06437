#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::width = 1280;
        Screen::height = 720;
    }
    void TearDown() override {
        Screen::width = 1280;
        Screen::height = 720;
    }
    Camera& makeCamera(Vec3 pos, float size, const char* tag = "Untagged") {
        GameObject& go = engine.activeScene().createObject("Camera");
        go.setTag(tag);
        go.transform().setPosition(pos);
        auto& c = go.addComponent<Camera>();
        c.orthographicSize = size;
        return c;
    }
    Engine engine;
};

struct Case {
    int w, h;
    Vec3 camPos;
    float size;
    Vec3 world;
    Vec3 viewport;
    Vec2 screen; // top-left origin, y down
};

TEST_F(CameraTest, ConversionsMatchTheTable) {
    const Case cases[] = {
        // centre of the view is the middle of the screen; z is the distance along the view
        {1280, 720, {0, 0, -10}, 5, {0, 0, 0}, {0.5f, 0.5f, 10}, {640, 360}},
        // the top-right corner: half-height 5, half-width 5 × 16/9
        {1280, 720, {0, 0, -10}, 5, {5 * 16.f / 9.f, 5, 0}, {1, 1, 10}, {1280, 0}},
        // a moved camera and a bottom-left point
        {1280, 720, {3, -2, -10}, 5, {3 - 5 * 16.f / 9.f, -7, 0}, {0, 0, 10}, {0, 720}},
        // a zoomed-in camera: size 2 shows 4 units of height
        {1280,
         720,
         {0, 0, -10},
         2,
         {1, 1, 0},
         {0.5f + 1 / (4 * 16.f / 9.f), 0.75f, 10},
         {640 + 1 * 180.f, 180}},
        // portrait phone screen
        {1080, 1920, {0, 0, -10}, 8, {4.5f, -4, 0}, {1, 0.25f, 10}, {1080, 1440}},
        // the camera's 0.7 window check of the match camera: a point inside
        {2400,
         1080,
         {10, 0, -10},
         14,
         {10 + 0.2f * 2 * 14 * 2400 / 1080.f, 0.1f * 28, 0},
         {0.7f, 0.6f, 10},
         {1680, 432}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " size " << c.size << " world " << c.world.x
                                        << "," << c.world.y);
        Screen::width = c.w;
        Screen::height = c.h;
        Camera& cam = makeCamera(c.camPos, c.size);
        const Vec3 vp = cam.worldToViewportPoint(c.world);
        EXPECT_NEAR(vp.x, c.viewport.x, 1e-4);
        EXPECT_NEAR(vp.y, c.viewport.y, 1e-4);
        EXPECT_NEAR(vp.z, c.viewport.z, 1e-4);
        const Vec3 sp = cam.worldToScreenPoint(c.world);
        EXPECT_NEAR(sp.x, c.screen.x, 1e-2);
        EXPECT_NEAR(sp.y, c.screen.y, 1e-2);
        // and back
        const Vec3 w1 = cam.viewportToWorldPoint(vp);
        const Vec3 w2 = cam.screenToWorldPoint(sp);
        for (const Vec3& w : {w1, w2}) {
            EXPECT_NEAR(w.x, c.world.x, 1e-3);
            EXPECT_NEAR(w.y, c.world.y, 1e-3);
            EXPECT_NEAR(w.z, c.world.z, 1e-3);
        }
        destroy(cam.gameObject());
        engine.frame();
    }
}

TEST_F(CameraTest, SizeAtOrBelowZeroDoesNotBreakConversions) {
    Camera& cam = makeCamera({0, 0, -10}, 0);
    const Vec3 vp = cam.worldToViewportPoint({1, 1, 0});
    EXPECT_TRUE(std::isfinite(vp.x) && std::isfinite(vp.y));
    cam.orthographicSize = -3;
    EXPECT_GT(cam.halfHeight(), 0.f);
}

TEST_F(CameraTest, MainCameraPrefersTheTagAndFollowsEnableState) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = makeCamera({0, 0, -10}, 5);
    EXPECT_EQ(Camera::main(), &first);
    Camera& tagged = makeCamera({0, 0, -10}, 5, "MainCamera");
    EXPECT_EQ(Camera::main(), &tagged);
    tagged.gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), &first);
    tagged.gameObject().setActive(true);
    EXPECT_EQ(Camera::main(), &tagged);
    destroy(tagged.gameObject());
    engine.frame();
    EXPECT_EQ(Camera::main(), &first);
    first.setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ObjectsInATemplateSceneAreNoCameras) {
    Scene templ("templates", -1);
    GameObject& go = templ.createObject("Camera");
    go.addComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, MinAspectWidensTheViewOnNarrowScreensOnly) {
    Camera& c = makeCamera({0, 0, -10}, 13.5f);
    c.minAspect = 16.f / 9.f;
    struct Size {
        int w, h;
        float halfHeight, halfWidth;
    } sizes[] = {
        {1280, 720, 13.5f, 24.f},        // exactly the aspect: as set
        {2560, 720, 13.5f, 48.f},        // wider: the height stays, the width follows the screen
        {720, 720, 24.f, 24.f},          // square: taller, the same width
        {720, 1280, 42.666668f, 24.f},   // portrait: the whole width still in view
    };
    for (const Size& s : sizes) {
        Screen::width = s.w;
        Screen::height = s.h;
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        EXPECT_NEAR(c.halfHeight(), s.halfHeight, 1e-3f);
        EXPECT_NEAR(c.halfWidth(), s.halfWidth, 1e-3f);
        // The left and right edges of the screen are the view's edges in the world.
        EXPECT_NEAR(c.viewportToWorldPoint({0, 0.5f, 10}).x, -s.halfWidth, 1e-3f);
        EXPECT_NEAR(c.viewportToWorldPoint({1, 0.5f, 10}).x, s.halfWidth, 1e-3f);
    }
    Screen::width = 720;
    Screen::height = 1280;
    for (float off : {0.f, -1.f, std::numeric_limits<float>::quiet_NaN()}) {
        c.minAspect = off;
        EXPECT_NEAR(c.halfHeight(), 13.5f, 1e-4f) << "minAspect " << off << " is off";
    }
}

} // namespace
} // namespace engine
