#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

namespace engine::test {
namespace {

/// A snapping helper next to the scroll view: receives the same drag notifications.
class DragProbe : public Component, public PointerHandler {
    ENGINE_COMPONENT(DragProbe)
public:
    std::vector<std::string> log;
    bool handlesDrag() const override { return true; }
    void onBeginDrag(const PointerEventData&) override { log.push_back("begin"); }
    void onDrag(const PointerEventData&) override { log.push_back("drag"); }
    void onEndDrag(const PointerEventData&) override { log.push_back("end"); }
};

/// A vertical list: a 400x400 viewport over a 400x1200 content pinned to the viewport's top.
class Scroll : public UiFixture {
protected:
    ScrollRect* view = nullptr;
    RectTransform* content = nullptr;
    GameObject* viewGo = nullptr;
    std::vector<std::string> events;

    void SetUp() override {
        UiFixture::SetUp();
        GameObject& canvas = makeCanvas();
        viewGo = &makeImage("List", canvas, {0, 0}, {400, 400});
        viewGo->addComponent<RectMask2D>();
        GameObject& c = makeRect("Content", *viewGo, {0, 0}, {400, 1200});
        content = c.getComponent<RectTransform>();
        content->anchorMin = content->anchorMax = {0.5f, 1};
        content->pivot = {0.5f, 1};
        view = &viewGo->addComponent<ScrollRect>();
        view->content = content;
        view->horizontal = false;
        view->onBeginDragEvent.addListener([this] { events.push_back("begin"); });
        view->onDragEvent.addListener([this] { events.push_back("drag"); });
        view->onEndDragEvent.addListener([this] { events.push_back("end"); });
        engine.frame();
    }
    /// Moves the pointer by `step` screen pixels per frame for `frames` frames.
    void dragFrames(Vec2& p, Vec2 step, int frames) {
        for (int i = 0; i < frames; ++i) {
            p += step;
            in.pointerMove(0, p);
            engine.frame();
            in.endFrame();
        }
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.frame();
            in.endFrame();
        }
    }
};

TEST_F(Scroll, ADragReportsBeginDragAndEndToListenersAndHandlersOnTheView) {
    auto& probe = viewGo->addComponent<DragProbe>();
    press(at({0, 0}));
    move(at({0, 6})); // within the threshold: not a drag yet
    EXPECT_TRUE(events.empty());
    move(at({0, 60})); // screen y up by 60 -> content up by 60 canvas units
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "drag"}));
    EXPECT_TRUE(view->isDragging());
    EXPECT_NEAR(content->anchoredPosition.y, 60, 0.01f) << "content follows the whole travel from the press";
    move(at({0, 100}));
    release(at({0, 100}));
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
    EXPECT_EQ(probe.log, events) << "other handlers on the view get the same notifications";
    EXPECT_NEAR(content->anchoredPosition.y, 100, 0.01f);
    EXPECT_NEAR(content->anchoredPosition.x, 0, 0.01f) << "horizontal scrolling is off";
}

TEST_F(Scroll, ReleasedContentGlidesOnAndSlowsDownOnRealTime) {
    Time::timeScale = 0; // a paused game's menu still scrolls
    Vec2 p = at({0, -150});
    in.pointerDown(0, p);
    frames(1);
    dragFrames(p, {0, -20}, 8); // 20 px per 1/60 s: 1200 units per second upwards
    in.pointerUp(0, p);
    frames(1);
    const float atRelease = content->anchoredPosition.y;
    EXPECT_GT(view->velocity().y, 500);
    frames(10);
    const float after10 = content->anchoredPosition.y;
    const float v10 = view->velocity().y;
    EXPECT_GT(after10, atRelease + 50) << "inertia carries the content on";
    EXPECT_LT(v10, 1200);
    frames(600);
    EXPECT_EQ(view->velocity().y, 0.f) << "it comes to rest";
    EXPECT_LE(content->anchoredPosition.y, 800.01f) << "never past the end of an elastic list once settled";
}

TEST_F(Scroll, ContentPulledPastItsEndSpringsBack) {
    Vec2 p = at({0, 0});
    in.pointerDown(0, p);
    frames(1);
    dragFrames(p, {0, 20}, 10); // pull down: content would go below its top rest position
    EXPECT_LT(content->anchoredPosition.y, 0);
    EXPECT_GT(content->anchoredPosition.y, -200) << "elastic: it follows less than the pointer";
    in.pointerUp(0, p);
    frames(90);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.05f);
}

TEST_F(Scroll, ADragStartedOnAButtonInTheListScrollsInsteadOfClicking) {
    GameObject& item = makeImage("Item", content->gameObject(), {0, -20}, {300, 80});
    auto* irt = item.getComponent<RectTransform>();
    irt->anchorMin = irt->anchorMax = irt->pivot = {0.5f, 1}; // near the top of the list
    auto& b = item.addComponent<Button>();
    int clicks = 0;
    b.onClick.addListener([&] { ++clicks; });
    const Vec2 onItem = item.getComponent<RectTransform>()->screenPosition();
    click(onItem);
    EXPECT_EQ(clicks, 1);
    press(onItem);
    move(onItem + Vec2{0, -40});
    EXPECT_FALSE(b.isPressed()) << "the drag took the pointer from the button";
    release(onItem + Vec2{0, -40});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events.front(), "begin");

    // The mask also clips pointers: an item scrolled out of the viewport cannot be pressed.
    content->anchoredPosition.y = 600;
    const Vec2 hidden = item.getComponent<RectTransform>()->screenPosition();
    ASSERT_LT(hidden.y, 340); // above the viewport's top edge
    click(hidden);
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace engine::test

namespace engine::test {
namespace {

TEST_F(Scroll, ClampedContentStopsAtItsEndsWhileDraggedAndGliding) {
    view->movementType = ScrollMovementType::Clamped;
    Vec2 p = at({0, 0});
    in.pointerDown(0, p);
    frames(1);
    dragFrames(p, {0, 20}, 5); // pulling down past the top
    EXPECT_EQ(content->anchoredPosition.y, 0.f);
    dragFrames(p, {0, -60}, 20); // then far up past the bottom (1200 - 400 = 800)
    EXPECT_NEAR(content->anchoredPosition.y, 800.f, 0.01f);
    in.pointerUp(0, p);
    frames(30);
    EXPECT_NEAR(content->anchoredPosition.y, 800.f, 0.01f);
    EXPECT_EQ(view->velocity().y, 0.f);
}

TEST_F(Scroll, AHorizontalStripMovesOnlySideways) {
    view->horizontal = true;
    view->vertical = false;
    content->sizeDelta = {1600, 400};
    content->anchorMin = content->anchorMax = content->pivot = {0, 0.5f};
    press(at({0, 0}));
    move(at({-300, 80}));
    release(at({-300, 80}));
    EXPECT_NEAR(content->anchoredPosition.x, -300, 0.01f);
    EXPECT_EQ(content->anchoredPosition.y, 0.f);
}

} // namespace
} // namespace engine::test
