// A first session from a fresh data folder played with the keyboard alone: no pointer, no object
// paths. The keys go in through Input as the platform's event pump would feed them; the test only
// looks (at the scene, the stored settings, which controls a player could press and which one
// has the focus) to decide which key to press next, as a player reads the screen.
#include "FirstSessionFixture.h"

#include "engine/core/Clock.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "game/match/HeadlessSession.h"
#include "game/movement/AutoplayBot.h"
#include "game/movement/PlayerTwoBot.h"
#include "game/state/SavedProgress.h"

#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {

using engine::key::Down;
using engine::key::Escape;
using engine::key::Return;
using engine::key::Tab;

class KeySession : public FirstSession {
protected:
    KeySession() : FirstSession(false, "keys") {}
    /// One key stroke: down for a frame, then up.
    void key(int code) {
        in.keyDown(code);
        eng->frame();
        in.keyUp(code);
        eng->frame();
    }
    /// The controls a player could press now, by "parent/name" (what the screen shows).
    std::vector<std::string> onScreen() const {
        std::vector<std::string> out;
        for (const auto& t : engine::KeyNavigator::visibleTargets(*ui)) out.push_back(label(*t.control));
        return out;
    }
    static std::string label(const engine::Selectable& s) {
        const engine::Transform* parent = s.transform().parent();
        return (parent ? parent->gameObject().name() + "/" : "") + s.gameObject().name();
    }
    bool visible(const std::string& what) const {
        for (const std::string& s : onScreen())
            if (s == what) return true;
        return false;
    }
    std::string focus() const {
        const engine::Selectable* s = ui->keys().focused();
        return s ? label(*s) : "";
    }
    std::string screenList() const {
        std::string all;
        for (const std::string& s : onScreen()) all += s + " ";
        return all;
    }
    /// Waits for the control to come up, moves the focus onto it with Tab, and presses Enter.
    void choose(const std::string& what) {
        ASSERT_TRUE(waitFor([&] { return visible(what); })) << what << " never came up; on screen: " << screenList();
        for (int i = 0; i < 60 && focus() != what; ++i) key(Tab);
        ASSERT_EQ(focus(), what) << "Tab never reached it; on screen: " << screenList();
        key(Return);
    }
    bool fightRunning() const { return engine::Time::timeScale > 0 && !BadLogic::pause; }
    void botsTakeOver() {
        for (engine::GameObject* p : {eng->findWithTag("Player")})
            if (p && !p->getComponent<AutoplayBot>()) p->addComponent<AutoplayBot>();
    }
};

