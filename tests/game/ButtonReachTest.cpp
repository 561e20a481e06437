// Every button of every menu and fight screen takes a finger's tap. Each scene of the table is
// loaded and left to settle; then every panel of every canvas (each child of a root canvas that
// holds a button) is shown on its own, and every page inside it that starts hidden (an inactive
// object holding buttons: a shop tab, the end panel's win, loss and endless pages) is shown in
// turn. A simulated pointer goes down at the centre of each visible, interactable button and
// must press that button, through the same dispatch a real touch goes through; then the pointer
// is taken away without a click, so nothing is bought or left. A button a finger cannot reach is
// named with what the tap reached instead.
#include "menu/MenuFixture.h"

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/match/EndGameScript.h"

#include <spdlog/fmt/fmt.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Button;
using engine::GameObject;
using engine::Transform;

struct Screen {
    int w, h;
};

struct ReachCase {
    const char* scene;
    Screen screen;
    /// Objects that stay on screen whatever panel shows (a bar over every panel of the menu).
    std::vector<std::string> alwaysShown;
};

void PrintTo(const ReachCase& c, std::ostream* os) {
    *os << c.scene << " at " << c.screen.w << "x" << c.screen.h;
}

std::string caseName(const ::testing::TestParamInfo<ReachCase>& info) {
    std::string name = fmt::format("{}_{}x{}", info.param.scene, info.param.screen.w, info.param.screen.h);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

bool holdsButton(const GameObject& go) {
    return !go.getComponentsInChildren<Button>(true).empty();
}

/// Holds a button or anything else that takes pointers (a veil).
bool takesPointers(const GameObject& go) {
    if (holdsButton(go)) return true;
    for (const engine::Graphic* g : go.getComponentsInChildren<engine::Graphic>(true))
        if (g->raycastTarget) return true;
    return false;
}

/// Inside every RectMask2D above it, so not scrolled out of its view.
bool insideMasks(const GameObject& go, engine::Vec2 p) {
    for (const Transform* t = go.transform().parent(); t; t = t->parent()) {
        const GameObject& up = t->gameObject();
        const auto* mask = up.getComponent<engine::RectMask2D>();
        const auto* rt = up.getComponent<engine::RectTransform>();
        if (mask && mask->enabled() && rt && !rt->screenRect().contains(p)) return false;
    }
    return true;
}

/// Puts back the activity of every object it saw when it goes.
class ActivityGuard {
public:
    explicit ActivityGuard(engine::Engine& e) {
        e.forEachLiveObject([&](GameObject& go) { saved.push_back({&go, go.activeSelf()}); });
    }
    ~ActivityGuard() {
        for (auto& [ref, on] : saved)
            if (GameObject* go = ref.get(); go && go->activeSelf() != on) go->setActive(on);
    }

private:
    std::vector<std::pair<engine::Ref<GameObject>, bool>> saved;
};

struct ButtonReach : menu::MenuTest, ::testing::WithParamInterface<ReachCase> {
    engine::UiSystem ui;
    engine::Input& in = engine::Input::instance();
    std::vector<std::string> failures;
    int checked = 0;

    void SetUp() override {
        menu::MenuTest::SetUp();
        in.reset();
        in.endFrame();
        eng->addSystem(&ui);
        engine::Canvas::setScreenSize({static_cast<float>(GetParam().screen.w),
                                       static_cast<float>(GetParam().screen.h)});
        // Stock in every booster, so the pause panel's buttons are live.
        for (const char* key : {"BOOSTER_HEALTH", "BOOSTER_STRENGH", "BOOSTER_KILL"})
            store.setInt(key, 3);
    }
    void TearDown() override {
        eng->removeSystem(&ui);
        in.reset();
        in.endFrame();
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        menu::MenuTest::TearDown();
    }

    /// A finger goes down at the centre of `b`: true if `b` took it. The finger is then taken
    /// away without a release (as when a window loses focus), so no click follows.
    bool tapReaches(Button& b, engine::Vec2 p) {
        in.pointerDown(9, p);
        ui.dispatch(in);
        const bool reached = b.isPressed();
        in.reset();
        ui.dispatch(in);
        in.endFrame();
        return reached;
    }

    void checkButtonsIn(GameObject& region, const std::string& shown) {
        for (Button* b : region.getComponentsInChildren<Button>()) {
            GameObject& go = b->gameObject();
            if (!b->isActiveAndEnabled() || !b->isInteractable()) continue;
            const auto at = engine::scripted::tapPoint(go);
            if (!at) continue;
            const engine::Vec2 p = *at;
            if (p.x < 0 || p.y < 0 || p.x > static_cast<float>(engine::Screen::width) ||
                p.y > static_cast<float>(engine::Screen::height) || !insideMasks(go, p))
                continue; // not on the screen: scrolled away or off its edge
            ++checked;
            if (tapReaches(*b, p)) continue;
            GameObject* target = engine::UiSystem::pressTargetAt(p);
            engine::Graphic* hit = engine::UiSystem::raycast(p);
            failures.push_back(fmt::format(
                "{} with {} shown: a tap at the centre ({:.0f}, {:.0f}) of {} reaches {}", GetParam().scene, shown,
                p.x, p.y, engine::scripted::pathOf(go),
                target ? engine::scripted::pathOf(*target)
                       : hit ? engine::scripted::pathOf(hit->gameObject()) + " (which presses nothing)"
                             : std::string("nothing that takes pointers")));
        }
    }

    /// Checks the buttons of `region` as it is, then shows each page inside it that starts
    /// hidden (with its sibling pages hidden) and checks that page the same way.
    void auditRegion(GameObject& region, const std::string& shown) {
        checkButtonsIn(region, shown);
        std::vector<GameObject*> pages;
        std::function<void(GameObject&)> findPages = [&](GameObject& go) {
            for (Transform* c : go.transform().children()) {
                GameObject& child = c->gameObject();
                if (!holdsButton(child)) continue;
                if (!child.activeSelf())
                    pages.push_back(&child);
                else
                    findPages(child);
            }
        };
        findPages(region);
        for (GameObject* page : pages) {
            ActivityGuard guard(*eng);
            // The other pages beside it (holders of buttons, not buttons themselves) make way.
            for (Transform* sibling : page->transform().parent()->children()) {
                GameObject& other = sibling->gameObject();
                if (&other != page && other.activeSelf() && holdsButton(other) && !other.getComponent<Button>())
                    other.setActive(false);
            }
            page->setActive(true);
            if (!page->activeInHierarchy()) continue;
            auditRegion(*page, engine::scripted::pathOf(*page));
        }
    }
};

TEST_P(ButtonReach, EveryVisibleButtonOfEveryPanelTakesATapAtItsCentre) {
    const ReachCase& c = GetParam();
    store.setInt("NEVERSHOWAGAIN", 0); // the tutorial shows in a fight: it is a panel too
    ASSERT_TRUE(eng->loadSceneNow(c.scene));
    eng->stepRealSeconds(1.5); // past the fade-in

    // Every child of a root canvas that takes pointers; those holding buttons are the panels.
    std::vector<engine::Ref<GameObject>> parts, panels;
    for (engine::Canvas* canvas : ui.rootCanvases())
        for (Transform* child : canvas->transform().children()) {
            GameObject& go = child->gameObject();
            if (!takesPointers(go)) continue;
            parts.push_back(&go);
            if (holdsButton(go)) panels.push_back(&go);
        }
    ASSERT_FALSE(panels.empty()) << "no canvas with buttons in " << c.scene;
    auto always = [&](const GameObject& go) {
        const std::string path = engine::scripted::pathOf(go);
        for (const std::string& a : c.alwaysShown)
            if (a == path) return true;
        return false;
    };

    for (const engine::Ref<GameObject>& ref : panels) {
        GameObject* panel = ref.get();
        if (!panel) continue;
        const std::string path = engine::scripted::pathOf(*panel);
        ActivityGuard guard(*eng);
        // This panel alone: everything else on every canvas that takes pointers hidden, the bars
        // that always show left as they are.
        for (const engine::Ref<GameObject>& other : parts)
            if (GameObject* o = other.get(); o && o != panel && !always(*o)) o->setActive(false);
        panel->setActive(true);
        eng->frame(); // its scripts start and wake as when the game shows it
        if (!panel->activeInHierarchy()) {
            ADD_FAILURE() << c.scene << ": " << path << " hid itself again at once";
            continue;
        }
        if (auto* end = panel->getComponent<EndGameScript>()) {
            // The end panel's pages are the game's own: a win, a loss, an endless run's end.
            const std::pair<const char*, std::function<void()>> pages[] = {
                {"win", [end] { end->onWin(); }},
                {"loss", [end] { end->_onLose(false); }},
                {"endless end", [end] { end->_onLose(true); }}};
            for (const auto& [name, showPage] : pages) {
                ActivityGuard page(*eng);
                showPage();
                checkButtonsIn(*panel, path + " (" + name + ")");
            }
            continue;
        }
        auditRegion(*panel, path);
    }
    EXPECT_GT(checked, 0) << "no button was on screen to tap in " << c.scene;
    for (const std::string& f : failures)
        ADD_FAILURE() << f;
}

const Screen kLandscape{1280, 720}, kPhone{1560, 720}, kPortrait{720, 1280};
const std::vector<std::string> kMenuBars{"/Canvas/TopBar"};

INSTANTIATE_TEST_SUITE_P(
    Scenes, ButtonReach,
    ::testing::Values(ReachCase{"Menu", kLandscape, kMenuBars}, ReachCase{"Menu", kPhone, kMenuBars},
                      ReachCase{"Menu", kPortrait, kMenuBars}, ReachCase{"Classic_1", kLandscape, {}},
                      ReachCase{"Classic_1", kPortrait, {}}, ReachCase{"Hazard_1", kLandscape, {}},
                      ReachCase{"Brawl_1", kLandscape, {}}, ReachCase{"Boss_1", kLandscape, {}},
                      ReachCase{"Arena", kLandscape, {}}, ReachCase{"EndlessMode", kLandscape, {}},
                      ReachCase{"EndlessMode", kPortrait, {}}, ReachCase{"2 Player", kLandscape, {}},
                      ReachCase{"2PlayerBoxer", kLandscape, {}}),
    caseName);

} // namespace
