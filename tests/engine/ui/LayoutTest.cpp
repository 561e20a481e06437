#include "UiFixture.h"

#include <cmath>

namespace engine::test {
namespace {

class Layout : public UiFixture {};

struct LayoutCase {
    const char* what;
    Vec2 screen;
    // 0 takes the scale from the width, 1 from the height; values between blend the two.
    float match;
    // Anchors and pivot are fractions with y up. The size is added to the span between the
    // anchors, so a stretched rectangle uses negative values as margins: -100 on a 2400 wide
    // canvas gives 2300, starting at 50.
    Vec2 anchorMin, anchorMax, pivot, pos, size;
    UiRect expected; ///< screen pixels, y down
};

// Reference 1920x1080; 1280x720 scales by 2/3 either way; a 2400x1080 phone by 1.25 when
// matching the width (canvas 1920x864) and by 1 when matching the height (canvas 2400x1080).
const LayoutCase kCases[] = {
    {"centred, desktop",
     {1280, 720},
     0,
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {0, 0},
     {300, 150},
     {540, 310, 200, 100}},
    {"top-left corner, desktop",
     {1280, 720},
     0,
     {0, 1},
     {0, 1},
     {0, 1},
     {30, -60},
     {300, 150},
     {20, 40, 200, 100}},
    {"top-left corner, phone by width",
     {2400, 1080},
     0,
     {0, 1},
     {0, 1},
     {0, 1},
     {30, -60},
     {300, 150},
     {37.5f, 75, 375, 187.5f}},
    {"stretched with margins, phone by height",
     {2400, 1080},
     1,
     {0, 0},
     {1, 1},
     {.5f, .5f},
     {0, 0},
     {-100, -40},
     {50, 20, 2300, 1040}},
    {"bottom-right corner, phone by width",
     {2400, 1080},
     0,
     {1, 0},
     {1, 0},
     {1, 0},
     {-10, 10},
     {100, 100},
     {2262.5f, 942.5f, 125, 125}},
    {"horizontal band above centre, desktop",
     {1280, 720},
     0,
     {0, .5f},
     {1, .5f},
     {.5f, .5f},
     {0, 100},
     {-200, 80},
     {66.667f, 266.667f, 1146.667f, 53.333f}},
};

TEST_F(Layout, AnchorsPivotAndSizeGiveTheScreenRectangleAtBothScreenSizes) {
    for (const LayoutCase& c : kCases) {
        SCOPED_TRACE(c.what);
        Canvas::setScreenSize(c.screen);
        GameObject& canvasGo = makeCanvas();
        canvasGo.getComponent<Canvas>()->matchWidthOrHeight = c.match;
        GameObject& go = makeRect("E", canvasGo, c.pos, c.size);
        auto* rt = go.getComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        // No frame runs between the field writes and this call, so the result must come from the
        // current fields. In the bottom-right case the right edge is (1920 - 10) * 1.25 = 2387.5,
        // and 125 less gives x = 2262.5.
        const UiRect r = rt->screenRect();
        EXPECT_NEAR(r.x, c.expected.x, 0.01f);
        EXPECT_NEAR(r.y, c.expected.y, 0.01f);
        EXPECT_NEAR(r.w, c.expected.w, 0.01f);
        EXPECT_NEAR(r.h, c.expected.h, 0.01f);
        // The centre is inside, a point just past the right edge is not.
        EXPECT_TRUE(rt->containsScreenPoint({r.x + r.w / 2, r.y + r.h / 2}));
        EXPECT_FALSE(rt->containsScreenPoint({r.x + r.w + 1, r.y + r.h / 2}));
        // Removes this case's canvas before the next one sets another screen size and builds its
        // own.
        engine.destroy(canvasGo);
        engine.frame();
    }
}

TEST_F(Layout, CanvasScaleFollowsTheReferenceResolution) {
    const Vec2 ref{1920, 1080};
    EXPECT_NEAR(Canvas::scaleFor({1280, 720}, ref, 0), 2.f / 3.f, 1e-5f);
    EXPECT_NEAR(Canvas::scaleFor({1280, 720}, ref, 1), 2.f / 3.f, 1e-5f);
    EXPECT_NEAR(Canvas::scaleFor({2400, 1080}, ref, 0), 1.25f, 1e-5f);
    EXPECT_NEAR(Canvas::scaleFor({2400, 1080}, ref, 1), 1.f, 1e-5f);
    // The blend is geometric: 1.25^0.5 * 1^0.5 is about 1.118, where a plain average would give
    // 1.125.
    EXPECT_NEAR(Canvas::scaleFor({2400, 1080}, ref, 0.5f), std::sqrt(1.25f), 1e-5f);

    Canvas::setScreenSize({2400, 1080});
    auto& c = *makeCanvas().getComponent<Canvas>();
    EXPECT_NEAR(c.canvasSize().x, 1920, 0.01f);
    EXPECT_NEAR(c.canvasSize().y, 864, 0.01f);
    c.scaleMode = CanvasScaleMode::ConstantPixelSize;
    c.constantScale = 2;
    EXPECT_NEAR(c.canvasSize().x, 1200, 0.01f);
    c.constantScale = 0; // nonsense falls back to 1 instead of dividing by zero
    EXPECT_EQ(c.scaleFactor(), 1.f);
}

// Expand keeps the whole reference area on screen at any shape (the smaller ratio), shrink
// covers the screen with it (the larger); at the reference's own shape all modes agree.
TEST_F(Layout, ExpandAndShrinkFitTheReferenceAreaInsideOrAroundTheScreen) {
    const Vec2 ref{1920, 1080};
    struct Case {
        const char* what;
        Vec2 screen;
        CanvasScreenMatch mode;
        float scale;
    } cases[] = {
        {"16:9 expand", {1280, 720}, CanvasScreenMatch::Expand, 2.f / 3.f},
        {"16:9 shrink", {1280, 720}, CanvasScreenMatch::Shrink, 2.f / 3.f},
        {"portrait phone expand fits the width", {390, 844}, CanvasScreenMatch::Expand, 390.f / 1920},
        {"portrait phone shrink fits the height", {390, 844}, CanvasScreenMatch::Shrink, 844.f / 1080},
        {"wide phone expand fits the height", {1950, 900}, CanvasScreenMatch::Expand, 900.f / 1080},
        {"wide phone shrink fits the width", {1950, 900}, CanvasScreenMatch::Shrink, 1950.f / 1920},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(Canvas::scaleFor(c.screen, ref, 0.5f, c.mode), c.scale, 1e-5f);
    }

    // On a portrait phone an expanding canvas is the reference width and taller than the
    // reference, so a panel of the reference's full width is on screen whole.
    Canvas::setScreenSize({390, 844});
    GameObject& canvasGo = makeCanvas();
    auto& canvas = *canvasGo.getComponent<Canvas>();
    canvas.screenMatchMode = CanvasScreenMatch::Expand;
    EXPECT_NEAR(canvas.canvasSize().x, 1920, 0.01f);
    EXPECT_GT(canvas.canvasSize().y, 1080);
    GameObject& panel = makeRect("Panel", canvasGo, {0, 0}, {1920, 1080});
    const UiRect r = panel.getComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(r.x, 0, 0.01f);
    EXPECT_NEAR(r.w, 390, 0.01f);
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.y + r.h, 844.01f);
    // The same canvas matching the height (the menu's landscape setting) cuts that panel.
    canvas.screenMatchMode = CanvasScreenMatch::MatchWidthOrHeight;
    canvas.matchWidthOrHeight = 1;
    EXPECT_GT(panel.getComponent<RectTransform>()->screenRect().w, 390);
}

TEST_F(Layout, ParentScaleShrinksChildrenAboutThePivot) {
    GameObject& canvas = makeCanvas();
    GameObject& panel = makeRect("Panel", canvas, {0, 0}, {400, 400});
    panel.transform().setLocalScale({0.5f, 0.5f, 1});
    GameObject& corner = makeRect("Corner", panel, {0, 0}, {100, 100});
    auto* rt = corner.getComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
    // The panel shrinks about its centre at (960, 540) to 200x200, so its top-right corner lands
    // on (1060, 440). The child hangs from that corner and is halved too: x = 1060 - 50 = 1010.
    EXPECT_EQ(panel.getComponent<RectTransform>()->screenRect(), (UiRect{860, 440, 200, 200}));
    EXPECT_EQ(rt->screenRect(), (UiRect{1010, 440, 50, 50}));
}

TEST_F(Layout, ScreenPositionRoundTripsThroughAnchoredPosition) {
    Canvas::setScreenSize({1280, 720});
    GameObject& canvas = makeCanvas();
    GameObject& panel = makeRect("Panel", canvas, {200, -100}, {600, 300});
    GameObject& knob = makeRect("Knob", panel, {0, 0}, {50, 50});
    auto* rt = knob.getComponent<RectTransform>();
    // The anchors must be set before the screen position, since the stored offset is relative to
    // them. With the corner anchor the conversion has to undo the panel's offset as well as the
    // 2/3 scale.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->setScreenPosition({100, 650});
    EXPECT_NEAR(rt->screenPosition().x, 100, 0.01f);
    EXPECT_NEAR(rt->screenPosition().y, 650, 0.01f);
    const Vec2 local = rt->screenToLocal({100, 650});
    EXPECT_NEAR(local.x, 25, 0.01f); // the pivot, at the middle of the 50x50 knob
    EXPECT_NEAR(local.y, 25, 0.01f);
}

} // namespace
} // namespace engine::test
