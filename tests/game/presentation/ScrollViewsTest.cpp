// The snapping scroll views on a live UI: a 1920x1080 screen, one canvas unit per pixel, the
// virtual clock at 60 frames a second.
#include "game/presentation/ScrolViewByTavi.h"
#include "game/presentation/ScrollRectSnap_CS.h"
#include "game/presentation/ScrollSnapRect.h"

#include "../../engine/ui/UiFixture.h"

#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"

#include <cmath>

namespace engine::test {
namespace {

/// A horizontal paged view 800 x 400 at the screen centre with `pages` pages.
class Paged : public UiFixture {
protected:
    // These point into the canvas made by the latest build(). Once that canvas is destroyed they
    // must not be used until build() has run again.
    ScrollSnapRect* snap = nullptr;
    ScrollRect* view = nullptr;
    RectTransform* content = nullptr;
    GameObject* icons = nullptr;
    GameObject* canvas = nullptr;

    // A negative iconCount means one icon per page; any other value lets a test give a set that
    // does not match the pages.
    void build(int pages, int startingPage = 0, int iconCount = -1) {
        canvas = &makeCanvas();
        GameObject& v = makeImage("View", *canvas, {0, 0}, {800, 400});
        // The content starts only one page wide with all its pages stacked at the centre, so the
        // widths and positions the tests check are the work of the snap component.
        content = makeRect("Content", v, {0, 0}, {800, 400}).getComponent<RectTransform>();
        for (int i = 0; i < pages; ++i)
            makeImage("Page" + std::to_string(i), content->gameObject(), {0, 0}, {800, 400});
        view = &v.addComponent<ScrollRect>();
        view->content = content;
        view->vertical = false;
        icons = &makeRect("Icons", *canvas, {0, -260}, {300, 40});
        for (int i = 0; i < (iconCount < 0 ? pages : iconCount); ++i)
            makeImage("Icon" + std::to_string(i), *icons, {i * 40.f, 0}, {24, 24});
        // The view is inactive while the component is added and filled in, so that it wakes with
        // its starting page, sprites and icons already set. The frame after activation runs its
        // start, and page positions can be relied on from then on.
        v.setActive(false);
        snap = &v.addComponent<ScrollSnapRect>();
        snap->startingPage = startingPage;
        snap->selectedPage = SpriteLibrary::instance().find("shape/circle");
        snap->unselectedPage = SpriteLibrary::instance().find("shape/box");
        snap->pageSelectionIcons = &icons->transform();
        v.setActive(true);
        engine.frame(); // start
    }
    /// A drag of the content by `dx` canvas units over `seconds`, as the view reports it.
    void swipe(float dx, double seconds) {
        // No pointer takes part here: the snap's handlers are called directly with an empty event,
        // and the content is moved by hand as the scroll view would do in a real drag.
        PointerEventData e;
        snap->onBeginDrag(e);
        snap->onDrag(e);
        // Each step below is set from this one starting point, not added to the current position,
        // so the drag covers exactly dx even if something else moves the content during a frame.
        const Vec2 from = content->anchoredPosition;
        // Adding 0.5 before the cast rounds to the nearest frame, so 17 / 60.0 comes back as 17
        // and cannot be cut to 16. At least one frame is run, or the content would not move at
        // all.
        const int frames = std::max(1, static_cast<int>(seconds * 60 + 0.5));
        for (int i = 1; i <= frames; ++i) {
            // The clock moves on before the content does, so the release after the loop comes
            // exactly `frames` frames after the first onDrag, which is what the time limits are
            // tested against.
            engine.frame();
            content->anchoredPosition = {from.x + dx * i / frames, from.y};
            snap->onDrag(e);
        }
        snap->onEndDrag(e);
    }
    // Gives up after 240 frames, four seconds, without failing. A glide that does not end shows up
    // in the caller's checks of page and position.
    void settle() {
        for (int i = 0; i < 240 && snap->gliding(); ++i)
            engine.frame();
    }
};

TEST_F(Paged, PagesAreLaidOutOnePerViewportWidth) {
    build(3);
    EXPECT_EQ(snap->pageCount(), 3);
    EXPECT_EQ(content->size().x, 2400);
    const auto& pages = content->transform().children();
    EXPECT_EQ(pages[0]->gameObject().getComponent<RectTransform>()->anchoredPosition.x, -800);
    EXPECT_EQ(pages[1]->gameObject().getComponent<RectTransform>()->anchoredPosition.x, 0);
    EXPECT_EQ(pages[2]->gameObject().getComponent<RectTransform>()->anchoredPosition.x, 800);
    // The content has to move against a page's offset to centre it: the page at -800 is shown with
    // the content at 800. The first page therefore has the largest x.
    EXPECT_EQ(snap->pagePositions(), (std::vector<Vec2>{{800, 0}, {0, 0}, {-800, 0}}));
    EXPECT_EQ(content->anchoredPosition.x, 800) << "the starting page is shown at once";
}

TEST_F(Paged, AFastSwipeMovesOnePageAndASlowDragSettlesOnTheNearest) {
    // Content positions explain the targets. A fast 150 left ends at 650, still nearest page 0, so
    // page 1 proves the swipe rule. A fast 850 ends at -50, nearest page 1. A slow 450 ends at
    // 350, which is 350 from page 1 and 450 from page 0. A slow 1250 ends at -450, which is 350
    // from page 2.
    const struct {
        const char* name;
        int from;
        float dx;
        double seconds;
        int to;
    } cases[] = {
        {"fast 150 left: next page", 0, -150, 0.2, 1},
        {"fast 150 right: previous page", 1, 150, 0.2, 0},
        {"fast but longer than a page: the nearest", 0, -850, 0.2, 1},
        {"fast but too short a move: back", 0, -90, 0.2, 0},
        {"slow 150 left: back to the nearest", 0, -150, 0.35, 0},
        {"slow 450 left: the next is nearest", 0, -450, 0.35, 1},
        {"slow 1250 left: two pages on", 0, -1250, 0.5, 2},
        {"fast left on the last page: stays", 2, -150, 0.2, 2},
    };
    build(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case leaves the view on some other page. SetPage puts the content on the page at
        // once, with no glide to wait for, so the swipe starts from a known position.
        snap->SetPage(c.from);
        swipe(c.dx, c.seconds);
        settle();
        EXPECT_EQ(snap->currentPage(), c.to);
        // Compared without tolerance: the glide has to end by landing on the page position, not
        // just close to it. The scroll view's velocity must be zero as well, or its inertia could
        // carry the content off the page again.
        EXPECT_EQ(content->anchoredPosition, snap->pagePositions()[c.to]) << "settled exactly on the page";
        EXPECT_EQ(view->velocity(), (Vec2{0, 0}));
        EXPECT_EQ(snap->markedIndicator(), c.to) << "the indicator follows";
    }
}

TEST_F(Paged, NextAndPreviousButtonsAndTheirEnds) {
    build(3);
    snap->NextScreen();
    settle();
    EXPECT_EQ(snap->currentPage(), 1);
    // Two calls with no frame between them: from page 1 the first makes page 2 the goal, and the
    // second arrives before the glide has begun and must not count past the end.
    snap->NextScreen();
    snap->NextScreen();
    settle();
    EXPECT_EQ(snap->currentPage(), 2) << "next on the last page stays there";
    snap->PreviousScreen();
    settle();
    EXPECT_EQ(snap->currentPage(), 1);
}

TEST_F(Paged, ButtonsGivenInTheSceneTurnThePages) {
    canvas = &makeCanvas();
    GameObject& v = makeImage("View", *canvas, {0, 0}, {800, 400});
    content = makeRect("Content", v, {0, 0}, {800, 400}).getComponent<RectTransform>();
    for (int i = 0; i < 3; ++i)
        makeImage("Page" + std::to_string(i), content->gameObject(), {0, 0}, {800, 400});
    view = &v.addComponent<ScrollRect>();
    view->content = content;
    view->vertical = false;
    GameObject& next = makeImage("Next", *canvas, {500, 0}, {80, 80});
    next.addComponent<Button>();
    GameObject& prev = makeImage("Prev", *canvas, {-500, 0}, {80, 80});
    prev.addComponent<Button>();
    v.setActive(false);
    // Built by hand because build() has no place for the buttons, which must be set before the
    // component wakes. No icons or sprites are given either, and the pages must turn without them.
    snap = &v.addComponent<ScrollSnapRect>();
    snap->nextButton = &next;
    snap->prevButton = &prev;
    v.setActive(true);
    engine.frame();
    click(at({500, 0}));
    settle();
    EXPECT_EQ(snap->currentPage(), 1);
    // From page 1 the first click goes back to page 0 and the second has nowhere to go, so the
    // view stays there.
    click(at({-500, 0}));
    click(at({-500, 0}));
    settle();
    EXPECT_EQ(snap->currentPage(), 0);
}

TEST_F(Paged, NoPagesOrOnePageNeverBreaks) {
    for (int pages : {0, 1}) {
        SCOPED_TRACE(pages);
        // The second argument is the starting page, not the icon count: page 3 is asked of a view
        // that has one page or none. This and SetPage(5) below must both end on page 0.
        build(pages, 3);
        EXPECT_EQ(snap->pageCount(), pages);
        snap->NextScreen();
        snap->PreviousScreen();
        snap->SetPage(5);
        swipe(-150, 0.2);
        settle();
        EXPECT_EQ(snap->currentPage(), 0);
        EXPECT_EQ(snap->GetNearestPage(), 0);
        EXPECT_FALSE(snap->gliding());
        if (pages == 1) {
            EXPECT_EQ(content->anchoredPosition, (Vec2{0, 0})) << "back on its only page";
        }
        // Each pass builds a canvas of its own, so the old one has to go before the next is laid
        // over it.
        engine.destroyNow(*canvas);
    }
}

TEST_F(Paged, AMismatchedIndicatorSetPagesWithoutIndicators) {
    // Two icons for three pages, starting on page 0.
    build(3, 0, 2);
    EXPECT_EQ(snap->markedIndicator(), 0) << "never set up";
    snap->NextScreen();
    settle();
    EXPECT_EQ(snap->currentPage(), 1) << "paging still works";
}

TEST_F(Paged, ARealPointerSwipeTurnsThePage) {
    build(3);
    Vec2 p = at({0, 0});
    // Unlike swipe(), this goes through the pointer input and lets the scroll view move the
    // content. At 180 units the content is still nearest page 0, so reaching page 1 depends on the
    // drag being taken as a fast swipe.
    press(p);
    for (int i = 0; i < 6; ++i) { // 0.1 s, 180 pixels to the left
        p.x -= 30;
        // The move is handed in before the frame that reads it, and the input's own frame is
        // closed only after that.
        in.pointerMove(0, p);
        engine.frame();
        in.endFrame();
    }
    in.pointerUp(0, p);
    engine.frame();
    in.endFrame();
    settle();
    EXPECT_EQ(snap->currentPage(), 1);
}

/// Five buttons 300 apart on a strip, the marker at the screen centre.
class Strip : public UiFixture {
protected:
    ScrollRectSnap_CS* strip = nullptr;
    RectTransform* panel = nullptr;
    GameObject* canvasGo = nullptr;
    // Button i sits at 300 * i on the panel, so it is on the marker when the panel's x is -300 *
    // i. No frame is run here, which lets a test place the panel before the strip first looks at
    // it.
    void build() {
        canvasGo = &makeCanvas();
        GameObject& canvas = *canvasGo;
        GameObject& marker = makeRect("Center", canvas, {0, 0}, {10, 10});
        GameObject& p = makeRect("Panel", canvas, {0, 0}, {1600, 200});
        panel = p.getComponent<RectTransform>();
        GameObject& host = makeRect("Strip", canvas, {0, 0}, {10, 10});
        // Kept inactive until the panel, the marker and the whole button list are in place, since
        // the strip needs all three when it wakes.
        host.setActive(false);
        strip = &host.addComponent<ScrollRectSnap_CS>();
        strip->panel = panel;
        strip->center = marker.getComponent<RectTransform>();
        for (int i = 0; i < 5; ++i) {
            GameObject& b = makeImage("B" + std::to_string(i), p, {i * 300.f, 0}, {200, 200});
            strip->bttn.emplace_back(&b.addComponent<Button>());
        }
        host.setActive(true);
    }
};

TEST_F(Strip, GlidesTheButtonNearestTheMarkerOntoItInCanvasUnits) {
    // The second pass halves the screen both ways while the expected numbers stay the same:
    // spacing and positions are in canvas units, and a strip measuring in screen pixels would fail
    // it.
    for (Vec2 screen : {Vec2{1920, 1080}, Vec2{960, 540}}) {
        SCOPED_TRACE(screen.x);
        Canvas::setScreenSize(screen);
        build();
        panel->anchoredPosition.x = -520; // button 2 (at 600) is 80 from the marker
        engine.stepRealSeconds(1.5);
        EXPECT_EQ(strip->buttonSpacing(), 300);
        EXPECT_EQ(strip->nearestButton(), 2);
        EXPECT_NEAR(panel->anchoredPosition.x, -600, 0.5f);
        strip->StartDrag();
        // Button 3, at 900, is now 20 from the marker and button 2 is 280 away. Nothing may move
        // until EndDrag, after which the strip glides the last 20 units to -900.
        panel->anchoredPosition.x = -880;
        engine.stepRealSeconds(0.5);
        EXPECT_EQ(panel->anchoredPosition.x, -880) << "a dragged strip is left alone";
        strip->EndDrag();
        engine.stepRealSeconds(1.5);
        EXPECT_NEAR(panel->anchoredPosition.x, -900, 0.5f);
        engine.destroyNow(*canvasGo);
    }
}

TEST_F(Strip, NoButtonsLeavesTheStripAlone) {
    GameObject& canvas = makeCanvas();
    GameObject& p = makeRect("Panel", canvas, {123, 0}, {100, 100});
    // The button list stays empty, so there is neither a nearest button nor a spacing to work out,
    // and half a second of frames must leave the panel at 123.
    auto& s = p.addComponent<ScrollRectSnap_CS>();
    s.panel = p.getComponent<RectTransform>();
    s.center = p.getComponent<RectTransform>();
    engine.stepFrames(30);
    EXPECT_EQ(p.getComponent<RectTransform>()->anchoredPosition.x, 123);
}

TEST_F(Strip, ASpringyListReturnsAfterSmallDragsAndStaysAfterLargeOnes) {
    GameObject& canvas = makeCanvas();
    GameObject& list = makeRect("List", canvas, {0, 0}, {400, 1600});
    auto& tavi = list.addComponent<ScrolViewByTavi>();
    tavi.rectContainer = list.getComponent<RectTransform>();
    tavi.distance = {0};
    tavi.minY = -100;
    tavi.maxY = 1000;
    RectTransform& rt = *list.getComponent<RectTransform>();
    // Released at 300 the list is too far from its rest at 0 to spring back; at 200 it returns.
    // From 1400 it is drawn to between 999 and 1000, hence 999.5 with a tolerance of 0.6. From
    // -500 it is first drawn to just inside -100, which is near enough to the rest position for
    // the spring to take it on to 0.
    const struct {
        float released;
        float expected;
    } cases[] = {{300, 300}, {200, 0}, {-200, 0}, {1400, 999.5f}, {-500, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.released);
        tavi.StartDrag();
        rt.anchoredPosition.y = c.released;
        engine.stepFrames(2);
        tavi.UnDrag();
        engine.stepRealSeconds(2);
        EXPECT_NEAR(rt.anchoredPosition.y, c.expected, 0.6f) << "held just inside the range, or at rest";
    }
}

// The fast swipe's limits: shorter than 0.3 s, longer than 100 units and shorter than one page.
// A swipe at the edge of any of them, or past it, settles on the nearest page instead.
TEST_F(Paged, AFastSwipeNeedsLessThanThreeTenthsOfASecondAndMoreThanAHundredUnits) {
    // At 60 frames a second the time limit is 18 frames, so 17 and 19 lie one frame to either
    // side. The distances 99, 100 and 101 do the same for the length, where exactly 100 is still
    // too short. The 1300 case ends at -500, which is 300 from page 2 and 500 from page 1.
    const struct {
        const char* name;
        int from;
        float dx;
        int frames; ///< of 1/60 s between the first movement and the release
        int to;
    } cases[] = {
        {"150 in 0.283 s: next", 0, -150, 17, 1},
        {"150 in 0.317 s: back to the nearest", 0, -150, 19, 0},
        {"150 right in 0.283 s: previous", 2, 150, 17, 1},
        {"150 right in 0.317 s: back to the nearest", 2, 150, 19, 2},
        {"101 in 0.2 s: next", 0, -101, 12, 1},
        {"exactly 100 in 0.2 s: back", 0, -100, 12, 0},
        {"99 right in 0.2 s: back", 1, 99, 12, 1},
        {"101 right in 0.2 s: previous", 1, 101, 12, 0},
        {"1300 in 0.2 s, over a page: the nearest, two pages on", 0, -1300, 12, 2},
    };
    build(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        snap->SetPage(c.from);
        swipe(c.dx, c.frames / 60.0);
        settle();
        EXPECT_EQ(snap->currentPage(), c.to);
        EXPECT_EQ(content->anchoredPosition, snap->pagePositions()[c.to]);
    }
}

// Half-way between two pages the earlier page is the nearest, whichever page was current, and a
// slow drag released there settles on it.
TEST_F(Paged, HalfWayBetweenTwoPagesTheEarlierIsTheNearest) {
    build(3); // pages at 800, 0, -800
    // At x = 400 pages 0 and 1 are both 400 away, and at -400 so are pages 1 and 2; the tie goes
    // to the lower index even when page 2 is current. One unit further decides it: -401 is 399
    // from page 2, and 399 is 399 from page 1.
    const struct {
        int current;
        float x;
        int nearest;
    } cases[] = {{0, 400, 0}, {1, 400, 0}, {2, 400, 0}, {0, -400, 1}, {2, -400, 1}, {2, -401, 2}, {0, 399, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " at " + std::to_string(c.x));
        snap->SetPage(c.current);
        // No frame runs before the question is asked, so the nearest page has to be worked out
        // from where the content is now, not from a stored page.
        content->anchoredPosition = {c.x, 0};
        EXPECT_EQ(snap->GetNearestPage(), c.nearest);
    }
    snap->SetPage(1);
    // From page 1 at x = 0 the content ends on the tie at 400. Half a second is too long for a
    // swipe, so the release goes by the nearest page, which is page 0.
    swipe(400, 0.5); // slow, to x = 400
    settle();
    EXPECT_EQ(snap->currentPage(), 0);
}

// The strip glides to the button nearest the marker; exactly between two buttons it is the later
// one that comes onto the marker.
TEST_F(Strip, ExactlyBetweenTwoButtonsTheLaterOneIsSnapped) {
    // Button i is |300 * i + x| from the marker. At -150 buttons 0 and 1 are both 150 away and
    // button 1 wins; at -449 button 1 is 149 away against 151 for button 2, so there is no tie to
    // break.
    const struct {
        float x;
        int button;
    } cases[] = {{-150, 1}, {-450, 2}, {-1050, 4}, {-449, 1}, {-451, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        build();
        panel->anchoredPosition.x = c.x;
        // One frame is enough for the choice. The longer run that follows shows that the glide
        // keeps to it and ends with that button on the marker.
        engine.frame();
        EXPECT_EQ(strip->nearestButton(), c.button);
        engine.stepRealSeconds(1.5);
        EXPECT_NEAR(panel->anchoredPosition.x, -300.f * c.button, 0.5f);
        engine.destroyNow(*canvasGo);
    }
}

// The springy list's reach: released within 240 units of its rest position it springs back there;
// further away it stays where it is inside minY..maxY, and past them it is drawn back to one unit
// inside (dragged or not).
TEST_F(Strip, TheSpringyListSpringsBackWithinTwoHundredFortyUnitsAndIsHeldInsideItsRange) {
    GameObject& canvas = makeCanvas();
    GameObject& list = makeRect("List", canvas, {0, 0}, {400, 1600});
    auto& tavi = list.addComponent<ScrolViewByTavi>();
    tavi.rectContainer = list.getComponent<RectTransform>();
    tavi.minY = -1000;
    tavi.maxY = 1000;
    RectTransform& rt = *list.getComponent<RectTransform>();
    // The 240 units are counted from the rest position, not from zero: with a rest of 100, 340 and
    // -140 spring back while 341 and -141 stay. The last two cases give a range because a list
    // past its limit may stop anywhere between the limit and one unit inside it.
    const struct {
        float rest, released;
        float low, high; ///< where it comes to rest
    } cases[] = {
        {0, 240, 0, 0},          {0, 241, 241, 241},      {0, -240, 0, 0},         {0, -241, -241, -241},
        {100, 340, 100, 100},    {100, 341, 341, 341},    {100, -140, 100, 100},   {100, -141, -141, -141},
        {0, 1300, 999, 1000},    {0, -1300, -1000, -999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rest) + ": released at " + std::to_string(c.released));
        tavi.distance = {c.rest};
        // The list is put on its new rest position and given two frames there, so that nothing
        // left over from the previous case is still moving it when the drag begins.
        rt.anchoredPosition.y = c.rest;
        engine.stepFrames(2);
        tavi.StartDrag();
        rt.anchoredPosition.y = c.released;
        engine.stepFrames(2);
        if (c.released >= tavi.minY && c.released <= tavi.maxY) {
            EXPECT_EQ(rt.anchoredPosition.y, c.released) << "held where the finger is";
        } else {
            // Comparing sizes without the sign serves both ends, 1300 and -1300. Two frames must
            // already have brought the list closer, though not yet necessarily inside the range.
            EXPECT_LT(std::abs(rt.anchoredPosition.y), std::abs(c.released)) << "drawn back even while dragged";
        }
        tavi.UnDrag();
        engine.stepRealSeconds(2);
        EXPECT_GE(rt.anchoredPosition.y, c.low - 0.01f);
        EXPECT_LE(rt.anchoredPosition.y, c.high + 0.01f);
    }
}

} // namespace
} // namespace engine::test
