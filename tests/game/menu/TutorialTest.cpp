// The tutorial canvas from its resource, played through its buttons.
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/platform/Device.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/ScriptedPlay.h"
#include "game/match/GUIManager.h"
#include "game/match/GUIScreenSpace.h"
#include "game/menu/TutorialManager.h"

#include <gtest/gtest.h>

#include <memory>

using engine::GameObject;

namespace {

struct Tutorial : ::testing::Test {
    engine::SettingsStore store;
    std::unique_ptr<engine::Engine> eng;
    GUIManager* match = nullptr;
    GameObject *joyLeft = nullptr, *joyRight = nullptr, *missions = nullptr;
    TutorialManager* tut = nullptr;

    void SetUp() override {
        // The store goes in before the engine exists, so components that start later read this
        // one.
        engine::SettingsStore::setInstance(&store);
        store.setInt("NEVERSHOWAGAIN", 1); // the match controller makes no tutorial of its own here
        eng = std::make_unique<engine::Engine>();
        engine::Scene& s = eng->activeScene();
        GameObject& m = s.createObject("Match");
        match = &m.addComponent<GUIManager>();
        GUIManager::Instance = match;
        auto& hud = s.createObject("HUD").addComponent<GUIScreenSpace>();
        GUIScreenSpace::Instance = &hud;
        joyLeft = &s.createObject("canvasJoyLeft");
        joyRight = &s.createObject("canvasJoyRight");
        hud.canvasJoyLeft = joyLeft;
        hud.canvasJoyRight = joyRight;
        missions = &s.createObject("MissionPanel");
        match->MissionPanel = missions;
        // The match controller starts first; it would make a tutorial of its own on a first match.
        store.setInt("NEVERSHOWAGAIN", 1);
        // This frame must run while the flag is still 1. Only afterwards does it drop to 0, the
        // state in which the tests open the tutorial.
        eng->frame();
        store.setInt("NEVERSHOWAGAIN", 0);
        missions->setActive(false); // the match hides it while the tutorial shows
    }
    void TearDown() override {
        // The engine goes first, while the singletons and the store its objects may use are still
        // set. The pointers are then cleared so that nothing dangles into the next test.
        eng.reset();
        GUIManager::Instance = nullptr;
        GUIScreenSpace::Instance = nullptr;
        engine::SettingsStore::setInstance(nullptr);
    }
    // Returns nothing because ASSERT_TRUE needs a void function; the result is left in tut
    // instead.
    void open() {
        GameObject* t = engine::Resources::load("canvasTutorial");
        ASSERT_TRUE(t);
        tut = eng->instantiate(*t).getComponent<TutorialManager>();
        ASSERT_TRUE(tut);
        eng->frame();
    }
    // A null reference counts as not shown. Only the object's own flag is read, so a child of a
    // hidden page can still count as shown.
    static bool shown(const engine::Ref<GameObject>& g) { return g && g->activeSelf(); }
};

TEST_F(Tutorial, ChoosingTheRightHandStoresItAndShowsTheRightHandJoystickAtOnce) {
    store.setInt("JOY_LEFT", 0);
    open();
    EXPECT_TRUE(shown(tut->joystickTip));
    EXPECT_FALSE(shown(tut->ControlTip));
    EXPECT_TRUE(joyLeft->activeSelf()) << "opening re-applies the stored left-hand side";
    // The blocking panel is active on the side that is not in use.
    EXPECT_FALSE(shown(tut->panelBlockLeft));
    EXPECT_TRUE(shown(tut->panelBlockRight));

    ASSERT_TRUE(engine::scripted::press("/canvasTutorial/Card/joystickTip/BtnRight"));
    // The value 1 goes with canvasJoyRight and 0 with canvasJoyLeft, the reverse of what the key
    // suggests. No frame runs after the press, so the button handler itself must make all these
    // changes.
    EXPECT_EQ(store.getInt("JOY_LEFT"), 1);
    EXPECT_TRUE(match->joystickIsLeft);
    EXPECT_TRUE(joyRight->activeSelf());
    EXPECT_FALSE(joyLeft->activeSelf());
    EXPECT_TRUE(shown(tut->panelBlockLeft));
    EXPECT_FALSE(shown(tut->panelBlockRight));
}

TEST_F(Tutorial, PagesTurnByButtonAndSwipeAndTheMarksFollow) {
    open();
    // The first sprite marks the current page and the second marks the other one.
    const auto on = tut->spr.at(0), off = tut->spr.at(1);
    EXPECT_EQ(tut->statusA->sprite, on);
    ASSERT_TRUE(engine::scripted::press("/canvasTutorial/Card/btnNext"));
    EXPECT_FALSE(tut->inTipJoy);
    EXPECT_TRUE(shown(tut->ControlTip));
    EXPECT_FALSE(shown(tut->btnNext));
    EXPECT_EQ(tut->statusA->sprite, off);
    EXPECT_EQ(tut->statusB->sprite, on);
    // Called directly, without a pointer, to stand for the swipe. From the second page it leads
    // back to the first.
    tut->dragging();
    EXPECT_TRUE(tut->inTipJoy);
    EXPECT_TRUE(shown(tut->joystickTip));
}

TEST_F(Tutorial, DoneClosesForThisMatchAndNeverShowAgainForGood) {
    struct Case {
        const char* button;
        int stored;
    } const cases[] = {{"BtnDone", 0}, {"BtnNever", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The previous case's button showed the panel, so it is hidden again; otherwise the check
        // below would pass without the button doing anything.
        missions->setActive(false);
        open();
        store.setInt("NEVERSHOWAGAIN", 0);
        // The reference turns false once its object is destroyed, whereas tut would be left
        // dangling.
        const engine::Ref<GameObject> canvas = &tut->gameObject();
        std::string why;
        ASSERT_TRUE(engine::scripted::press(std::string("/canvasTutorial/Card/") + c.button, &why)) << why;
        eng->frame();
        EXPECT_FALSE(canvas) << "the tutorial canvas is gone";
        EXPECT_TRUE(missions->activeSelf());
        EXPECT_EQ(store.getInt("NEVERSHOWAGAIN"), c.stored);
    }
}

} // namespace

TEST_F(Tutorial, TheControlsPageNamesTheKeysOnDesktopAndTheJoystickOnATouchScreen) {
    struct Case {
        bool touch;
        std::vector<std::string> lines; ///< Line1..Line4; "" for a line that is not shown
    };
    const std::vector<Case> cases = {
        {false,
         {"Steer with WASD or the arrow keys", "Hold W or Up to lift off the floor",
          "Walk a hand into a weapon to take it", "Above mid-height you fall up, not down"}},
        {true,
         {"Move the joystick to steer your fighter", "Fists and feet strike by themselves",
          "Touch a weapon to pick it up", ""}},
    };
    for (const Case& c : cases) {
        // Set before open() so that the canvas starts with this kind of device.
        engine::Device::setTouchScreen(c.touch);
        open();
        for (size_t i = 0; i < c.lines.size(); ++i) {
            const std::string path = "/canvasTutorial/Card/ControlTip/Line" + std::to_string(i + 1);
            // The line must exist even where it is hidden, as Line4 is on a touch screen. The page
            // is never turned here, which works because only the line's own flag is read.
            GameObject* line = engine::scripted::findObject(path);
            ASSERT_TRUE(line) << path;
            auto* text = line->getComponent<engine::Text>();
            const std::string shownText = line->activeSelf() && text ? text->text : "";
            EXPECT_EQ(shownText, c.lines[i]) << path << (c.touch ? " on a touch screen" : " on desktop");
        }
        // Removes this canvas before the next case, whose lookups use the same paths.
        eng->destroy(tut->gameObject());
        eng->frame();
    }
    // The override is static and would outlast this test, so it is cleared.
    engine::Device::setTouchScreen(std::nullopt);
}
