// A press that cannot do what it offers answers the player: a video button with no video ready
// says so on the notice strip, and a Continue with nowhere to go is greyed out and takes no press.
#include "MenuFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "game/menu/InAppManager.h"
#include "game/presentation/NoticeText.h"

#include <vector>

using namespace menu;

namespace {
// The strip hangs directly under the canvas and not inside a panel, so this one path serves both
// the coin panel and the shop.
const char* kNotice = "/Canvas/Notice";
const char* kPlay = "/Canvas/GUIStart/Buttons/BtnPlay";
const char* kContinue = "/Canvas/GUIContinue/Card/BtnContinue";
} // namespace

TEST_F(MenuTest, AVideoPressWithNoVideoReadySaysSoForAWhile) {
    struct Case {
        int answer; ///< -1 nothing ready, 0 closed early, 1 watched
        bool notice;
    };
    // The panel is opened once and stays up for the three answers. The case that shows the notice
    // comes first, so the next one also proves that the strip had gone before its press.
    const Case cases[] = {{-1, true}, {0, false}, {1, false}};
    openMenu();
    closeDaily();
    ASSERT_TRUE(press("/Canvas/TopBar/BtnMoreCoins"));
    ASSERT_TRUE(shown("/Canvas/GUIInApp"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ads->answerRewarded = c.answer;
        ASSERT_FALSE(shown(kNotice));
        ASSERT_TRUE(press("/Canvas/GUIInApp/Card/BtnVideo"));
        EXPECT_EQ(shown(kNotice), c.notice);
        if (!c.notice) continue;
        EXPECT_EQ(label("/Canvas/Notice/txtMessage"), "No video ready. Try again in a moment.");
        EXPECT_TRUE(shown("/Canvas/GUIInApp")) << "the panel stays for another try";
        // The two steps bracket the strip's time: still up at 2.0 seconds, gone by 2.6.
        eng->stepRealSeconds(2.0);
        EXPECT_TRUE(shown(kNotice)) << "long enough to read, though the menu is paused under the panel";
        eng->stepRealSeconds(0.6);
        EXPECT_FALSE(shown(kNotice)) << "then it goes by itself";
    }
}

TEST_F(MenuTest, APressAgainWhileTheNoticeShowsStartsItsTimeAgain) {
    openMenu();
    closeDaily();
    ads->answerRewarded = -1;
    ASSERT_TRUE(press("/Canvas/TopBar/BtnMoreCoins"));
    ASSERT_TRUE(press("/Canvas/GUIInApp/Card/BtnVideo"));
    eng->stepRealSeconds(2.0);
    ASSERT_TRUE(press("/Canvas/GUIInApp/Card/BtnVideo"));
    // This is 4.0 seconds after the first press, whose own time would have run out by 2.6, so a
    // strip still up proves the second press restarted it. It is then gone 2.6 seconds after that
    // second press.
    eng->stepRealSeconds(2.0);
    EXPECT_TRUE(shown(kNotice));
    eng->stepRealSeconds(0.6);
    EXPECT_FALSE(shown(kNotice));
}

TEST_F(MenuTest, ContinueIsGreyedOutAndTakesNoPressWithoutAPointToContinueFrom) {
    struct Case {
        const char* mode;
        int level;
        bool available;
    };
    // "Nowhere" has a level but no such mode, so a level number alone must not enable the button.
    // The empty case is repeated after the valid one to show that the button goes grey again.
    const Case cases[] = {{"", 0, false}, {"Nowhere", 2, false}, {"Classic", 2, true}, {"", 0, false}};
    openMenu();
    closeDaily();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.level));
        // The point is written before the menu is reopened, so the new visit has to judge it
        // afresh.
        store.setString("MODE_CONTINUE", c.mode);
        store.setInt("LEVEL_CONTINUE", c.level);
        reopenMenu();
        closeDaily();
        ASSERT_TRUE(press(kPlay));
        ASSERT_TRUE(shown(kContinue));
        eng->stepRealSeconds(1.0); // the panel's pop: a tap goes through once it has settled
        EXPECT_EQ(engine::scripted::pressableButton(kContinue) != nullptr, c.available);
        auto* group = object(kContinue)->getComponent<engine::CanvasGroup>();
        ASSERT_NE(group, nullptr);
        EXPECT_FLOAT_EQ(group->alpha, c.available ? 1.f : 0.5f) << "it looks as it behaves";
        // The result of press() is compared, not asserted true, because a refused press is the
        // right outcome in three of the four cases.
        EXPECT_EQ(press(kContinue), c.available);
        // Time for a scene change to finish; in the refused cases it shows that the menu is still
        // there afterwards. "Classic" with level 2 must open Classic_2.
        eng->stepRealSeconds(0.6);
        eng->stepFrames(2);
        EXPECT_EQ(scene(), c.available ? "Classic_2" : "Menu");
        if (c.available) reopenMenu();
    }
}

TEST_F(MenuTest, BothVideoButtonsSayWhenNoVideoIsReady) {
    struct Case {
        // The presses that lead from the title screen to the panel holding the video button, in
        // order: one for the coin panel, two for the shop's tab.
        std::vector<const char*> open;
        const char* video;
    };
    const Case cases[] = {
        {{"/Canvas/TopBar/BtnMoreCoins"}, "/Canvas/GUIInApp/Card/BtnVideo"},
        {{"/Canvas/GUIStart/Buttons/BtnShop", "/Canvas/GUIShop/Tab2"}, "/Canvas/GUIShop/Coins/Card/BtnVideo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.video);
        // The menu is opened anew for each case, so the second route does not start under the
        // panel the first one left open.
        openMenu();
    closeDaily();
        ads->answerRewarded = -1;
        for (const char* p : c.open)
            ASSERT_TRUE(press(p));
        ASSERT_TRUE(press(c.video));
        EXPECT_EQ(ads->rewarded, 1);
        EXPECT_TRUE(shown(kNotice));
        EXPECT_EQ(label("/Canvas/Notice/txtMessage"), "No video ready. Try again in a moment.");
        // The counter is cleared so that the next case can again expect exactly one request.
        ads->rewarded = 0;
    }
}
