// Scripted presses go where a finger would: a press by path works only when a tap at the
// button's centre reaches that button, and a failed one says what the tap reached instead.
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScriptedPlay.h"

#include <functional>

namespace engine::test {
namespace {

// Lays out small screens around a button at /Canvas/Panel/Go and checks that the scripted press,
// the two queries beside it and a real pointer click all give the same verdict. The fixture makes
// its inherited helpers public because the layout lambdas in the case table are not members. Each
// case builds its screen first, then the parameterised test presses by path, compares the reason
// text, and clicks at the tap point. The click counter is shared by both kinds of press, so the
// second is judged by its difference. The last test covers the list of pressable paths.
class ScriptedPress : public UiFixture {
public:
    using UiFixture::click;
    using UiFixture::makeCanvas;
    using UiFixture::makeImage;
    using UiFixture::makeRect;
    int clicks = 0; ///< of the button named "Go"
    /// A 200x100 button at `pos` whose own Image takes pointers unless `ownGraphic` is false.
    GameObject& button(const std::string& name, GameObject& parent, Vec2 pos, bool ownGraphic = true) {
        GameObject& go = ownGraphic ? makeImage(name, parent, pos, {200, 100}) : makeRect(name, parent, pos, {200, 100});
        // Every button gets the listener, but only "Go" adds to the count, so a press that lands
        // on "Other" still leaves it at 0. The name is captured by copy because the argument is
        // often a temporary that dies when this call returns.
        go.addComponent<Button>().onClick.addListener([this, name] { clicks += name == "Go"; });
        return go;
    }
};

struct PressCase {
    // Also becomes the test's name suffix, so it must be unique in the table and hold only
    // characters googletest accepts there.
    const char* name;
    /// Builds the screen around /Canvas/Panel/Go; leaves nothing else to do.
    std::function<void(ScriptedPress&, GameObject& canvas, GameObject& panel)> build;
    bool pressable;
    /// Words the failure must contain (empty when pressable).
    std::vector<std::string> why;
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// PressCase; without it a failing case would not be printed by its name.
void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.name;
}

class ScriptedPressCases : public ScriptedPress, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ScriptedPressCases, APressWorksOnlyWhereATapAtTheCentreWouldPressTheButton) {
    const PressCase& c = GetParam();
    GameObject& canvas = makeCanvas();
    // Same size as the reference screen and centred, so a button at {0, 0} has its centre at
    // screen point (960, 540).
    GameObject& panel = makeRect("Panel", canvas, {0, 0}, {1920, 1080});
    c.build(*this, canvas, panel);

    std::string why;
    EXPECT_EQ(scripted::press("/Canvas/Panel/Go", &why), c.pressable) << why;
    EXPECT_EQ(clicks, c.pressable ? 1 : 0);
    EXPECT_EQ(scripted::pressableButton("/Canvas/Panel/Go") != nullptr, c.pressable);
    // Checked in both directions: a pressable button must give no reason, and an unpressable one
    // must give some.
    EXPECT_EQ(scripted::whyNotPressable("/Canvas/Panel/Go").empty(), c.pressable);
    for (const std::string& w : c.why)
        EXPECT_NE(why.find(w), std::string::npos) << "\"" << why << "\" lacks \"" << w << "\"";

