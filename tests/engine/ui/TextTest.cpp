/*
 * Tests how labels turn text into glyph images and quads. Drawing asks a label for its image,
 * which is built on demand and kept until something that shapes the glyphs changes; a build
 * counter makes that reuse visible. The tests either draw the whole UI or call the label directly,
 * and inspect the image or the resulting draw list.
 */
#include "UiFixture.h"

#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace engine::test {
namespace {

class TextLabel : public UiFixture {
protected:
    Text& label(GameObject& canvas, const std::string& s) {
        GameObject& go = makeRect("Label", canvas, {0, 0}, {600, 200});
        auto& t = go.addComponent<Text>();
        t.text = s;
        return t;
    }
    // Runs a full UI draw for its side effect on the glyph images; the list itself is thrown away.
    void draw() {
        DrawList list;
        ui.draw(list);
        list.clear();
    }
};

TEST_F(TextLabel, TheGlyphImageIsMadeAgainOnlyWhenWhatItShowsChanges) {
    GameObject& canvas = makeCanvas();
    Text& t = label(canvas, " 12");
    draw();
    draw();
    EXPECT_EQ(t.rasterBuilds(), 1);
    t.color = {1, 0, 0, 1};
    canvas.addComponent<CanvasGroup>().alpha = 0.5f;
    draw();
    EXPECT_EQ(t.rasterBuilds(), 1) << "colour and alpha are a tint, not a new image";
    t.text = " 13";
    draw();
    EXPECT_EQ(t.rasterBuilds(), 2);
    t.fontSize = 48;
    draw();
    EXPECT_EQ(t.rasterBuilds(), 3);
    Canvas::setScreenSize({1280, 720}); // the canvas scale changes the pixel size
    draw();
    draw();
    EXPECT_EQ(t.rasterBuilds(), 4);
    // Empty text needs no image, so the counter stays where it was.
    t.text.clear();
    draw();
    EXPECT_EQ(t.rasterBuilds(), 4);
}

TEST_F(TextLabel, GlyphsSitInsideTheLabelByAlignment) {
    GameObject& canvas = makeCanvas();
    Text& t = label(canvas, "WIN!");
    t.alignment = TextAnchor::UpperLeft;
    const TextRaster* r = t.raster(1.f);
    ASSERT_TRUE(r && r->fill);
    EXPECT_GT(r->fill->width(), 40);
    EXPECT_GT(r->fill->height(), 20);
    bool covered = false;
    // Starts at the alpha byte of the first RGBA pixel and steps from alpha to alpha; one value
    // above 200 is enough.
    for (size_t i = 3; i < r->fill->pixels().size(); i += 4)
        covered = covered || r->fill->pixels()[i] > 200;
    EXPECT_TRUE(covered) << "the glyphs have solid pixels";

    const Vec2 pref = t.preferredSize();
    // At scale 1 canvas units equal pixels, so the measured width and the image width may differ
    // just by rounding and padding within 2.
    EXPECT_NEAR(pref.x, r->fill->width(), 2);
    DrawList list;
    t.draw(list);
    EXPECT_EQ(list.batchCount(), 1u);
    EXPECT_EQ(list.vertexCount(), 4u);
    // Upper-left: the quad starts at the label's top-left corner (the label is 600x200 at the centre).
    const UiRect lr = t.rectTransform()->screenRect();
    // Centred on 1920x1080: 960 - 300 = 660 and 540 - 100 = 440.
    EXPECT_EQ(lr, (UiRect{660, 440, 600, 200}));
    // Vertices add up in the list, so it is emptied first; the 8 below are then two quads of four.
    list.clear();
    t.effect = TextEffect::Shadow;
    t.draw(list);
    EXPECT_EQ(list.vertexCount(), 8u) << "the shadow is a second quad of the same image";
    EXPECT_EQ(t.rasterBuilds(), 1);
    t.effect = TextEffect::Outline;
    const TextRaster* o = t.raster(1.f);
    ASSERT_TRUE(o && o->outline);
    // Both widths come from the newly requested raster, not from the pointer obtained before the
    // effect changed.
    EXPECT_GT(o->outline->width(), o->fill->width());
}

TEST_F(TextLabel, AMissingFontIsReportedOnceAndDrawsNothing) {
    log::LogCapture capture;
    GameObject& canvas = makeCanvas();
    Text& a = label(canvas, "hello");
    a.font = "/nonexistent/NoSuchFont.ttf";
    Text& b = label(canvas, "world");
    b.font = a.font;
    DrawList list;
    ui.draw(list);
    // Two labels drawn twice give four chances to report the same path, yet one log line is
    // expected.
    ui.draw(list);
    EXPECT_EQ(list.vertexCount(), 0u);
    int reports = 0;
    for (const std::string& l : capture.lines())
        if (l.find("NoSuchFont.ttf") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(a.raster(1.f), nullptr);
    EXPECT_EQ(a.preferredSize(), (Vec2{0, 0}));
}

} // namespace
} // namespace engine::test
