// A first session from a fresh data folder played with a finger alone: no keys, no object paths.
// Every step is a simulated touch that goes down and up at a screen position, fed through Input as
// the platform's event pump would feed it, and dispatched by the UI like any touch. Where to tap
// is read off the screen as a player reads it: the label drawn on a button ("PLAY", "FIGHT!",
// "HEALTH"), or, for the pause button that has only an icon, the one control in the top band of
// the fight screen. A tap that does not reach a button fails and says what it reached.
#include "FirstSessionFixture.h"

#include "engine/core/Clock.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/match/HeadlessSession.h"
#include "game/movement/AutoplayBot.h"
#include "game/movement/PlayerTwoBot.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {

/// A label as the player reads it: upper case, runs of white space as one space.
std::string readAs(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (space && (out.empty() || out.back() == ' ')) continue;
        out += space ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

struct Label {
    std::string text;
    engine::Vec2 centre; ///< screen pixels
};

class TapSession : public FirstSession {
protected:
    TapSession() : FirstSession(true, "taps") {}
    static constexpr int kFinger = 1; // a touch, not the mouse

    /// Every label drawn on the screen now, bottom first: visible text inside the screen and
    /// inside the views that clip it.
    std::vector<Label> labels() const {
        std::vector<Label> out;
        for (const engine::UiSystem::Entry& e : engine::UiSystem::entriesInDrawOrder()) {
            const auto* text = dynamic_cast<const engine::Text*>(e.graphic);
            if (!text || text->text.empty() || e.frame.alpha * text->color.a < 0.1f) continue;
            const engine::Vec2 c = e.screen.center();
            if (c.x < 0 || c.y < 0 || c.x > 1280 || c.y > 720 || (e.clipped && !e.clip.contains(c))) continue;
            out.push_back({readAs(text->text), c});
        }
        return out;
    }
    std::string screenList() const {
        std::string all;
        for (const Label& l : labels()) all += "[" + l.text + "] ";
        return all;
    }
    /// The button a touch going down at `p` would press now, or nullptr.
    static engine::Button* buttonAt(engine::Vec2 p) {
        engine::GameObject* target = engine::UiSystem::pressTargetAt(p);
        auto* b = target ? target->getComponent<engine::Button>() : nullptr;
        return b && b->isInteractable() ? b : nullptr;
    }
    /// Where the topmost `label` is drawn over a button that a touch there would press.
    std::optional<engine::Vec2> labelOnAButton(const std::string& label) const {
        const std::vector<Label> all = labels();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->text == label && buttonAt(it->centre)) return it->centre;
        return std::nullopt;
    }
    bool shows(const std::string& label) const {
        for (const Label& l : labels())
            if (l.text == label) return true;
        return false;
    }

    /// A finger goes down at `p` in one frame and comes up there in the next.
    void tapAt(engine::Vec2 p) {
        in.pointerDown(kFinger, p);
        eng->frame();
        in.pointerUp(kFinger, p);
        eng->frame();
    }
    /// Waits for `label` to show on a button a finger can press, and taps it there.
    void tap(const std::string& label, double seconds = 10.0) {
        std::optional<engine::Vec2> at;
        const bool seen = waitFor([&] { return (at = labelOnAButton(label)).has_value(); }, seconds);
        if (!seen) {
            std::string reached;
            for (const Label& l : labels())
                if (l.text == label) {
                    engine::Graphic* hit = engine::UiSystem::raycast(l.centre);
                    reached += fmt::format(" a tap on it at ({:.0f}, {:.0f}) reaches {};", l.centre.x, l.centre.y,
                                           hit ? engine::scripted::pathOf(hit->gameObject()) : "nothing");
                }
            FAIL() << "no button reading \"" << label << "\" a finger can press;"
                   << (reached.empty() ? " it is not on the screen;" : reached) << " on screen: " << screenList();
        }
        tapAt(*at);
    }
    /// Taps `label` on the row that `row` names (the switch beside "MUSIC"): of the buttons
    /// reading `label`, the one nearest to the row's name in height.
    void tapInRow(const std::string& row, const std::string& label) {
        std::optional<engine::Vec2> at;
        const bool seen = waitFor([&] {
            const std::vector<Label> all = labels();
            const auto name = std::find_if(all.rbegin(), all.rend(), [&](const Label& l) { return l.text == row; });
            if (name == all.rend()) return false;
            at.reset();
            for (const Label& l : all)
                if (l.text == label && buttonAt(l.centre) &&
                    (!at || std::abs(l.centre.y - name->centre.y) < std::abs(at->y - name->centre.y)))
                    at = l.centre;
            return at.has_value();
        });
        ASSERT_TRUE(seen) << "no \"" << label << "\" a finger can press on the " << row << " row; on screen: "
                          << screenList();
        tapAt(*at);
    }
    /// The one button a finger can press in the band from `top` to `bottom` (fractions of the
    /// screen height) of the screen, found by touching across it: the pause icon of a fight.
    std::optional<engine::Vec2> onlyButtonInBand(float top, float bottom) const {
        std::optional<engine::Vec2> found;
        engine::Button* first = nullptr;
        for (float y = top * 720; y <= bottom * 720; y += 8)
            for (float x = 4; x < 1280; x += 8)
                if (engine::Button* b = buttonAt({x, y})) {
                    if (first && b != first) return std::nullopt; // more than one: not what we look for
                    if (!first) {
                        first = b;
                        found = engine::Vec2{x, y};
                    }
                }
        return found;
    }
    void tapPause() {
        std::optional<engine::Vec2> at;
        ASSERT_TRUE(waitFor([&] { return (at = onlyButtonInBand(0.f, 0.15f)).has_value(); }))
            << "no pause button at the top of the fight; on screen: " << screenList();
        tapAt(*at + engine::Vec2{4, 4});
    }
    bool fightRunning() const { return engine::Time::timeScale > 0 && !BadLogic::pause; }
    void botTakesPlayerOne() {
        if (engine::GameObject* p = eng->findWithTag("Player"); p && !p->getComponent<AutoplayBot>())
            p->addComponent<AutoplayBot>();
    }
    /// Taps through the tutorial's pages (NEXT, then DONE) when it shows.
    void closeTutorial() {
        ASSERT_TRUE(waitFor([&] { return labelOnAButton("NEXT") || labelOnAButton("DONE"); }))
            << "the tutorial shows on a first match; on screen: " << screenList();
        if (labelOnAButton("NEXT")) {
            ASSERT_NO_FATAL_FAILURE(tap("NEXT"));
        }
        ASSERT_NO_FATAL_FAILURE(tap("DONE"));
    }
};