    // A real tap at the same point, when it is on the screen, agrees.
    const int before = clicks;
    // Null in the "Missing" case, and inactive through its parent in "Hidden"; the next line gives
    // no point for either, so the click is skipped.
    GameObject* go = scripted::findObject("/Canvas/Panel/Go");
    const auto p = go && go->activeInHierarchy() ? scripted::tapPoint(*go) : std::nullopt;
    // "OffTheScreen" stops here: its centre is at x = 960 + 1200 = 2160, past 1920.
    if (p && p->x >= 0 && p->x <= 1920 && p->y >= 0 && p->y <= 1080) {
        click(*p);
        // A pressable case has already counted 1 from the scripted press, so the click must take
        // the count from 1 to 2.
        EXPECT_EQ(clicks - before, c.pressable ? 1 : 0) << "a pointer tap at the centre";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScriptedPressCases,
    ::testing::Values(
        PressCase{"Plain", [](ScriptedPress& t, GameObject&, GameObject& p) { t.button("Go", p, {0, 0}); }, true, {}},
        PressCase{"OnlyAChildGraphicTakesPointers",
                  [](ScriptedPress& t, GameObject&, GameObject& p) {
                      GameObject& b = t.button("Go", p, {0, 0}, false);
                      t.makeImage("Face", b, {0, 0}, {200, 100}); // a child's hit goes up to the button
                  },
                  true,
                  {}},
        PressCase{"NoGraphicTakesPointers",
                  [](ScriptedPress& t, GameObject&, GameObject& p) {
                      GameObject& b = t.button("Go", p, {0, 0}, false);
                      // The button has no Image of its own, so turning off its only child graphic
                      // leaves nothing for the tap to hit.
                      t.makeImage("Face", b, {0, 0}, {200, 100}).getComponent<Image>()->raycastTarget = false;
                  },
                  false,
                  {"/Canvas/Panel/Go:", "(960, 540)", "reaches no graphic that takes pointers"}},
        PressCase{"OnlyAnOverlayThatIsHiddenTakesPointers",
                  [](ScriptedPress& t, GameObject&, GameObject& p) {
                      // The pause panel's boosters: the graphic under the button that takes
                      // pointers is its "empty" cover, hidden while there is stock.
                      GameObject& b = t.button("Go", p, {0, 0}, false);
                      t.makeImage("Face", b, {0, 0}, {200, 100}).getComponent<Image>()->raycastTarget = false;
                      t.makeImage("Block", b, {0, 0}, {200, 100}).setActive(false);
                      // Sibling index 0 puts the veil behind the button, so the tap falls through
                      // to it and the reason has an object to name.
                      t.makeImage("Veil", p, {0, 0}, {1920, 1080}).transform().setSiblingIndex(0);
                  },
                  false,
                  {"reaches /Canvas/Panel/Veil, which presses nothing"}},
        PressCase{"CoveredByALaterPanel",
                  [](ScriptedPress& t, GameObject& canvas, GameObject& p) {
                      t.button("Go", p, {0, 0});
                      GameObject& popup = t.makeRect("Popup", canvas, {0, 0}, {1920, 1080});
                      // The popup comes after the panel under the same canvas, so its veil lies
                      // over the button.
                      t.makeImage("Veil", popup, {0, 0}, {1920, 1080});
                  },
                  false,
                  {"reaches /Canvas/Popup/Veil, which presses nothing", "a player cannot press it"}},
        PressCase{"CoveredByAnotherButton",
                  [](ScriptedPress& t, GameObject&, GameObject& p) {
                      t.button("Go", p, {0, 0});
                      // Spans x from 910 to 1110, which takes in the centre of "Go" at 960; being
                      // the later sibling, it wins the tap.
                      t.button("Other", p, {50, 0});
                  },
                  false,
                  {"reaches /Canvas/Panel/Other instead"}},
        PressCase{"ACoverThatLetsPointersThrough",
                  [](ScriptedPress& t, GameObject& canvas, GameObject& p) {
                      t.button("Go", p, {0, 0});
                      GameObject& toast = t.makeImage("Toast", canvas, {0, 0}, {1920, 1080});
                      toast.addComponent<CanvasGroup>().blocksRaycasts = false;
                  },
                  true,
                  {}},
        PressCase{"OnAHigherCanvasAboveACover",
                  [](ScriptedPress& t, GameObject& canvas, GameObject& p) {
                      t.button("Go", p, {0, 0});
                      // Order 5 keeps this canvas in front of "Low", although "Low" is created
                      // later and its veil fills the screen.
                      canvas.getComponent<Canvas>()->sortingOrder = 5;
                      GameObject& low = t.makeCanvas("Low", 1);
                      t.makeImage("Veil", low, {0, 0}, {1920, 1080});
                  },
                  true,
                  {}},
        PressCase{"ScrolledOutOfItsView",
                  [](ScriptedPress& t, GameObject&, GameObject& p) {
                      // The panel is a 400x200 view; the button sits below its bottom edge.
                      p.getComponent<RectTransform>()->sizeDelta = {400, 200};
                      p.addComponent<RectMask2D>();
                      // The button's centre is 300 units from the view's centre, while the view
                      // reaches only 100, so the mask clips it even though the point is still on
                      // the screen.
                      t.button("Go", p, {0, 300});
                  },
                  false,
                  {"outside /Canvas/Panel, which clips it"}},
        PressCase{"OffTheScreen",
                  [](ScriptedPress& t, GameObject&, GameObject& p) { t.button("Go", p, {1200, 0}); },
                  false,
                  {"is off the 1920x1080 screen"}},
        PressCase{"Hidden",
                  [](ScriptedPress& t, GameObject&, GameObject& p) {
                      t.button("Go", p, {0, 0});
                      // Hides the parent, not the button, so the reason must name the ancestor
                      // that is inactive.
                      p.setActive(false);
                  },
                  false,
                  {"hidden (/Canvas/Panel is inactive)"}},
        PressCase{"NotInteractable",
                  [](ScriptedPress& t, GameObject&, GameObject& p) {
                      t.button("Go", p, {0, 0}).getComponent<Button>()->interactable = false;
                  },
                  false,
                  {"not interactable"}},
        PressCase{"NotAButton",
                  [](ScriptedPress& t, GameObject&, GameObject& p) { t.makeImage("Go", p, {0, 0}, {200, 100}); },
                  false,
                  {"not a button"}},
        PressCase{"Missing", [](ScriptedPress&, GameObject&, GameObject&) {}, false, {"no such object"}}),
    [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

TEST_F(ScriptedPress, TheListOfPressablePathsHoldsOnlyWhatATapReaches) {
    GameObject& canvas = makeCanvas();
    GameObject& panel = makeRect("Panel", canvas, {0, 0}, {1920, 1080});
    button("Play", panel, {0, 200});
    button("Shop", panel, {0, 0});
    button("Shop", panel, {0, -200}); // same path as the one before: no path names it
    button("Locked", panel, {400, 0}).getComponent<Button>()->interactable = false;
    GameObject& under = button("Under", panel, {-400, 0});
    // Drawn after "Under" and larger than it, so it takes the tap at that button's centre; it ends
    // 250 units left of the middle, clear of "Play" and "Shop".
    makeImage("Cover", panel, {-400, 0}, {300, 200});
    (void)under;
    // The vectors are compared whole, so order counts and the duplicated "Shop" path must appear
    // just once.
    EXPECT_EQ(scripted::pressablePaths(), (std::vector<std::string>{"/Canvas/Panel/Play", "/Canvas/Panel/Shop"}));
}

} // namespace
} // namespace engine::test
