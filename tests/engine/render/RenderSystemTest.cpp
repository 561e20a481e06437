/*
 * Draws scenes into an offscreen software target and checks the resulting pixels, along with the
 * draw statistics, overlay passes, screenshots and image loading errors. In the fixture a test
 * creates sprites, calls drawFrame(), and then reads colours with pixelAt() in world units or
 * pixel() in target pixels. The first read after a draw fetches the whole image and later reads
 * reuse it, so a scene change shows only after another drawFrame(). The tests outside the fixture
 * cover failures and the backend that draws nothing. The screen size and sprite library are shared
 * by the whole process, so tests that change them put them back.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/ContentDir.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

/// A 320 × 180 software target with a camera of half-height 5 at the origin: 18 pixels per unit.
class RenderFixture : public ::testing::Test {
protected:
    // The render system keeps using the target, so the target comes first. The black background
    // makes every uncovered pixel read as 0, 0, 0, 255.
    void SetUp() override {
        target = SdlRenderBackend::createOffscreen(320, 180);
        system = std::make_unique<RenderSystem>(*target);
        engine.addSystem(system.get());
        GameObject& camGo = engine.activeScene().createObject("Main Camera");
        camGo.setTag("MainCamera");
        camGo.transform().setPosition({0, 0, -10});
        cam = &camGo.addComponent<Camera>();
        cam->orthographicSize = 5;
        cam->backgroundColor = {0, 0, 0, 1};
    }
    void TearDown() override {
        // The engine was given a plain pointer, and members are destroyed in reverse order, so the
        // render system would go before the engine. Taking it out first keeps the engine from
        // holding a dead pointer.
        engine.removeSystem(system.get());
        // Rendering sets the static screen size to that of the target; later tests expect the
        // usual one.
        Screen::width = 1280;
        Screen::height = 720;
    }

    // The size is in world units before the transform's scale. Sprites with equal order and depth
    // are drawn in the order of these calls, so the order of calls in a test can matter.
    SpriteRenderer& sprite(const char* name, Vec3 pos, Vec2 size, Color color, int order = 0,
                           SpriteShape shape = SpriteShape::Box) {
        GameObject& go = engine.activeScene().createObject(name);
        go.transform().setPosition(pos);
        auto& r = go.addComponent<SpriteRenderer>();
        r.size = size;
        r.color = color;
        r.sortingOrder = order;
        r.shape = shape;
        return r;
    }

    // Goes through the camera's own conversion, so it follows the camera when a test moves or
    // zooms it. The fraction is cut off, giving the pixel that contains the point.
    Color32 pixelAt(Vec2 world) {
        const Vec2 s = cam->worldToScreen(world);
        return pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    // Coordinates start at the top left and must lie inside 320 × 180, as the index is not
    // checked. Pixel (5, 5) starts at byte (5 × 320 + 5) × 4 = 6420.
    Color32 pixel(int x, int y) {
        if (pixels.empty()) {
            int w = 0, h = 0;
            // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used
            // in a function that returns one.
            EXPECT_TRUE(target->readPixels(pixels, w, h));
            EXPECT_EQ(w, 320);
            EXPECT_EQ(h, 180);
        }
        const uint8_t* p = &pixels[static_cast<size_t>((y * 320 + x) * 4)];
        return {p[0], p[1], p[2], p[3]};
    }
    // Draws without running an engine frame, so no game time passes. Dropping the old pixels is
    // what makes the next pixel() call read the new image.
    void drawFrame() {
        pixels.clear();
        system->draw();
    }

    // The order of these members matters on destruction: the render system goes before the target
    // it draws to, and both go before the engine.
    Engine engine;
    std::unique_ptr<SdlRenderBackend> target;
    std::unique_ptr<RenderSystem> system;
    Camera* cam = nullptr;
    std::vector<uint8_t> pixels;
};

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

TEST_F(RenderFixture, BoxesLandWhereTheCameraPutsThem) {
    sprite("red", {-4, 2, 0}, {2, 2}, kRed);
    sprite("blue", {4, -2, 0}, {1, 1}, kBlue);
    drawFrame();
    EXPECT_EQ(pixelAt({-4, 2}), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt({-4.9f, 2.9f}), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt({-2.8f, 2}), (Color32{0, 0, 0, 255})); // just right of the red box
    EXPECT_EQ(pixelAt({4, -2}), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt({0, 0}), (Color32{0, 0, 0, 255}));
    // the red box spans 2 units = 36 pixels, centred at screen (160 - 72, 90 - 36)
    EXPECT_EQ(pixel(88 - 17, 54), (Color32{255, 0, 0, 255}));
    // The box's left edge is at 88 - 18 = 70, so pixel 71 is inside and 69 outside. This catches
    // an error of two pixels in position or size.
    EXPECT_EQ(pixel(88 - 19, 54), (Color32{0, 0, 0, 255}));
}

TEST_F(RenderFixture, CameraMovesAndZoomsTheWorld) {
    sprite("red", {10, 0, 0}, {1, 1}, kRed);
    drawFrame();
    EXPECT_EQ(pixelAt({10, 0}).r, 0); // off screen: 10 > 5 × 16/9
    cam->transform().setPosition({10, 0, -10});
    cam->orthographicSize = 1; // 90 pixels per unit
    drawFrame();
    EXPECT_EQ(pixel(160, 90), (Color32{255, 0, 0, 255}));
    // The unit box is now 90 pixels wide, 45 to each side of the centre: 40 is inside, 50 outside.
    EXPECT_EQ(pixel(160 + 40, 90 + 40), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(pixel(160 + 50, 90), (Color32{0, 0, 0, 255}));
}

// In the first two pairs the sprite that must end up on top is created first, so creation order
// alone would give the wrong colour. The three pairs stand apart and do not affect each other.
TEST_F(RenderFixture, SortingOrderThenDepthThenCreation) {
    // Higher sorting order wins whatever the creation order.
    sprite("top", {-4, 0, 0}, {2, 2}, kGreen, 2);
    sprite("bottom", {-4, 0, 0}, {2, 2}, kRed, 1);
    // Equal order: the nearer one (smaller z) is drawn last.
    sprite("near", {0, 0, -1}, {2, 2}, kBlue, 0);
    sprite("far", {0, 0, 1}, {2, 2}, kRed, 0);
    // Equal order and depth: the later one is drawn last.
    sprite("first", {4, 0, 0}, {2, 2}, kRed, 0);
    sprite("second", {4, 0, 0}, {2, 2}, kGreen, 0);
    drawFrame();
    EXPECT_EQ(pixelAt({-4, 0}), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt({0, 0}), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt({4, 0}), (Color32{0, 255, 0, 255}));
}

TEST_F(RenderFixture, NegativeSortingOrdersAndRecolouring) {
    SpriteRenderer& weapon = sprite("weapon", {0, 0, 0}, {2, 2}, kRed, -2);
    sprite("hand", {0, 0, 0}, {1, 1}, kBlue, -1);
    drawFrame();
    EXPECT_EQ(pixelAt({0, 0}), (Color32{0, 0, 255, 255}));
    // 0.8 lies within the weapon's half-width of 1 but beyond the hand's 0.5, so the weapon shows
    // beside the hand.
    EXPECT_EQ(pixelAt({0.8f, 0}), (Color32{255, 0, 0, 255}));
    weapon.sortingOrder = 0; // a flash raises the order: now above the hand
    weapon.color = kGreen;
    // The new order takes effect at the next draw, with no call to tell the render system about
    // it.
    drawFrame();
    EXPECT_EQ(pixelAt({0, 0}), (Color32{0, 255, 0, 255}));
}

TEST_F(RenderFixture, DisabledAndInactiveRenderersDrawNothing) {
    SpriteRenderer& a = sprite("a", {-3, 0, 0}, {1, 1}, kRed);
    SpriteRenderer& b = sprite("b", {3, 0, 0}, {1, 1}, kRed);
    a.setEnabled(false);
    b.gameObject().setActive(false);
    drawFrame();
    EXPECT_EQ(pixelAt({-3, 0}).r, 0);
    EXPECT_EQ(pixelAt({3, 0}).r, 0);
    // The count shows that the two renderers are skipped, not merely drawn where they cannot be
    // seen.
    EXPECT_EQ(system->lastFrame().sprites, 0);
    b.gameObject().setActive(true);
    drawFrame();
    EXPECT_EQ(pixelAt({3, 0}).r, 255);
}

TEST_F(RenderFixture, KeptObjectsAreDrawnAndOnlyTheCurrentEnginesObjects) {
    SpriteRenderer& kept = sprite("music", {-3, 0, 0}, {1, 1}, kRed);
    dontDestroyOnLoad(kept.gameObject());
    drawFrame();
    EXPECT_EQ(pixelAt({-3, 0}).r, 255);
    {
        // Creating an engine makes it the current one and destroying it hands that role back, so
        // the braces decide which objects are drawn. The render system is still the one added to
        // the first engine, yet it has to draw the second engine's objects.
        Engine tool; // a second engine, current while it lives
        GameObject& other = tool.activeScene().createObject("other");
        other.addComponent<SpriteRenderer>().color = kGreen;
        drawFrame();
        EXPECT_EQ(pixelAt({0, 0}).g, 255);
        EXPECT_EQ(pixelAt({-3, 0}).r, 0);
    }
    drawFrame();
    EXPECT_EQ(pixelAt({-3, 0}).r, 255);
}

TEST_F(RenderFixture, ScaleRotationAndParentsApply) {
    SpriteRenderer& r = sprite("bar", {0, 0, 0}, {4, 0.5f}, kRed);
    r.transform().setRotation(90); // now tall and thin
    drawFrame();
    // The 4 × 0.5 bar now reaches 2 units up but only 0.25 to the side, so 1.8 hits it vertically
    // and misses it horizontally.
    EXPECT_EQ(pixelAt({0, 1.8f}).r, 255);
    EXPECT_EQ(pixelAt({1.8f, 0}).r, 0);
    GameObject& parent = engine.activeScene().createObject("parent");
    parent.transform().setLocalScale({2, 2, 1});
    parent.transform().setPosition({-4, 0, 0});
    SpriteRenderer& child = sprite("child", {0, 0, 0}, {1, 1}, kBlue);
    // With false the child keeps its local position and scale, so it moves to the parent at (-4,
    // 0) and doubles in size. Its half-width becomes 1; unscaled it would be 0.5 and the sample
    // 0.9 away would miss.
    child.transform().setParent(&parent.transform(), false);
    drawFrame();
    EXPECT_EQ(pixelAt({-4.9f, 0.9f}).b, 255); // 1 unit × scale 2
}

TEST_F(RenderFixture, ShapesAreRound) {
    sprite("circle", {-4, 0, 0}, {2, 2}, kRed, 0, SpriteShape::Circle);
    sprite("capsule", {0, 0, 0}, {1, 3}, kRed, 0, SpriteShape::Capsule);
    SpriteRenderer& rb = sprite("rounded", {4, 0, 0}, {2, 2}, kRed, 0, SpriteShape::RoundedBox);
    rb.cornerRadius = 0.5f;
    // A negative scale also reverses the winding of the triangles, and the shape must still be
    // filled.
    rb.transform().setLocalScale({-1, 1, 1}); // mirrored, as a fighter facing left
    drawFrame();
    EXPECT_EQ(pixelAt({-4, 0}).r, 255);
    // The point is inside the 2 × 2 bounding box, but 0.9 in both directions is about 1.27 from
    // the centre, beyond the radius of 1.
    EXPECT_EQ(pixelAt({-4.9f, 0.9f}).r, 0);  // circle corner is empty
    EXPECT_EQ(pixelAt({0, 1.3f}).r, 255);    // capsule body near its end
    // The cap is a half circle of radius 0.5 centred at y = 1. This point is about 0.64 from that
    // centre, while the one at y = 1.3 is only 0.3 away.
    EXPECT_EQ(pixelAt({0.45f, 1.45f}).r, 0); // but the cap is round
    EXPECT_EQ(pixelAt({0.45f, 0}).r, 255);   // straight sides
    EXPECT_EQ(pixelAt({4.95f, 0.95f}).r, 0); // rounded corner
    EXPECT_EQ(pixelAt({4.9f, 0}).r, 255);    // straight edge
}

TEST_F(RenderFixture, SlicedShapesHaveNoSeams) {
    // Rounded boxes and capsules are drawn in slices; the software rasteriser must leave no gap
    // between them anywhere inside the shape, at any zoom and position.
    struct Case {
        SpriteShape shape;
        Vec2 pos, size;
        float radius, zoom, rotation;
    };
    const Case cases[] = {
        {SpriteShape::RoundedBox, {0, 0}, {1.8f, 1.4f}, 0.35f, 1.25f, 0},
        {SpriteShape::RoundedBox, {0.13f, -0.07f}, {2.5f, 1.2f}, 0.3f, 1.7f, 0},
        {SpriteShape::RoundedBox, {-3, 0}, {5, 4}, 1, 5, 0},
        {SpriteShape::Capsule, {0, 0}, {0.7f, 2.0f}, 0, 1.25f, 0},
        {SpriteShape::Capsule, {0.21f, 0.1f}, {2.0f, 0.5f}, 0, 1.1f, 0},
        {SpriteShape::Capsule, {0, 0}, {0.7f, 2.0f}, 0, 1.25f, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size.x << "x" << c.size.y << " zoom " << c.zoom);
        // The zoom is the camera's half-height, so a smaller value magnifies: 1.25 gives 180 / 2.5
        // = 72 pixels per unit.
        cam->orthographicSize = c.zoom;
        SpriteRenderer& r = sprite("s", {c.pos.x, c.pos.y, 0}, c.size, kRed, 0, c.shape);
        r.cornerRadius = c.radius;
        r.transform().setRotation(c.rotation);
        drawFrame();
        // Sample the shape's inner box (a margin of the corner radius keeps clear of the round parts).
        const float m = c.shape == SpriteShape::Capsule ? std::min(c.size.x, c.size.y) * 0.5f : c.radius;
        // The extra 0.02 keeps samples off the outer edge, where a pixel may be only partly
        // covered.
        const float hx = c.size.x * 0.5f - 0.02f, hy = c.size.y * 0.5f - 0.02f;
        const float rad = c.rotation * 3.14159265f / 180.f, cs = std::cos(rad), sn = std::sin(rad);
        int gaps = 0;
        // The step is finer than a pixel in every case. The strongest magnification, a zoom of
        // 1.1, gives about 82 pixels per unit, so 0.01 units are about 0.82 pixels and a one-pixel
        // seam cannot slip between neighbouring samples.
        for (float x = -hx; x <= hx; x += 0.01f)
            for (float y = -hy + m; y <= hy - m; y += 0.01f) {
                // Turns the sample point with the sprite around its centre, then moves it to the
                // sprite's position. At 30 degrees the offset (0, 1) becomes about (-0.5, 0.87).
                const Vec2 w{c.pos.x + x * cs - y * sn, c.pos.y + x * sn + y * cs};
                // Adds 1 for each pixel that is not fully red. Counting gives one failure per case
                // instead of thousands.
                gaps += pixelAt(w).r != 255;
            }
        EXPECT_EQ(gaps, 0);
        // The sprite must be gone before the next case, because a red shape left underneath would
        // hide gaps. The frame completes the destruction.
        engine.destroy(r.gameObject());
        engine.frame();
    }
}

TEST_F(RenderFixture, TexturedSpritesAreTintedAndFlip) {
    // A 2 × 1 image: red on the left, white on the right, drawn 4 × 2 units.
    auto tex =
        std::make_shared<Texture>(2, 1, std::vector<uint8_t>{255, 0, 0, 255, 255, 255, 255, 255}, "halves");
    // Without smoothing the two texels meet at a hard edge, so the colours can be compared
    // exactly.
    tex->smooth = false;
    SpriteRenderer& r = sprite("img", {0, 0, 0}, {0, 0}, Color::white());
    // The renderer's size of 0 × 0 means the sprite's natural size is used: 2 × 1 pixels at 0.5
    // pixels per unit make 4 × 2 units.
    r.sprite = SpriteLibrary::instance().addTexture("test/halves", tex, 0.5f); // natural size 4 × 2
    EXPECT_EQ(r.spriteSize(), (Vec2{4, 2}));
    drawFrame();
    EXPECT_EQ(pixelAt({-1, 0}), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt({1, 0}), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(pixelAt({2.2f, 0}), (Color32{0, 0, 0, 255}));
    r.flipX = true;
    r.color = {0, 1, 0, 1}; // tint: white becomes green, red becomes black
    drawFrame();
    // The tint multiplies each channel, and the flip brings the white half to the left, so green
    // on this side proves both at once.
    EXPECT_EQ(pixelAt({-1, 0}), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt({1, 0}), (Color32{0, 0, 0, 255}));
    // negative scale mirrors like flipX
    r.flipX = false;
    r.transform().setLocalScale({-1, 1, 1});
    drawFrame();
    EXPECT_EQ(pixelAt({-1, 0}), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt({1, 0}), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(system->lastFrame().sprites, 1);
    // A plain textured sprite is one quad, which is two triangles; mirroring adds none.
    EXPECT_EQ(system->lastFrame().triangles, 2);
    saveScreenshotPng(*target, "/tmp/flip.png");
    // Removes the sprite registered above, which would otherwise stay in the shared library for
    // later tests.
    SpriteLibrary::instance().resetToBuiltins();
}

TEST_F(RenderFixture, HalfTransparentSpritesBlend) {
    sprite("red", {0, 0, 0}, {2, 2}, kRed, 0);
    sprite("blue glass", {0, 0, 0}, {2, 2}, {0, 0, 1, 0.5f}, 1);
    drawFrame();
    const Color32 c = pixelAt({0, 0});
    // Half of 255 is 127.5 for both colours; the tolerance allows for rounding of the alpha and of
    // the blend.
    EXPECT_NEAR(c.r, 128, 2);
    EXPECT_NEAR(c.b, 128, 2);
}

TEST_F(RenderFixture, ManySpritesOfOneTextureTakeOneGeometryCall) {
    // Lays out 50 columns by 10 rows, all within the view, with mixed shapes and three sorting
    // orders. They can share one call only if the shapes use the same texture.
    for (int i = 0; i < 500; ++i)
        sprite("s", {-8.f + (i % 50) * 0.32f, -4.f + (i / 50) * 0.8f, 0}, {0.3f, 0.3f}, kRed, i % 3,
               i % 2 ? SpriteShape::Circle : SpriteShape::Capsule);
    drawFrame();
    EXPECT_EQ(system->lastFrame().sprites, 500);
    EXPECT_EQ(system->lastFrame().geometryCalls, 1);
    // A sprite with its own texture in the middle of the order splits the run into three.
    auto tex = std::make_shared<Texture>(2, 2, std::vector<uint8_t>(16, 255), "img");
    auto sp = SpriteLibrary::instance().addTexture("test/img", tex);
    // Created last with order 1, so it is drawn after the other sprites of order 1 and before
    // those of order 2. That leaves a run before it, the sprite itself and a run after it.
    SpriteRenderer& img = sprite("img", {0, 0, 0}, {1, 1}, kRed, 1);
    img.sprite = sp;
    drawFrame();
    EXPECT_EQ(system->lastFrame().geometryCalls, 3);
    SpriteLibrary::instance().resetToBuiltins();
}

TEST_F(RenderFixture, OverlayPassesRunInOrderAfterTheWorld) {
    sprite("world", {0, 0, 0}, {20, 20}, kRed);
    std::vector<int> calls;
    // Registered first but with the higher order, 10, so it must run second and cover the other
    // pass where they overlap.
    system->addOverlayPass(
        [&](RenderBackend&, DrawList& list) {
            calls.push_back(2);
            // Overlay quads are placed in target pixels from the top left, not in world units.
            list.drawQuad(whiteTexture(), {0, 0, 10, 10}, {0, 0, 1, 1}, {0, 0, 255, 255});
        },
        10);
    const int first = system->addOverlayPass(
        [&](RenderBackend&, DrawList& list) {
            calls.push_back(1);
            list.drawQuad(whiteTexture(), {0, 0, 20, 20}, {0, 0, 1, 1}, {0, 255, 0, 255});
        },
        0);
    drawFrame();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(pixel(5, 5), (Color32{0, 0, 255, 255}));
    // Only the larger green quad reaches this pixel. The sample at (5, 5) lies in both quads and
    // shows the one drawn last.
    EXPECT_EQ(pixel(15, 15), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(pixel(100, 100), (Color32{255, 0, 0, 255}));
    // The number returned at registration identifies the pass; the other pass has to keep running.
    system->removeOverlayPass(first);
    calls.clear();
    drawFrame();
    EXPECT_EQ(calls, (std::vector<int>{2}));
}

TEST_F(RenderFixture, ClipRectLimitsAPass) {
    system->addOverlayPass([&](RenderBackend&, DrawList& list) {
        // The clip rectangle applies to what is added after it, so one pass can mix clipped and
        // unclipped quads.
        list.setClipRect(IntRect{0, 0, 50, 50});
        list.drawQuad(nullptr, {0, 0, 100, 100}, {0, 0, 1, 1}, {255, 255, 255, 255});
        // Lifts the clip. The next quad lies entirely outside the 50 × 50 area and would vanish if
        // the clip still held.
        list.setClipRect(std::nullopt);
        list.drawQuad(nullptr, {200, 100, 10, 10}, {0, 0, 1, 1}, {255, 0, 0, 255});
    });
    drawFrame();
    EXPECT_EQ(pixel(40, 40), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(pixel(60, 60), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(pixel(205, 105), (Color32{255, 0, 0, 255}));
}

TEST_F(RenderFixture, ScreenshotIsAReadablePng) {
    sprite("red", {0, 0, 0}, {2, 2}, kRed);
    const auto path = std::filesystem::temp_directory_path() / "ragfight_render_test_shot.png";
    // A file left by an earlier run would make the exists() check pass without a new screenshot.
    std::filesystem::remove(path);
    system->requestScreenshot(path.string());
    // The request only notes the path; the picture is written when the render system runs in a
    // frame.
    engine.frame();
    ASSERT_TRUE(std::filesystem::exists(path));
    std::string error;
    TexturePtr back = loadTextureFile(path.string(), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width(), 320);
    EXPECT_EQ(back->height(), 180);
    // The middle pixel, covered by the red sprite. Checking green as well tells red from white.
    const uint8_t* p = &back->pixels()[static_cast<size_t>((90 * 320 + 160) * 4)];
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    std::filesystem::remove(path);
}

TEST(RenderErrors, ScreenshotWithoutPixelsOrFolderSaysWhy) {
    NullRenderBackend none;
    std::string error;
    EXPECT_FALSE(saveScreenshotPng(none, "x.png", &error));
    EXPECT_NE(error.find("cannot read back"), std::string::npos);
    auto target = SdlRenderBackend::createOffscreen(8, 8);
    EXPECT_FALSE(saveScreenshotPng(*target, "/nonexistent-dir/shot.png", &error));
    EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos);
    // A target without width is refused with an exception, since a factory that failed has no
    // object to return.
    EXPECT_THROW(SdlRenderBackend::createOffscreen(0, 10), std::runtime_error);
}

TEST(RenderErrors, MissingImageFileNamesTheFile) {
    std::string error;
    EXPECT_EQ(loadTextureFile("/no/such/sprite.png", &error), nullptr);
    EXPECT_NE(error.find("/no/such/sprite.png"), std::string::npos);
}

// An image past the limits is refused with the file and the reason before anything is decoded:
// a file over 16 MB, and a small PNG whose header claims a picture of 40 gigabytes.
TEST(RenderErrors, AnImageTooLargeIsRefusedBeforeItIsDecoded) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("ragfight-big-images-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path huge = dir / "huge.png", claims = dir / "claims.png";
    {
        // The temporary stream closes at the end of the statement, so the byte is on file before
        // the size is changed.
        std::ofstream(huge) << "x";
        // One byte over the limit is the smallest size that must be refused.
        fs::resize_file(huge, engine::kMaxContentFileBytes + 1); // sparse: nothing is written
        // Signature, then an IHDR chunk of 100000 x 100000 RGBA pixels and nothing after it.
        const unsigned char head[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                      0, 1, 0x86, 0xa0, 0, 1, 0x86, 0xa0, 8, 6, 0, 0, 0};
        // Binary mode keeps the line-end bytes in the signature as they are on platforms that
        // would translate them.
        std::ofstream(claims, std::ios::binary).write(reinterpret_cast<const char*>(head), sizeof head);
    }
    struct Case {
        fs::path file;
        std::string says;
    };
    for (const Case& c : {Case{huge, "the file is too large: 16777217 bytes (expected at most 16777216)"},
                          Case{claims, "the image is 100000 x 100000 pixels (expected at most 8192 on a side)"}}) {
        SCOPED_TRACE(c.file.string());
        std::string error;
        EXPECT_EQ(loadTextureFile(c.file.string(), &error), nullptr);
        // Compares the whole message, so the path, the separator and both numbers are fixed by
        // this test.
        EXPECT_EQ(error, c.file.string() + ": " + c.says);
    }
    fs::remove_all(dir);
}

TEST(NullBackend, DrawsNothingAndKeepsTheScreenSize) {
    Engine engine;
    NullRenderBackend none(2400, 1080);
    // Declared after the engine and the backend, so it is destroyed before either; it is still
    // taken out of the engine by hand below.
    RenderSystem system(none);
    engine.addSystem(&system);
    GameObject& go = engine.activeScene().createObject("s");
    go.addComponent<SpriteRenderer>();
    // With a camera and an enabled sprite present, the zero count further down comes from the
    // backend and not from an empty scene.
    engine.activeScene().createObject("cam").addComponent<Camera>();
    bool passRan = false;
    system.addOverlayPass([&](RenderBackend&, DrawList&) { passRan = true; });
    engine.frame();
    // The frame passes the backend's size on to Screen even though nothing is drawn, so
    // conversions that use the screen size still work.
    EXPECT_EQ(Screen::width, 2400);
    EXPECT_EQ(Screen::height, 1080);
    // Overlay passes are skipped too, so code must not count on a pass running every frame.
    EXPECT_FALSE(passRan);
    EXPECT_EQ(system.lastFrame().sprites, 0);
    engine.removeSystem(&system);
    // This test has no fixture to restore the shared screen size, so it does so itself.
    Screen::width = 1280;
    Screen::height = 720;
}

} // namespace
} // namespace engine