TEST_F(TapSession, AFirstSessionWithAFingerAlone) {
    ASSERT_EQ(scene(), "Menu");

    // The daily reward is up on a first launch: a tap on today's card takes its coins.
    const int coinsBefore = store().getInt("COIN", 0);
    ASSERT_NO_FATAL_FAILURE(tap("DAY 1"));
    EXPECT_GT(store().getInt("COIN", 0), coinsBefore) << "the tap collected the daily reward";
    // The collected card stays in view for a moment (or until a tap, which only goes on to the
    // title screen): let it close by itself.
    settle(2.0);

    // PLAY, CAMPAIGN, the Classic card, level 1.
    ASSERT_NO_FATAL_FAILURE(tap("PLAY"));
    ASSERT_NO_FATAL_FAILURE(tap("CAMPAIGN"));
    ASSERT_NO_FATAL_FAILURE(tap("CLASSIC"));
    ASSERT_NO_FATAL_FAILURE(tap("1"));
    ASSERT_TRUE(waitFor([&] { return scene() == "Classic_1"; })) << "level 1 opens; on screen: " << screenList();

    // The tutorial, FIGHT!, and the bot steers the fight (the menus are taps only).
    ASSERT_NO_FATAL_FAILURE(closeTutorial());
    ASSERT_NO_FATAL_FAILURE(tap("FIGHT!"));
    ASSERT_TRUE(waitFor([&] { return fightRunning(); })) << "FIGHT! starts the countdown and the fight";
    botTakesPlayerOne();
    ASSERT_TRUE(waitFor([&] { return BadLogic::win || BadLogic::lose; }, 150.0));
    ASSERT_TRUE(BadLogic::win) << "the bot wins level 1 (seed 3)";

    // MENU, and back in: level 2 is open (the win stored its unlock when it was judged).
    ASSERT_NO_FATAL_FAILURE(tap("MENU", 15.0));
    ASSERT_TRUE(waitFor([&] { return scene() == "Menu"; })) << screenList();
    ASSERT_NO_FATAL_FAILURE(tap("PLAY"));
    ASSERT_NO_FATAL_FAILURE(tap("CAMPAIGN"));
    ASSERT_NO_FATAL_FAILURE(tap("CLASSIC"));
    ASSERT_NO_FATAL_FAILURE(tap("2"));
    ASSERT_TRUE(waitFor([&] { return scene() == "Classic_2"; })) << "level 2 is open; on screen: " << screenList();

    // Pause, and a booster used from the pause panel: the stock goes from 3 to 2.
    ASSERT_NO_FATAL_FAILURE(closeTutorial());
    ASSERT_NO_FATAL_FAILURE(tap("FIGHT!"));
    ASSERT_TRUE(waitFor([&] { return fightRunning(); }));
    settle(1.0);
    ASSERT_NO_FATAL_FAILURE(tapPause());
    ASSERT_TRUE(waitFor([&] { return shows("PAUSED"); })) << "the pause icon pauses; on screen: " << screenList();
    EXPECT_TRUE(BadLogic::pause);
    EXPECT_EQ(engine::Time::timeScale, 0.f);
    ASSERT_EQ(store().getInt("BOOSTER_HEALTH", 0), 3) << "three of each to start";
    ASSERT_NO_FATAL_FAILURE(tap("HEALTH"));
    EXPECT_EQ(store().getInt("BOOSTER_HEALTH", 0), 2) << "the tap on HEALTH used one";
    ASSERT_TRUE(waitFor([&] { return fightRunning(); })) << "using a booster resumes the match";

    // Pause again and leave by MENU.
    settle(0.5);
    ASSERT_NO_FATAL_FAILURE(tapPause());
    ASSERT_NO_FATAL_FAILURE(tap("MENU"));
    ASSERT_TRUE(waitFor([&] { return scene() == "Menu"; })) << screenList();

    // Options: the music switched by a tap, then back to the title.
    const int music = store().getInt("MUSIC", 1);
    ASSERT_NO_FATAL_FAILURE(tap("OPTIONS"));
    ASSERT_NO_FATAL_FAILURE(tapInRow("MUSIC", music ? "ON" : "OFF"));
    settle(0.2);
    EXPECT_NE(store().getInt("MUSIC", 1), music) << "the tap on the music switch changed it";
    ASSERT_NO_FATAL_FAILURE(tap("<"));
    ASSERT_TRUE(waitFor([&] { return labelOnAButton("PLAY").has_value(); })) << screenList();

    // The shop: open it, look at a second fighter, back to the title.
    ASSERT_NO_FATAL_FAILURE(tap("SHOP"));
    ASSERT_NO_FATAL_FAILURE(tap("NINJA"));
    EXPECT_TRUE(shows("BUY") || shows("IN USE")) << "the preview of the chosen fighter; on screen: " << screenList();
    ASSERT_NO_FATAL_FAILURE(tap("<"));
    ASSERT_TRUE(waitFor([&] { return labelOnAButton("PLAY").has_value(); })) << screenList();

    // A two-player match: PLAY, 2 PLAYERS, the classic arena; it counts down by itself.
    ASSERT_NO_FATAL_FAILURE(tap("PLAY"));
    ASSERT_NO_FATAL_FAILURE(tap("2 PLAYERS"));
    ASSERT_NO_FATAL_FAILURE(tap("CLASSIC"));
    ASSERT_TRUE(waitFor([&] { return scene() == "2 Player"; })) << screenList();
    ASSERT_TRUE(waitFor([&] { return fightRunning(); }, 15.0)) << "the match starts by itself";
    botTakesPlayerOne();
    addBotForPlayerTwo<AutoplayBot>(*eng);
    ASSERT_TRUE(waitFor([&] { return labelOnAButton("RETRY").has_value(); }, 150.0))
        << "the match ends; on screen: " << screenList();
    ASSERT_NO_FATAL_FAILURE(tap("MENU"));
    ASSERT_TRUE(waitFor([&] { return scene() == "Menu"; })) << screenList();
}

} // namespace