TEST_F(KeySession, AFirstSessionWithTheKeyboardAlone) {
    ASSERT_EQ(scene(), "Menu");
    std::vector<std::string> missing; // steps the session could not show (each a failure)

    // The daily reward is up on a first launch: Enter takes today's coins.
    ASSERT_TRUE(waitFor([&] { return visible("Days/Day1"); })) << screenList();
    const int coinsBefore = store().getInt("COIN", 0);
    key(Return);
    EXPECT_GT(store().getInt("COIN", 0), coinsBefore) << "Enter collected the daily reward";
    // The panel closes by itself after the collect; the first launch goes on to the play panel.
    ASSERT_TRUE(waitFor([&] { return !visible("Days/Day1") && !visible("Card/BtnRate"); })) << screenList();
    ASSERT_TRUE(waitFor([&] { return visible("Buttons/BtnPlay") || visible("Card/BtnCampaign"); })) << screenList();
    if (visible("Buttons/BtnPlay")) key(Return);

    // Campaign, Classic, level 1: Enter where the panel has a main button, Tab elsewhere.
    choose("Card/BtnCampaign");
    ASSERT_TRUE(waitFor([&] { return visible("Mode_Classic/bttnMode"); })) << screenList();
    key(Return);
    ASSERT_TRUE(waitFor([&] { return visible("Levels/Level1"); })) << screenList();
    key(Return);
    ASSERT_TRUE(waitFor([&] { return scene() == "Classic_1"; })) << "level 1 opens; on screen: " << screenList();

    // The tutorial (two pages) and the READY panel, all by Enter; the bot steers the fight.
    ASSERT_TRUE(waitFor([&] { return visible("Card/btnNext"); })) << screenList();
    key(Return);
    ASSERT_TRUE(waitFor([&] { return visible("Card/BtnDone"); })) << screenList();
    key(Return);
    ASSERT_TRUE(waitFor([&] { return visible("Card/BtnStart"); })) << screenList();
    key(Return);
    ASSERT_TRUE(waitFor([&] { return fightRunning(); })) << "FIGHT! starts the countdown and the fight";
    botsTakeOver();
    ASSERT_TRUE(waitFor([&] { return BadLogic::win || BadLogic::lose; }, 150.0));
    ASSERT_TRUE(BadLogic::win) << "the bot wins level 1 (seed 3)";

    // MENU, and back in: level 2 is open.
    choose("Normal/BtnMenu");
    ASSERT_TRUE(waitFor([&] { return scene() == "Menu" && visible("Buttons/BtnPlay"); })) << screenList();
    key(Return);
    choose("Card/BtnCampaign");
    ASSERT_TRUE(waitFor([&] { return visible("Mode_Classic/bttnMode"); })) << screenList();
    key(Return);
    ASSERT_TRUE(waitFor([&] { return visible("Levels/Level1"); })) << screenList();
    settle(0.5);
    const bool levelTwoOpen = visible("Levels/Level2");
    if (levelTwoOpen) {
        choose("Levels/Level2");
    } else {
        missing.push_back("level 2 is still locked after a win left by MENU (the unlock is stored only by NEXT LEVEL and LEVELS)");
        // Level 1 again, to go on with the session.
        key(Escape);
        ASSERT_TRUE(waitFor([&] { return visible("Mode_Classic/bttnMode"); })) << screenList();
        key(Return);
        ASSERT_TRUE(waitFor([&] { return visible("Levels/Level1"); })) << screenList();
        choose("Levels/Level1");
    }
    const std::string fightScene = levelTwoOpen ? "Classic_2" : "Classic_1";
    ASSERT_TRUE(waitFor([&] { return scene() == fightScene; })) << screenList();

    // The tutorial closes with Escape; FIGHT!; then Escape pauses and a booster is used.
    ASSERT_TRUE(waitFor([&] { return visible("Card/BtnDone"); })) << screenList();
    key(Escape);
    ASSERT_TRUE(waitFor([&] { return visible("Card/BtnStart"); })) << screenList();
    key(Return);
    ASSERT_TRUE(waitFor([&] { return fightRunning(); }));
    settle(1.0);
    key(Escape);
    ASSERT_TRUE(waitFor([&] { return visible("Card/BtnResume"); })) << "Escape pauses; on screen: " << screenList();
    EXPECT_TRUE(BadLogic::pause);
    EXPECT_EQ(engine::Time::timeScale, 0.f);
    ASSERT_EQ(store().getInt("BOOSTER_HEALTH", 0), 3) << "three of each to start";
    if (visible("Boosters/Health")) {
        choose("Boosters/Health");
        settle(0.5);
        EXPECT_EQ(store().getInt("BOOSTER_HEALTH", 0), 2) << "Enter on the focused health booster used one";
    } else {
        missing.push_back("the pause panel's booster buttons cannot be reached by a tap (nor by the keys); on screen: " +
                          screenList());
    }
    if (!visible("Card/BtnResume")) ASSERT_TRUE(waitFor([&] { return fightRunning(); }));
    else {
        key(Escape); // Escape resumes
        ASSERT_TRUE(waitFor([&] { return fightRunning(); })) << "Escape on the pause panel resumes";
    }
    key(Escape);
    choose("Card/BtnMenu");
    ASSERT_TRUE(waitFor([&] { return scene() == "Menu" && visible("Buttons/BtnPlay"); })) << screenList();

    // Options: the music switched off by the keys, then Escape back to the title.
    const int music = store().getInt("MUSIC", 1);
    choose("Buttons/BtnOptions");
    choose("MUSIC/Toggle");
    settle(0.2);
    EXPECT_NE(store().getInt("MUSIC", 1), music) << "Enter on the focused music switch changed it";
    key(Escape);
    ASSERT_TRUE(waitFor([&] { return visible("Buttons/BtnPlay"); })) << "Escape left the options; " << screenList();

    // The shop: open it, look at a second fighter, leave by Escape.
    choose("Buttons/BtnShop");
    ASSERT_TRUE(waitFor([&] { return visible("Grid/Cell1"); })) << screenList();
    choose("Grid/Cell1");
    key(Escape);
    ASSERT_TRUE(waitFor([&] { return visible("Buttons/BtnPlay"); })) << "Escape left the shop; " << screenList();

    // A two-player match: Play, 2 PLAYER, Enter for the classic arena; it counts down by itself.
    key(Return);
    choose("Card/Btn2Player");
    ASSERT_TRUE(waitFor([&] { return visible("Card/BtnClassic"); })) << screenList();
    key(Return);
    ASSERT_TRUE(waitFor([&] { return scene() == "2 Player"; })) << screenList();
    ASSERT_TRUE(waitFor([&] { return fightRunning(); }, 15.0)) << "the match starts by itself";
    botsTakeOver();
    addBotForPlayerTwo<AutoplayBot>(*eng);
    key(Escape);
    ASSERT_TRUE(waitFor([&] { return visible("Card/BtnResume"); })) << "Escape pauses the match; " << screenList();
    key(Escape);
    ASSERT_TRUE(waitFor([&] { return fightRunning(); })) << "and Escape resumes it";
    ASSERT_TRUE(waitFor([&] { return visible("Card/BtnRetry"); }, 150.0)) << "the match ends; " << screenList();
    key(Escape); // the end panel's back button: the menu
    ASSERT_TRUE(waitFor([&] { return scene() == "Menu"; })) << screenList();

    if (!missing.empty()) {
        std::string all;
        for (const std::string& m : missing) all += "\n  - " + m;
        ADD_FAILURE() << "the session ran through, but these steps could not be shown:" << all;
    }
}

} // namespace
