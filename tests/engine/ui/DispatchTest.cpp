/*
 * Plays pointer input into small canvases and checks which control reacts. Each test builds its
 * objects in code, sends presses, moves and releases through the fixture's helpers or straight
 * into the input, and then compares the listeners' log or the controls' state. The cases cover who
 * gets a pointer when targets overlap, when a control may react, which pointers are left to the
 * game, how sliders, toggles and swipes behave, and what a copied button takes along. Where a
 * whole log is compared, an extra or misordered event fails as well.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::test {
namespace {

/// A menu component with a handler content can bind to.
class ClickProbe : public Component {
    ENGINE_COMPONENT(ClickProbe)
public:
    // Not owned, and null until the test sets it; hit() writes through it, so it has to be set
    // before the first click.
    std::vector<std::string>* log = nullptr;
    void hit(int a) { log->push_back("hit " + std::to_string(a)); }
    // Publishes hit() under a name, which is how an EventBinding finds it from plain strings.
    void reflect(Fields& f) override { f.handler("hit", &ClickProbe::hit); }
};

class Dispatch : public UiFixture {
protected:
    std::vector<std::string> clicks;
    // The listener takes its own copy of the name and appends it to the fixture's list, so the
    // order of names there is the order of clicks.
    Button& button(const std::string& name, GameObject& parent, Vec2 pos, Vec2 size = {200, 100}) {
        GameObject& go = makeImage(name, parent, pos, size);
        auto& b = go.addComponent<Button>();
        b.onClick.addListener([this, name] { clicks.push_back(name); });
        return b;
    }
};

TEST_F(Dispatch, TheTopmostTargetTakesTheClickAndNothingBelowIt) {
    GameObject& canvas = makeCanvas();
    // With widths of 200, Below spans x from -100 to 100 and Above from -50 to 150: x = 60 hits
    // both and x = -80 only Below.
    button("Below", canvas, {0, 0});
    button("Above", canvas, {50, 0}); // later sibling: drawn on top
    click(at({60, 0}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Above"}));
    click(at({-80, 0})); // only the lower one is there
    EXPECT_EQ(clicks, (std::vector<std::string>{"Above", "Below"}));

    // A canvas with a higher sorting order wins even if it comes first in the scene.
    clicks.clear();
    GameObject& low = makeCanvas("Low", -5);
    button("OnLowCanvas", low, {60, 0});
    click(at({60, 0}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Above"}));
    canvas.getComponent<Canvas>()->sortingOrder = -10;
    click(at({60, 0}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Above", "OnLowCanvas"}));
}

TEST_F(Dispatch, RootCanvasesGoBySortingOrderAndTiesKeepTheSceneOrder) {
    // Created out of order, with ties: the ties must stay in creation order (drawn and hit in
    // that order), whatever the sort does with the rest.
    const std::pair<const char*, int> made[] = {{"A", 3}, {"B", -1}, {"C", 3}, {"D", 0}, {"E", -1}, {"F", 3}};
    for (const auto& [name, order] : made) makeCanvas(name, order);
    std::vector<std::string> names;
    for (Canvas* c : ui.rootCanvases()) names.push_back(c->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"B", "E", "D", "A", "C", "F"}));
    // Asked again (every frame draws them): the same order.
    names.clear();
    for (Canvas* c : ui.rootCanvases()) names.push_back(c->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"B", "E", "D", "A", "C", "F"}));
}

TEST_F(Dispatch, AFullScreenBlockerStopsClicksUnlessItIsNoRaycastTarget) {
    GameObject& canvas = makeCanvas();
    button("Play", canvas, {0, 0});
    GameObject& blocker = makeImage("Blocker", canvas, {0, 0}, {0, 0});
    blocker.getComponent<RectTransform>()->stretchToParent();
    blocker.getComponent<Image>()->color = {0, 0, 0, 0}; // invisible still blocks

    press(at({0, 0}));
    EXPECT_TRUE(in.pointer(0)->consumedByUi) << "the blocker took the pointer";
    release(at({0, 0}));
    EXPECT_TRUE(clicks.empty());

    blocker.getComponent<Image>()->raycastTarget = false;
    click(at({0, 0}));
    EXPECT_EQ(clicks.size(), 1u);
    blocker.setActive(false);
    click(at({0, 0}));
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(Dispatch, ANonInteractableButtonSwallowsClicksADisabledOneLetsThemThrough) {
    GameObject& canvas = makeCanvas();
    Button& outer = button("Outer", canvas, {0, 0}, {600, 400});
    Button& inner = button("Inner", outer.gameObject(), {0, 0});
    inner.interactable = false;
    click(at({0, 0}));
    EXPECT_TRUE(clicks.empty()) << "the inner button caught the click and ignored it";
    inner.press();
    EXPECT_TRUE(clicks.empty()) << "nor does it click from code";

    inner.setEnabled(false);
    click(at({0, 0}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Outer"})) << "a disabled control is not a press target";

    inner.setEnabled(true);
    inner.interactable = true;
    auto& group = canvas.addComponent<CanvasGroup>();
    group.interactable = false;
    click(at({0, 0}));
    EXPECT_EQ(clicks.size(), 1u) << "a non-interactable group locks everything below it";
    group.interactable = true;
    click(at({0, 0}));
    EXPECT_EQ(clicks.back(), "Inner");
}

// A control remembers the groups above it between frames: each change that brings or takes a
// group must be seen at the next question.
TEST_F(Dispatch, AControlSeesCanvasGroupsAddedRemovedAndMovedAbove) {
    GameObject& canvas = makeCanvas();
    GameObject& panel = makeRect("Panel", canvas, {0, 0}, {600, 400});
    // Locked is a sibling of Panel, so its group has no effect on the button until the button is
    // moved under it.
    GameObject& locked = makeRect("Locked", canvas, {0, 0}, {600, 400});
    locked.addComponent<CanvasGroup>().interactable = false;
    Button& b = button("Ok", panel, {0, 0});
    EXPECT_TRUE(b.isInteractable());
    auto& group = panel.addComponent<CanvasGroup>();
    group.interactable = false;
    EXPECT_FALSE(b.isInteractable()) << "a group added above";
    group.setEnabled(false);
    EXPECT_TRUE(b.isInteractable()) << "a disabled group does not count";
    // Switched back on before it is destroyed, so the result afterwards comes from the removal and
    // not from the disabled state. The reference to the group must not be used after the next
    // call.
    group.setEnabled(true);
    Engine::current().destroyComponentNow(group);
    EXPECT_TRUE(b.isInteractable()) << "a group removed";
    b.transform().setParent(&locked.transform(), false);
    EXPECT_FALSE(b.isInteractable()) << "moved under a locked panel";
    b.transform().setParent(&panel.transform(), false);
    EXPECT_TRUE(b.isInteractable()) << "and back";
}

TEST_F(Dispatch, PointersOnUiAreConsumedOthersAreLeftToTheGame) {
    GameObject& canvas = makeCanvas();
    button("Pause", canvas, {0, 0});
    in.pointerDown(1, at({0, 0}));
    in.pointerDown(2, at({700, 300})); // empty screen
    ui.dispatch(in);
    EXPECT_TRUE(in.pointer(1)->consumedByUi);
    EXPECT_FALSE(in.pointer(2)->consumedByUi);
    EXPECT_TRUE(in.primaryPointerPressed()) << "the free pointer still steers the game";
    EXPECT_EQ(in.primaryPointerPosition(), at({700, 300}));
    in.endFrame();
    // A pointer that went down on the UI stays the UI's when it moves off.
    move(at({600, 300}), 1);
    EXPECT_TRUE(in.pointer(1)->consumedByUi);
}

TEST_F(Dispatch, AClickNeedsTheReleaseOverTheSameButtonAndTextOnItCounts) {
    GameObject& canvas = makeCanvas();
    Button& b = button("Ok", canvas, {0, 0});
    GameObject& label = makeRect("Label", b.gameObject(), {0, 0}, {200, 100});
    label.addComponent<Text>().text = "OK";

    press(at({0, 0}));
    EXPECT_TRUE(b.isPressed());
    EXPECT_EQ(b.getComponent<Image>()->tint(), b.pressedColor) << "pressed tint";
    // x = 400 lies outside the button, which ends at 100; the release there ends the press without
    // a click.
    move(at({400, 0}));
    release(at({400, 0}));
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(b.isPressed());

    click(at({10, 10})); // on the label, which passes the press up to its button
    EXPECT_EQ(clicks, (std::vector<std::string>{"Ok"}));

    // A tap that goes down and up between two frames still clicks.
    in.pointerDown(3, at({0, 0}));
    in.pointerUp(3, at({0, 0}));
    pump();
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(Dispatch, AClickRunsContentBindingsThenCodeListeners) {
    GameObject& canvas = makeCanvas();
    Button& b = button("B", canvas, {0, 0});
    GameObject& menu = engine.activeScene().createObject("Menu");
    auto& probe = menu.addComponent<ClickProbe>();
    probe.log = &clicks;
    // The binding names the object, the component and the handler, and kind selects which field of
    // arg is passed; here that is arg.i, so the log reads "hit 7".
    EventBinding bind;
    bind.target = menu;
    bind.component = "ClickProbe";
    bind.handler = "hit";
    bind.kind = HandlerArg::Int;
    bind.arg.i = 7;
    b.onClick.bindings.push_back(bind);
    click(at({0, 0}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"hit 7", "B"}));
}

TEST_F(Dispatch, ASliderJumpsToThePressAndFollowsTheDrag) {
    GameObject& canvas = makeCanvas();
    GameObject& go = makeImage("Speed", canvas, {0, 0}, {1000, 40});
    auto& s = go.addComponent<Slider>();
    s.minValue = 0;
    s.maxValue = 10;
    GameObject& fillArea = makeRect("FillArea", go, {0, 0}, {0, 0});
    fillArea.getComponent<RectTransform>()->stretchToParent();
    GameObject& fill = makeImage("Fill", fillArea, {0, 0}, {0, 0});
    s.fillRect = fill.getComponent<RectTransform>();
    int changes = 0;
    s.onValueChanged.addListener([&] { ++changes; });
    engine.frame(); // start

    // Over a width of 1000 and a range of 0 to 10, x = -250 lies at (-250 + 500) / 1000 = 0.25,
    // giving 2.5. In the same way x = 250 gives 0.75 and 7.5.
    press(at({-250, 0}));
    EXPECT_NEAR(s.value(), 2.5f, 1e-4f);
    EXPECT_TRUE(s.isDragging()) << "a slider drags from the press, without the threshold";
    move(at({250, 5}));
    EXPECT_NEAR(s.value(), 7.5f, 1e-4f);
    EXPECT_NEAR(fill.getComponent<RectTransform>()->anchorMax.x, 0.75f, 1e-4f);
    move(at({900, 0})); // past the end: clamped
    EXPECT_EQ(s.value(), 10.f);
    release(at({900, 0}));
    EXPECT_FALSE(s.isDragging());
    // 2.5, 7.5 and the clamped 10 are one change each; the release adds none.
    EXPECT_EQ(changes, 3);

    s.wholeNumbers = true;
    click(at({-140, 0})); // 3.6 -> 4
    EXPECT_EQ(s.value(), 4.f);
    s.interactable = false;
    click(at({400, 0}));
    EXPECT_EQ(s.value(), 4.f);
    s.setValue(4.f);
    EXPECT_EQ(changes, 4) << "setting the same value again is no change";
}

TEST_F(Dispatch, TogglesFlipOnClickAndAGroupKeepsOneOn) {
    GameObject& canvas = makeCanvas();
    GameObject& groupGo = makeRect("Tabs", canvas, {0, 0}, {800, 100});
    auto& group = groupGo.addComponent<ToggleGroup>();
    std::vector<Toggle*> tabs;
    std::vector<int> changes(3, 0);
    for (int i = 0; i < 3; ++i) {
        // The tabs are centred at x = -250, 0 and 250 and are 200 wide, so they do not overlap and
        // a click at a centre reaches exactly one.
        GameObject& t = makeImage("Tab" + std::to_string(i), groupGo, {-250.f + 250.f * i, 0}, {200, 100});
        GameObject& mark = makeImage("Check", t, {0, 0}, {50, 50});
        auto& tg = t.addComponent<Toggle>();
        tg.isOn = i == 0;
        tg.graphic = mark.getComponent<Image>();
        tg.group = group;
        tg.onValueChanged.addListener([&changes, i] { ++changes[i]; });
        tabs.push_back(&tg);
    }
    // Runs a frame first, so that the check marks have been matched to isOn before they are looked
    // at.
    engine.frame();
    EXPECT_FALSE(tabs[1]->graphic->enabled()) << "the check mark shows the state";

    click(at({0, 0})); // tab 1
    EXPECT_FALSE(tabs[0]->isOn);
    EXPECT_TRUE(tabs[1]->isOn);
    EXPECT_TRUE(tabs[1]->graphic->enabled());
    // Switching tab 1 on makes the group switch tab 0 off, and both report it: one change each,
    // none for tab 2.
    EXPECT_EQ(changes, (std::vector<int>{1, 1, 0}));
    click(at({0, 0})); // the last one on cannot be switched off
    EXPECT_TRUE(tabs[1]->isOn);
    group.allowSwitchOff = true;
    click(at({0, 0}));
    EXPECT_FALSE(tabs[1]->isOn);
    EXPECT_FALSE(group.anyTogglesOn());

    // Without a group a toggle simply flips.
    tabs[2]->group = nullptr;
    // The first click switches tab 2 on and the second off, which is why isOn is false again while
    // two changes are counted.
    click(at({250, 0}));
    click(at({250, 0}));
    EXPECT_FALSE(tabs[2]->isOn);
    EXPECT_EQ(changes[2], 2);
}

} // namespace
} // namespace engine::test

namespace engine::test {
namespace {

class Copies : public UiFixture {};

TEST_F(Copies, ACopyTakesTheSettingsButNotPressesDragsOrCodeListeners) {
    GameObject& canvas = makeCanvas();
    GameObject& go = makeImage("Btn", canvas, {0, 0}, {200, 100});
    auto& b = go.addComponent<Button>();
    b.pressedColor = {1, 0, 0, 1};
    int clicks = 0;
    b.onClick.addListener([&] { ++clicks; });
    // Bindings are settings and go along with the copy; the listener above is code and does not.
    // An empty binding is enough to be counted.
    b.onClick.bindings.push_back(EventBinding{});
    // The press stays down while the copy is made, so a copy that took over run-time state would
    // show up as pressed.
    press(at({0, 0}));
    ASSERT_TRUE(b.isPressed());

    GameObject& copy = engine.instantiate(go, &canvas.transform());
    auto* c = copy.getComponent<Button>();
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->isPressed());
    EXPECT_EQ(c->pressedColor, b.pressedColor);
    EXPECT_EQ(c->onClick.listenerCount(), 0u);
    EXPECT_EQ(c->onClick.bindings.size(), 1u);
    EXPECT_EQ(copy.getComponent<RectTransform>()->sizeDelta, (Vec2{200, 100}));
    // The copy lies in the same place as the original and is a later sibling. The release is thus
    // over a different button than the press, and neither one clicks.
    release(at({0, 0}));
    EXPECT_EQ(clicks, 0) << "the copy is on top now and took nothing from the press on the original";
}

} // namespace
} // namespace engine::test

namespace engine::test {
namespace {

class Trigger : public UiFixture {};

TEST_F(Trigger, ASwipeOnAPageReachesItsBindingsAndAButtonOnThePageStillClicks) {
    GameObject& canvas = makeCanvas();
    GameObject& page = makeImage("Page", canvas, {0, 0}, {0, 0});
    page.getComponent<RectTransform>()->stretchToParent();
    auto& trig = page.addComponent<EventTrigger>();
    std::vector<std::string> log;
    trig.onBeginDragEvent.addListener([&] { log.push_back("begin"); });
    trig.onEndDragEvent.addListener([&] { log.push_back("end"); });
    trig.onPointerClickEvent.addListener([&] { log.push_back("click"); });
    GameObject& next = makeImage("Next", page, {600, -400}, {200, 100});
    next.addComponent<Button>().onClick.addListener([&] { log.push_back("next"); });

    press(at({-300, 0}));
    // A move of 400 units is enough to count as a drag, yet the release is still over the page
    // that took the press.
    move(at({100, 0}));
    release(at({100, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "end", "click"}))
        << "the page handles both, so the swipe does not cancel its own click";
    log.clear();
    // The button takes this press before the page does, so the page's click listener stays silent.
    click(at({600, -400}));
    EXPECT_EQ(log, (std::vector<std::string>{"next"}));
}

} // namespace
} // namespace engine::test
