#include "UiFixture.h"

#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <map>

namespace engine::test {
namespace {

/// A small menu: a title panel (Play is the main button, Quit the back button, Options and Shop
/// beside them) and a pop-up over it (a full-screen backdrop that takes taps, OK as the main
/// button, Close as the back button).
class Keys : public UiFixture {
protected:
    std::vector<std::string> clicks;
    GameObject* canvas = nullptr;
    GameObject* popup = nullptr;
    std::map<std::string, Button*> buttons;

    Button& button(const std::string& name, GameObject& parent, Vec2 pos, int keyMain = 0, bool keyBack = false) {
        GameObject& go = makeImage(name, parent, pos, {200, 100});
        auto& b = go.addComponent<Button>();
        b.keyMain = keyMain;
        b.keyBack = keyBack;
        b.onClick.addListener([this, name] { clicks.push_back(name); });
        buttons[name] = &b;
        return b;
    }
    void SetUp() override {
        UiFixture::SetUp();
        canvas = &makeCanvas();
        button("Play", *canvas, {0, 200}, 1);
        button("Options", *canvas, {-300, 0});
        button("Shop", *canvas, {300, 0});
        button("Quit", *canvas, {0, -300}, 0, true);
        popup = &makeImage("Popup", *canvas, {0, 0}, {0, 0});
        popup->getComponent<RectTransform>()->stretchToParent();
        button("OK", *popup, {-150, 0}, 1);
        button("Close", *popup, {150, 0}, 0, true);
        popup->setActive(false);
    }
    void TearDown() override {
        in.gamepadDisconnected(0);
        UiFixture::TearDown();
    }
    void frame() {
        ui.pollInput();
        in.endFrame();
    }
    void key(int code, bool shift = false) {
        if (shift) in.keyDown(key::LeftShift);
        in.keyDown(code);
        frame();
        in.keyUp(code);
        if (shift) in.keyUp(key::LeftShift);
        frame();
    }
    void pad(GamepadButton b) {
        in.gamepadConnected(0, "pad");
        in.gamepadButton(0, b, true);
        frame();
        in.gamepadButton(0, b, false);
        frame();
    }
    std::string focus() const {
        const Selectable* s = ui.keys().focused();
        return s ? s->gameObject().name() : "";
    }
    std::string lastClick() {
        std::string last = clicks.empty() ? "" : clicks.back();
        clicks.clear();
        return last;
    }
};

TEST_F(Keys, EachKeyPressesWhatItShouldOnEachScreen) {
    struct Case {
        bool popupOpen;
        int keyCode; ///< -1: the gamepad button instead
        GamepadButton padButton;
        const char* what;
        std::string pressed; ///< "" for nothing
    };
    const std::vector<Case> cases = {
        {false, key::Return, {}, "Enter", "Play"},
        {false, key::KeypadEnter, {}, "keypad Enter", "Play"},
        {false, key::Space, {}, "Space", "Play"},
        {false, key::Escape, {}, "Escape", "Quit"},
        {false, -1, GamepadButton::South, "pad A", "Play"},
        {false, -1, GamepadButton::East, "pad B", "Quit"},
        {false, -1, GamepadButton::Start, "pad Start", "Quit"},
        {false, key::W, {}, "W (not a menu key)", ""},
        // The pop-up covers the title: its buttons answer, the title's are out of reach.
        {true, key::Return, {}, "Enter", "OK"},
        {true, key::Space, {}, "Space", "OK"},
        {true, key::Escape, {}, "Escape", "Close"},
        {true, -1, GamepadButton::South, "pad A", "OK"},
        {true, -1, GamepadButton::East, "pad B", "Close"},
        {true, -1, GamepadButton::Start, "pad Start", "Close"},
    };
    for (const Case& c : cases) {
        popup->setActive(c.popupOpen);
        if (c.keyCode >= 0)
            key(c.keyCode);
        else
            pad(c.padButton);
        EXPECT_EQ(lastClick(), c.pressed) << c.what << (c.popupOpen ? " over the pop-up" : " on the title");
        EXPECT_EQ(focus(), "") << "a main or back key shows no focus: " << c.what;
    }
}

TEST_F(Keys, TheHighestMainButtonThatCanBePressedWins) {
    buttons["Shop"]->keyMain = 2;
    key(key::Return);
    EXPECT_EQ(lastClick(), "Shop");
    buttons["Shop"]->interactable = false; // greyed: skipped, the next main one answers
    key(key::Return);
    EXPECT_EQ(lastClick(), "Play");
    buttons["Play"]->gameObject().setActive(false);
    key(key::Return); // no main button left: the focus shows on the first control
    EXPECT_EQ(lastClick(), "");
    EXPECT_EQ(focus(), "Options");
    key(key::Return);
    EXPECT_EQ(lastClick(), "Options");
}

TEST_F(Keys, AButtonCoveredByAnotherGraphicIsNotPressedEvenIfMarked) {
    // A picture drawn over Play (a later sibling) takes the taps at its centre.
    GameObject& cover = makeImage("Cover", *canvas, {0, 200}, {300, 150});
    key(key::Return);
    EXPECT_EQ(lastClick(), "");
    EXPECT_EQ(focus(), "Options") << "with no main button in reach Enter only shows the focus";
    ui.keys().clearFocus();
    cover.getComponent<Image>()->raycastTarget = false; // drawn over but lets taps through
    key(key::Return);
    EXPECT_EQ(lastClick(), "Play");
}

TEST_F(Keys, TabAndArrowsMoveAVisibleFocusThatEnterPresses) {
    key(key::Down); // the first move shows the focus on the main button
    EXPECT_EQ(focus(), "Play");
    EXPECT_TRUE(clicks.empty());
    // Play (top), Options (left), Shop (right), Quit (bottom).
    const std::vector<std::pair<int, std::string>> moves = {
        {key::Down, "Quit"},   // straight below counts nearer than the two off to the sides
        {key::Right, "Shop"},  {key::Right, "Shop"}, // nothing further right
        {key::Up, "Play"},     {key::Left, "Options"}, {key::Right, "Shop"}, {key::Left, "Options"},
        {key::Up, "Play"},
    };
    for (const auto& [k, expected] : moves) {
        key(k);
        EXPECT_EQ(focus(), expected) << "after key " << k;
    }
    key(key::Tab);
    EXPECT_EQ(focus(), "Options"); // draw order: Play, Options, Shop, Quit
    key(key::Tab);
    key(key::Tab);
    EXPECT_EQ(focus(), "Quit");
    key(key::Tab);
    EXPECT_EQ(focus(), "Play") << "Tab wraps round";
    key(key::Tab, true);
    EXPECT_EQ(focus(), "Quit") << "Shift+Tab goes back";
    key(key::Space);
    EXPECT_EQ(lastClick(), "Quit") << "Enter and Space press the focused control, not the main one";

    // The d-pad moves it too.
    pad(GamepadButton::DpadRight);
    EXPECT_EQ(focus(), "Shop");
    pad(GamepadButton::South);
    EXPECT_EQ(lastClick(), "Shop");

    // A pointer going down hides it: Enter is back to the main button.
    in.pointerDown(0, at({900, 500}));
    frame();
    in.pointerUp(0, at({900, 500}));
    frame();
    EXPECT_EQ(focus(), "");
    key(key::Return);
    EXPECT_EQ(lastClick(), "Play");
}

TEST_F(Keys, TheFocusFollowsToTheNextPanelWhenItsButtonGoesAway) {
    buttons["Play"]->onClick.addListener([this] { popup->setActive(true); });
    key(key::Tab);
    ASSERT_EQ(focus(), "Play");
    key(key::Return);
    EXPECT_EQ(lastClick(), "Play");
    frame();
    EXPECT_EQ(focus(), "OK") << "the pop-up's main button takes the focus";
    key(key::Right);
    EXPECT_EQ(focus(), "Close");
    key(key::Return);
    EXPECT_EQ(lastClick(), "Close");
}

TEST_F(Keys, WhileTheGameSteersTheArrowsAreLeftToIt) {
    key(key::Tab);
    ASSERT_EQ(focus(), "Play");
    auto steeringFrame = [&](int code) {
        KeyNavigator::steerWithDirectionsThisFrame(); // the fighter read the arrows last frame
        in.keyDown(code);
        frame();
        in.keyUp(code);
        KeyNavigator::steerWithDirectionsThisFrame();
        frame();
    };
    steeringFrame(key::Down);
    EXPECT_EQ(focus(), "Play") << "an arrow that steers moves no focus";
    steeringFrame(key::Tab);
    EXPECT_EQ(focus(), "Options") << "Tab still does";
    steeringFrame(key::Escape);
    EXPECT_EQ(lastClick(), "Quit") << "and Escape still presses the back button (pause in a fight)";
    key(key::Down); // steering stopped: the arrows are the menu's again
    EXPECT_EQ(focus(), "Quit");
}

TEST_F(Keys, AFocusedToggleFlipsAndAFocusedSliderStepsWithLeftAndRight) {
    GameObject& t = makeImage("Music", *canvas, {-300, 400}, {100, 100});
    auto& toggle = t.addComponent<Toggle>();
    toggle.isOn = true;
    GameObject& s = makeImage("Speed", *canvas, {300, 400}, {400, 60});
    auto& slider = s.addComponent<Slider>();
    slider.setValue(0.5f, false);
    engine.frame(); // start()

    key(key::Tab); // Play
    key(key::Tab, true); // back to the last control in draw order
    ASSERT_EQ(focus(), "Speed");
    key(key::Right);
    EXPECT_NEAR(slider.value(), 0.5f + KeyNavigator::kSliderStep, 1e-4f);
    key(key::Left);
    key(key::Left);
    EXPECT_NEAR(slider.value(), 0.5f - KeyNavigator::kSliderStep, 1e-4f);
    EXPECT_EQ(focus(), "Speed");
    key(key::Tab, true);
    ASSERT_EQ(focus(), "Music");
    key(key::Return);
    EXPECT_FALSE(toggle.isOn);
    key(key::Space);
    EXPECT_TRUE(toggle.isOn);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(Keys, TheFocusFrameIsDrawnAroundTheFocusedControlOnly) {
    DrawList list;
    ui.keys().draw(list);
    EXPECT_TRUE(list.empty()) << "no frame before a navigation key";
    key(key::Tab);
    ui.keys().draw(list);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.vertexCount(), 16u) << "four bars";
}

} // namespace
} // namespace engine::test
