// Images drawn on the software renderer: fill amounts, sprites at their natural size, masks.
#include "UiFixture.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/RectMask2D.h"

namespace engine::test {
namespace {

// Adds an offscreen render target to the UI fixture, so that tests can draw a frame and probe
// single pixels.
class ImagePixels : public UiFixture {
protected:
    std::unique_ptr<SdlRenderBackend> target = SdlRenderBackend::createOffscreen(1920, 1080);
    std::unique_ptr<RenderSystem> render;
    std::vector<uint8_t> px;
    int w = 0, h = 0;

    void SetUp() override {
        UiFixture::SetUp();
        ASSERT_TRUE(target);
        render = std::make_unique<RenderSystem>(*target);
        ui.attachTo(*render);
    }
    void TearDown() override {
        // The UI is attached to the render system, so it must let go before that is destroyed.
        ui.detach();
        render.reset();
        UiFixture::TearDown();
    }
    // ASSERT_TRUE needs a void function, so the pixels and their size go into members that red()
    // reads.
    void drawFrame() {
        render->draw();
        ASSERT_TRUE(target->readPixels(px, w, h));
    }
    /// True if the pixel at a canvas offset from the screen centre is mostly red.
    bool red(Vec2 offset) const {
        const Vec2 p = at(offset);
        // Rows are stored one after another at four bytes a pixel: in a 1920-wide image, (960,
        // 540) starts at byte 4151040. There is no bounds check, so offsets must stay on the
        // screen.
        const size_t i = (static_cast<size_t>(p.y) * w + static_cast<size_t>(p.x)) * 4;
        return px[i] > 200 && px[i + 1] < 60 && px[i + 2] < 60;
    }
};

TEST_F(ImagePixels, AFilledBarShowsOnlyItsFillFromTheOrigin) {
    GameObject& canvas = makeCanvas();
    Image& bar = *makeImage("Bar", canvas, {0, 0}, {400, 40}).getComponent<Image>();
    bar.color = {1, 0, 0, 1};
    bar.type = ImageType::Filled;
    // A quarter of 400 is 100 units. The amount stays at 0.25 below, so the vertical fill is 10 of
    // 40 units high.
    bar.fillAmount = 0.25f; // from the left: x -200..-100
    drawFrame();
    EXPECT_TRUE(red({-150, 0}));
    EXPECT_FALSE(red({-50, 0}));
    bar.fillOrigin = 1; // from the right: 100..200
    drawFrame();
    EXPECT_TRUE(red({150, 0}));
    EXPECT_FALSE(red({-150, 0}));
    bar.fillMethod = FillMethod::Vertical;
    bar.fillOrigin = 0; // from the bottom: y -20..-10
    drawFrame();
    EXPECT_TRUE(red({0, -15}));
    EXPECT_FALSE(red({0, 5}));
    bar.fillAmount = 0;
    drawFrame();
    EXPECT_FALSE(red({0, -15}));
}

TEST_F(ImagePixels, ASpriteTakesItsNaturalSizeAndAMaskClipsWhatLeavesIt) {
    std::vector<uint8_t> rgba(64 * 32 * 4);
    // Green and blue keep their initial 0, which makes the texture opaque red.
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 255;
        rgba[i + 3] = 255;
    }
    SpritePtr sprite =
        SpriteLibrary::instance().addTexture("test/redBar", std::make_shared<Texture>(64, 32, rgba));
    GameObject& canvas = makeCanvas();
    GameObject& viewGo = makeRect("View", canvas, {0, 0}, {100, 100});
    viewGo.addComponent<RectMask2D>();
    Image& img = *makeImage("Icon", viewGo, {0, 0}, {10, 10}).getComponent<Image>();
    img.sprite = sprite;
    // Replaces the 10x10 size with the texture's 64x32, so the right edge is at 32: 28 is inside,
    // 36 outside.
    img.setNativeSize();
    EXPECT_EQ(img.rectTransform()->size(), (Vec2{64, 32}));
    drawFrame();
    EXPECT_TRUE(red({28, 0}));
    EXPECT_FALSE(red({36, 0}));

    // The image now reaches x 150 but the mask ends at 50, so 60 shows only once the mask is
    // disabled.
    img.rectTransform()->sizeDelta = {300, 30}; // wider than the 100-unit mask
    drawFrame();
    EXPECT_TRUE(red({45, 0}));
    EXPECT_FALSE(red({60, 0})) << "clipped by the mask";
    viewGo.getComponent<RectMask2D>()->setEnabled(false);
    drawFrame();
    EXPECT_TRUE(red({60, 0}));

    // The height limits the fit: 30 * 2 = 60 wide, so the sprite ends at x 30, between the two
    // probes.
    img.preserveAspect = true; // 300x30 box, 2:1 sprite: 60x30 in the middle
    drawFrame();
    EXPECT_TRUE(red({25, 0}));
    EXPECT_FALSE(red({40, 0}));
}

} // namespace
} // namespace engine::test
