// The demo scene from content, drawn on the software renderer at 1280x720 and checked by pixels.
#include "engine/assets/SceneDocuments.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace engine {
namespace {

struct Rgba {
    int r, g, b, a;
};

class UiDemoScene : public ::testing::Test {
protected:
    std::unique_ptr<SdlRenderBackend> target = SdlRenderBackend::createOffscreen(1280, 720);
    Engine engine;
    std::unique_ptr<RenderSystem> render;
    std::unique_ptr<UiSystem> ui;
    std::vector<uint8_t> px;
    int w = 0, h = 0;

    void SetUp() override {
        ASSERT_TRUE(target);
        render = std::make_unique<RenderSystem>(*target);
        ui = std::make_unique<UiSystem>(); // draws as an overlay of `render`
        engine.addSystem(ui.get());
        engine.addSystem(render.get());
        Input::instance().reset();
    }
    void TearDown() override {
        engine.removeSystem(ui.get());
        engine.removeSystem(render.get());
        ui.reset();
        render.reset();
        Screen::width = 1280;
        Screen::height = 720;
    }
    void drawFrame() {
        render->draw();
        ASSERT_TRUE(target->readPixels(px, w, h));
    }
    Rgba at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * w + x) * 4;
        return {px[i], px[i + 1], px[i + 2], px[i + 3]};
    }
    static bool near(Rgba c, int r, int g, int b, int tol = 8) {
        return std::abs(c.r - r) <= tol && std::abs(c.g - g) <= tol && std::abs(c.b - b) <= tol;
    }
};

TEST_F(UiDemoScene, LoadsCleanlyAndDrawsWorldShapesAndWidgetsWhereTheMathsPutsThem) {
    log::LogCapture capture;
    ASSERT_GT(registerContentScenes(engine.scenes()), 0);
    ASSERT_TRUE(engine.loadSceneNow("UiDemo"));
    engine.stepFrames(3);
    for (const std::string& l : capture.lines())
        ADD_FAILURE() << "log line while loading: " << l;
    drawFrame();
    ASSERT_EQ(w, 1280);
    if (const char* shot = std::getenv("UI_DEMO_SHOT")) saveScreenshotPng(*target, shot, nullptr);

    // Camera half-height 5 on 720 pixels: 72 pixels per unit, origin at the centre.
    // The red box at (-6.5, 1.6), 1.6 units wide.
    EXPECT_TRUE(near(at(640 - 468, 360 - 115), 0xe8, 0x4a, 0x4a));
    // The white circle (sorting order 5) covers the box's corner although it comes first in the scene.
    EXPECT_TRUE(near(at(640 - 418, 360 - 166), 255, 255, 255));
    // The background colour between shapes.
    EXPECT_TRUE(near(at(640 - 389, 360 - 25), 0x1b, 0x24, 0x30));

    // UI at 1280x720: 2/3 pixel per canvas unit. The red image box sits 150 right and 300 up
    // of the centre, 120 units square.
    EXPECT_TRUE(near(at(740, 160), 0xe8, 0x4a, 0x4a));
    EXPECT_TRUE(near(at(740 + 37, 160 - 37), 0xe8, 0x4a, 0x4a));
    EXPECT_FALSE(near(at(740 + 43, 160), 0xe8, 0x4a, 0x4a)) << "the box is 80 pixels wide";
    EXPECT_FALSE(near(at(740, 160 - 43), 0xe8, 0x4a, 0x4a));

    // The title's glyphs: bright pixels inside its rectangle, none just below it.
    auto* title = engine.find("Title");
    ASSERT_TRUE(title);
    const UiRect tr = title->getComponent<RectTransform>()->screenRect();
    int bright = 0;
    for (int y = static_cast<int>(tr.y); y < static_cast<int>(tr.y + tr.h); ++y)
        for (int x = static_cast<int>(tr.x); x < static_cast<int>(tr.x + tr.w); ++x)
            if (at(x, y).r > 240 && at(x, y).g > 240 && at(x, y).b > 240) ++bright;
    EXPECT_GT(bright, 300);
    EXPECT_TRUE(near(at(640, static_cast<int>(tr.y + tr.h) + 20), 0x1b, 0x24, 0x30))
        << "nothing drawn below the title";

    // Unchanged texts make no new glyph images from frame to frame.
    int builds = 0;
    for (Text* t : engine.findObjectsOfType<Text>())
        builds += t->rasterBuilds();
    engine.stepFrames(5);
    int after = 0;
    for (Text* t : engine.findObjectsOfType<Text>())
        after += t->rasterBuilds();
    EXPECT_EQ(after, builds);
}

TEST_F(UiDemoScene, ItsButtonRestartsTheCountdownAndFadesThePopupIn) {
    ASSERT_GT(registerContentScenes(engine.scenes()), 0);
    ASSERT_TRUE(engine.loadSceneNow("UiDemo"));
    engine.stepRealSeconds(1.5); // the countdown clip has ended
    GameObject* countdown = engine.find("Countdown");
    ASSERT_TRUE(countdown);
    EXPECT_NEAR(countdown->getComponent<Text>()->color.a, 0.f, 1e-3f);

    GameObject* button = engine.find("Button");
    ASSERT_TRUE(button);
    const Vec2 p = button->getComponent<RectTransform>()->screenPosition();
    Input& in = Input::instance();
    in.pointerDown(0, p);
    engine.frame();
    in.endFrame();
    in.pointerUp(0, p);
    engine.frame();
    in.endFrame();
    EXPECT_NEAR(countdown->transform().localScale().x, 2.2f, 0.1f) << "restarted from its first frame";
    engine.stepRealSeconds(0.5);
    GameObject* popup = engine.find("Popup");
    ASSERT_TRUE(popup);
    EXPECT_NEAR(popup->getComponent<Image>()->finalColor().a, 0.8f, 0.02f)
        << "faded in (its own alpha is 0.8)";
}

} // namespace
} // namespace engine
