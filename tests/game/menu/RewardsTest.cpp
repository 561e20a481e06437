// Coin rewards of the menu: the daily reward's calendar and payment, the gift's rolls, the
// rewarded video of the coin panel and the payment popup.
#include "MenuFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/menu/ButtonGetCoin.h"
#include "game/menu/DailyManager.h"
#include "game/menu/InAppManager.h"
#include "game/menu/PanelWatchVideo.h"
#include "game/menu/WatchVideoGetCoin.h"

using namespace menu;

namespace {
const char* kDaily = "/Canvas/winDaily";
// Path of a day's button in the daily panel, for n from 1 to 6. Adding "/block" gives the cover
// that lies over a day which cannot be taken.
std::string day(int n) {
    return "/Canvas/winDaily/Card/Days/Day" + std::to_string(n);
}
} // namespace

// Feeds single launches to DailyManager::nextLaunch, which works out the calendar to store from
// the stored one and the launch date. No menu or settings store is needed, so each row stands
// alone.
TEST(DailyCalendar, TheNewDayRule) {
    using C = DailyManager::Calendar;
    struct Case {
        const char* what;
        // The values run day, month, year, cycle day. A year of 0 means that none was ever stored,
        // and a cycle day of 0 that it is missing.
        C stored;
        int d, m, y;
        C next; ///< what gets stored after the launch
    };
    // Without a stored year the rule has to judge by month and day. 28 December to 2 January
    // counts as a new day, so cycle day 2 becomes 3, while 10 May to 1 May counts as a clock set
    // back: the date and cycle day stay, and only the year 2027 is filled in.
    const Case cases[] = {
        {"30 to 31 January", {30, 1, 2027, 2}, 31, 1, 2027, {31, 1, 2027, 3}},
        {"31 January to 1 February", {31, 1, 2027, 3}, 1, 2, 2027, {1, 2, 2027, 4}},
        {"the same date", {12, 5, 2027, 4}, 12, 5, 2027, {12, 5, 2027, 4}},
        {"December to January", {28, 12, 2026, 2}, 2, 1, 2027, {2, 1, 2027, 3}},
        {"December to a January day after it, year never stored", {5, 12, 0, 2}, 9, 1, 2027, {9, 1, 2027, 3}},
        {"December to an earlier January day, year never stored", {28, 12, 0, 2}, 2, 1, 2027, {2, 1, 2027, 3}},
        {"a year later on the same date", {12, 5, 2026, 2}, 12, 5, 2027, {12, 5, 2027, 3}},
        {"day 6 is followed by day 1", {1, 3, 2027, 6}, 2, 3, 2027, {2, 3, 2027, 1}},
        {"a missing cycle day counts as day 1", {1, 3, 2027, 0}, 1, 3, 2027, {1, 3, 2027, 1}},
        {"a clock set back a few days keeps the stored date", {10, 5, 2027, 3}, 1, 5, 2027, {10, 5, 2027, 3}},
        {"a clock set back a month keeps the stored date", {4, 6, 2027, 3}, 20, 5, 2027, {4, 6, 2027, 3}},
        {"a clock set back a year keeps the stored date", {4, 1, 2027, 5}, 4, 1, 2026, {4, 1, 2027, 5}},
        {"an earlier day of the same month, year never stored", {10, 5, 0, 3}, 1, 5, 2027, {10, 5, 2027, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const C next = DailyManager::nextLaunch(c.stored, c.d, c.m, c.y);
        EXPECT_EQ(next.count, c.next.count);
        EXPECT_EQ(next.day, c.next.day);
        EXPECT_EQ(next.month, c.next.month);
        EXPECT_EQ(next.year, c.next.year);
    }
}

// Carries the result of one launch into the next, which single steps cannot check. If a launch on
// a set-back clock stored the earlier date, returning to the real day would look like a new day
// and pay twice.
TEST(DailyCalendar, ASequenceOfLaunchesPaysEachRealDayOnceWhateverTheClockDoes) {
    using C = DailyManager::Calendar;
    struct Launch {
        int d, m, y;
        int count; ///< the cycle day after this launch
    };
    struct Case {
        const char* what;
        C stored;
        std::vector<Launch> launches;
    };
    // In the first row 4 January is stored with cycle day 2. Launches on the 3rd and 4th leave it
    // at 2, and only the 5th moves it to 3. The last row shows that skipped days cost nothing:
    // from 2 April to 5 April the cycle moves one step, from 6 round to 1.
    const Case cases[] = {
        {"back one day, then forward to the stored day, then the next day",
         {4, 1, 2027, 2},
         {{3, 1, 2027, 2}, {4, 1, 2027, 2}, {5, 1, 2027, 3}}},
        {"back a week, day by day, then the real days again",
         {10, 3, 2027, 1},
         {{3, 3, 2027, 1}, {4, 3, 2027, 1}, {5, 3, 2027, 1}, {10, 3, 2027, 1}, {11, 3, 2027, 2}}},
        {"back over the new year and forward again",
         {2, 1, 2027, 4},
         {{31, 12, 2026, 4}, {1, 1, 2027, 4}, {2, 1, 2027, 4}, {3, 1, 2027, 5}}},
        {"back a month, then one day past the stored date",
         {15, 7, 2027, 6},
         {{15, 6, 2027, 6}, {16, 7, 2027, 1}}},
        {"an old save without a year, clock back in the month and forward again",
         {20, 8, 0, 3},
         {{18, 8, 2027, 3}, {19, 8, 2027, 3}, {20, 8, 2027, 3}, {21, 8, 2027, 4}}},
        {"ordinary days go on round the cycle",
         {1, 4, 2027, 5},
         {{2, 4, 2027, 6}, {2, 4, 2027, 6}, {5, 4, 2027, 1}, {1, 5, 2027, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A working copy, because the table is const and this value changes with every launch.
        C stored = c.stored;
        for (size_t i = 0; i < c.launches.size(); ++i) {
            const Launch& l = c.launches[i];
            SCOPED_TRACE("launch " + std::to_string(i + 1) + " on " + std::to_string(l.d) + "/" +
                         std::to_string(l.m) + "/" + std::to_string(l.y));
            stored = DailyManager::nextLaunch(stored, l.d, l.m, l.y);
            EXPECT_EQ(stored.count, l.count);
        }
    }
}

// Damaged stored values must neither stop the launch nor earn a step in the cycle. A bad date
// keeps the cycle day at 2, and a cycle day outside 1 to 6 becomes 1.
TEST(DailyCalendar, StoredDatesAndDaysOutOfRangeFallBackWithOneLine) {
    using C = DailyManager::Calendar;
    struct Case {
        C stored;
        const char* logged;
        int count;
    };
    // Every row is launched on 3 January 2027. The last two rows hold that same date, so their
    // result of 1 comes from the fallback alone and not from a new day.
    const Case cases[] = {{{45, 1, 2027, 2}, "is not a date", 2},
                          {{3, 13, 2027, 2}, "is not a date", 2},
                          {{-1, 0, 2027, 2}, "is not a date", 2},
                          {{3, 1, 2027, 9}, "outside 1..6", 1},
                          {{3, 1, 2027, -2}, "outside 1..6", 1}};
    for (const Case& c : cases) {
        // A fresh capture for each row, so that the line count below belongs to this launch only.
        engine::log::LogCapture log;
        const C next = DailyManager::nextLaunch(c.stored, 3, 1, 2027);
        EXPECT_EQ(next.count, c.count);
        // Exactly one line, even for the row where both the day (-1) and the month (0) are wrong.
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains(c.logged)) << c.logged;
    }
}

TEST_F(MenuTest, TheFirstLaunchOffersDayOneAndBlocksTheOthers) {
    openMenu();
    ASSERT_TRUE(shown(kDaily));
    EXPECT_EQ(DailyManager::Instance->cycleDay(), 1);
    EXPECT_FALSE(shown(day(1) + "/block"));
    for (int n = 2; n <= 6; ++n) {
        EXPECT_TRUE(shown(day(n) + "/block")) << n;
        // The cover being visible is not enough: the button beneath it must also be out of reach
        // of a tap.
        EXPECT_EQ(engine::scripted::pressableButton(day(n)), nullptr) << n;
    }
    EXPECT_EQ(ads->banners, 0) << "no banner on the first launch";
    // The date is stored by the launch itself, although nothing has been collected yet.
    EXPECT_EQ(store.getInt("YEARLATE"), 2026);
}

TEST_F(MenuTest, CollectingPaysOnceClosesAfterOneAndAHalfSecondsAndUnlocksTheGift) {
    openMenu();
    // A known balance to start from: day 1 pays 50, so 10 becomes 60.
    CoinManager::coin = 10;
    ASSERT_TRUE(shown("/Canvas/GUIStart/BtnGift/blockClick")) << "the gift is locked before the reward";
    ASSERT_TRUE(press(day(1)));
    EXPECT_EQ(CoinManager::coin, 60);
    // The coins and the day's key are in the store right after the tap, while the panel is still
    // open, so payment does not wait for the panel to close.
    EXPECT_EQ(store.getInt("COIN"), 60);
    EXPECT_EQ(store.getInt("Day 1"), 1);
    EXPECT_EQ(label("/Canvas/winDaily/Card/Balance/txtCoin"), "60");
    EXPECT_FALSE(press(day(1))) << "a collected day is covered";
    // Calls the handler directly, past the cover that stops a tap. The handler has to refuse a
    // second payment by itself.
    object(day(1))->getComponent<ButtonGetCoin>()->onClickBtn();
    EXPECT_EQ(CoinManager::coin, 60) << "a collected day pays nothing more";
    // The two waits bracket the delay: the panel is still up after 1.3 s and gone after 1.6 s.
    eng->stepRealSeconds(1.3);
    EXPECT_TRUE(shown(kDaily));
    eng->stepRealSeconds(0.3);
    EXPECT_FALSE(shown(kDaily)) << "closed 1.5 s after the tap";
    // Collecting is what unlocks the gift, both in memory and under WATCHVIDEO in the store.
    EXPECT_TRUE(WatchVideoGetCoin::Instance->canOpen());
    EXPECT_EQ(store.getInt("WATCHVIDEO"), 1);
    EXPECT_FALSE(shown("/Canvas/GUIStart/BtnGift/blockClick"));
    EXPECT_TRUE(shown("/Canvas/GUIStart/BtnGift/effetQua"));

    // The same day again: no panel. The next day: day 2, and day 1's key is cleared when it pays.
    reopenMenu();
    EXPECT_FALSE(shown(kDaily));
    today.day = 23;
    reopenMenu();
    ASSERT_TRUE(shown(kDaily));
    EXPECT_EQ(DailyManager::Instance->cycleDay(), 2);
    // One banner over three launches: the first shows none, the second has no panel because the
    // day is collected, and the third shows the panel with its banner.
    EXPECT_EQ(ads->banners, 1) << "the daily panel shows a banner after the first launch";
    EXPECT_TRUE(shown(day(1) + "/block"));
    EXPECT_FALSE(shown(day(2) + "/block"));
    ASSERT_TRUE(press(day(2)));
    EXPECT_EQ(CoinManager::coin, 60 + 80);
    // Only the day paid last keeps a 1, so the keys are ready when the cycle comes round again.
    EXPECT_EQ(store.getInt("Day 1"), 0);
    EXPECT_EQ(store.getInt("Day 2"), 1);
}

TEST_F(MenuTest, TheGiftAllowsThreeRollsAfterADailyRewardThenLocks) {
    openMenu();
    ASSERT_TRUE(press(day(1)));
    // Waits out the 1.5 s closing delay, since the daily panel is still up until then.
    eng->stepRealSeconds(1.6);
    const int afterDaily = CoinManager::coin;
    ASSERT_TRUE(press("/Canvas/GUIStart/BtnGift"));
    ASSERT_TRUE(shown("/Canvas/GUIGift"));
    EXPECT_EQ(label("/Canvas/GUIGift/Card/Left/txtCount"), "3");
    int paid = 0;
    for (int roll = 1; roll <= 3; ++roll) {
        SCOPED_TRACE(roll);
        // Taken anew for each roll, so the amount won is read from the balance and can be compared
        // with the text of the toast.
        const int before = CoinManager::coin;
        ASSERT_TRUE(press("/Canvas/GUIGift/Card/BtnRoll"));
        EXPECT_TRUE(PanelWatchVideo::Instance->rolling());
        eng->stepRealSeconds(2.0);
        EXPECT_FALSE(PanelWatchVideo::Instance->rolling());
        EXPECT_EQ(PanelWatchVideo::Instance->steps(), 21);
        const int won = CoinManager::coin - before;
        // The gap from 300 to 610 comes from the digits: the hundreds are 0 to 2 or 6 to 9, and
        // the tens and ones are never 0. The lowest amounts are therefore 011 and 611.
        EXPECT_TRUE((won >= 11 && won <= 299) || (won >= 611 && won <= 999)) << won;
        paid += won;
        EXPECT_EQ(label("/Canvas/GUIGift/Card/Left/txtCount"), std::to_string(3 - roll));
        EXPECT_EQ(label("/Canvas/GUIGift/Card/Won/Toast/txtTitle"), "+ " + std::to_string(won));
        EXPECT_EQ(label("/Canvas/GUIGift/Card/Balance/txtCoin"), std::to_string(CoinManager::coin));
    }
    EXPECT_EQ(CoinManager::coin, afterDaily + paid);
    EXPECT_EQ(store.getInt("COIN"), CoinManager::coin);
    EXPECT_FALSE(WatchVideoGetCoin::Instance->canOpen());
    EXPECT_EQ(store.getInt("WATCHVIDEO"), 0);
    // COUNTVIDEO counts the rolls used, while the label shows those left, 3 minus this number.
    EXPECT_EQ(store.getInt("COUNTVIDEO"), 3);
    EXPECT_TRUE(shown("/Canvas/GUIStart/BtnGift/blockClick"));
    EXPECT_FALSE(press("/Canvas/GUIGift/Card/BtnRoll")) << "the spent roll button takes no press";
    // Goes round the spent button by calling the end-of-video handler directly. The limit must
    // hold there too.
    WatchVideoGetCoin::Instance->OnFinishVideo();
    EXPECT_FALSE(PanelWatchVideo::Instance->rolling()) << "no fourth roll";
    ASSERT_TRUE(press("/Canvas/GUIGift/Card/BtnClose"));
    EXPECT_FALSE(shown("/Canvas/GUIGift"));
}

TEST_F(MenuTest, TheRollPaysItsLastThreeDigitsAsANumber) {
    // A leading zero must not change the number base: "047" is 47, whereas read as octal it would
    // be 39.
    EXPECT_EQ(PanelWatchVideo::amountOf("047"), 47);
    EXPECT_EQ(PanelWatchVideo::amountOf("999"), 999);
    EXPECT_EQ(PanelWatchVideo::amountOf("211"), 211);

    openMenu();
    ASSERT_TRUE(press(day(1)));
    eng->stepRealSeconds(1.6);
    ASSERT_TRUE(press("/Canvas/GUIStart/BtnGift"));
    auto* roll = PanelWatchVideo::Instance.get();
    ASSERT_NE(roll, nullptr);
    // One amount with a leading zero and the highest possible one. The second pass also shows that
    // StartAnim begins a new roll after a finished one.
    for (auto [digits, amount] : {std::pair{std::array{0, 4, 7}, 47}, std::pair{std::array{9, 9, 9}, 999}}) {
        const int before = CoinManager::coin;
        roll->StartAnim();
        // No frames run here, so the roll advances only by these calls. The digits 1, 2, 3 are
        // passing values: if they were paid, the balance check below would find 123 coins too
        // many.
        for (int k = 0; k < 20; ++k)
            roll->stepWith({1, 2, 3});
        EXPECT_TRUE(roll->rolling()) << "20 steps are not the end";
        EXPECT_EQ(CoinManager::coin, before);
        // The 21st step ends the roll, and its digits alone decide the payment.
        roll->stepWith(digits);
        EXPECT_FALSE(roll->rolling());
        EXPECT_EQ(CoinManager::coin, before + amount);
        EXPECT_EQ(label("/Canvas/GUIGift/Card/Won/Toast/txtTitle"), "+ " + std::to_string(amount));
        // The digit objects are numbered from 0, so Digit1 is the tens: 4 for 047.
        EXPECT_EQ(label("/Canvas/GUIGift/Card/Digits/Digit1/Number"), std::to_string(digits[1]));
    }
}

TEST_F(MenuTest, TheRewardedVideoPaysTwoHundredOnlyWhenWatchedToTheEnd) {
    openMenu();
    InAppManager* inapp = object("/Menu")->getComponent<InAppManager>();
    ASSERT_NE(inapp, nullptr);
    closeDaily();
    ASSERT_TRUE(press("/Canvas/TopBar/BtnMoreCoins"));
    ASSERT_TRUE(shown("/Canvas/GUIInApp"));
    // The answers are 0 for a video closed early, 1 for one watched to the end and -1 for none
    // ready. An empty line means that no closing message may be logged.
    for (auto [answer, gain, line] :
         {std::tuple{0, 0, "Closed rewarded from: Test -> Completed False"},
          std::tuple{1, 200, "Closed rewarded from: Test -> Completed True"}, std::tuple{-1, 0, ""}}) {
        ads->answerRewarded = answer;
        const int before = CoinManager::coin;
        engine::log::LogCapture log;
        ASSERT_TRUE(press("/Canvas/GUIInApp/Card/BtnVideo"));
        EXPECT_EQ(CoinManager::coin, before + gain);
        // The stored balance must match after every answer, including those that pay nothing.
        EXPECT_EQ(store.getInt("COIN"), CoinManager::coin);
        if (*line) {
            EXPECT_TRUE(log.contains(line)) << line;
        } else {
            EXPECT_FALSE(log.contains("Closed rewarded")) << "no video ready: nothing happens";
        }
        if (gain) {
            EXPECT_EQ(label("/Canvas/PopupCoin/Toast/txtTitle"), "200");
            EXPECT_TRUE(shown("/Canvas/PopupCoin"));
            EXPECT_EQ(label("/Canvas/GUIInApp/Card/Balance/txtCoin"), std::to_string(CoinManager::coin));
        }
    }
    ASSERT_TRUE(press("/Canvas/GUIInApp/Card/BtnClose"));
    EXPECT_FALSE(shown("/Canvas/GUIInApp"));
    // Once the panel is closed the game must run at normal speed and not be paused.
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.f);
    EXPECT_FALSE(BadLogic::pause);
    eng->stepRealSeconds(2.0);
    EXPECT_FALSE(shown("/Canvas/PopupCoin")) << "the popup hides when its animation ends";
}

TEST_F(MenuTest, TheDailyPanelsCloseButtonTakesItsBannerAwayAndLeavesTheGiftLocked) {
    openMenu(); // first launch: day 1 offered, no banner
    reopenMenu(); // a later launch on the same day, still not collected: the panel and its banner
    ASSERT_TRUE(shown(kDaily));
    ASSERT_EQ(ads->banners, 1);
    // Earlier launches may have hidden banners already, so only the change caused by the close
    // button is checked.
    const int hidesBefore = ads->bannerHides;
    ASSERT_TRUE(press("/Canvas/winDaily/Card/BtnClose"));
    EXPECT_FALSE(shown(kDaily));
    EXPECT_EQ(ads->bannerHides, hidesBefore + 1) << "the banner the panel asked for goes with it";
    EXPECT_EQ(store.getInt("WATCHVIDEO"), 0) << "closing is not collecting: the gift stays locked";
    EXPECT_TRUE(shown("/Canvas/GUIStart/BtnGift/blockClick"));
}

TEST_F(MenuTest, SettingTheClockBackAndForwardAgainPaysNoSecondDailyReward) {
    today = {2027, 1, 4};
    openMenu();
    ASSERT_TRUE(press(day(1)));
    eng->stepRealSeconds(1.6);
    const int paid = CoinManager::coin;
    struct Launch {
        engine::LocalDate date;
        bool panel;
        int storedDay;
    };
    // The stored date stays at 4 January 2027 throughout, even across the year's end. It acts as
    // the latest day seen, and a launch on or before it offers nothing.
    const Launch launches[] = {{{2027, 1, 3}, false, 4}, {{2027, 1, 4}, false, 4}, {{2026, 12, 31}, false, 4}};
    for (const Launch& l : launches) {
        SCOPED_TRACE(std::to_string(l.date.day) + "/" + std::to_string(l.date.month));
        today = l.date;
        reopenMenu();
        EXPECT_EQ(shown(kDaily), l.panel);
        EXPECT_EQ(DailyManager::Instance->cycleDay(), 1);
        EXPECT_EQ(store.getInt("DAYLATE"), l.storedDay);
        EXPECT_EQ(store.getInt("MONTHLATE"), 1);
        EXPECT_EQ(store.getInt("YEARLATE"), 2027);
        // Looks at all six buttons, since an earlier date must not open another day of the cycle
        // either.
        for (int n = 1; n <= 6; ++n)
            EXPECT_EQ(engine::scripted::pressableButton(day(n)), nullptr) << "day " << n << " can be tapped";
        EXPECT_EQ(CoinManager::coin, paid);
    }
    // One day past the stored date, so the cycle moves from 1 to 2 as if the clock had never been
    // touched.
    today = {2027, 1, 5};
    reopenMenu();
    ASSERT_TRUE(shown(kDaily)) << "the next real day pays again";
    EXPECT_EQ(DailyManager::Instance->cycleDay(), 2);
}

// Collecting a daily reward gives the gift its full number of rolls again, however many were
// used since the last one: in the same menu visit and after the next launch alike.
TEST_F(MenuTest, EachDailyRewardGivesTheGiftItsFullRollsAgain) {
    // One roll leaves the gift open with two to go, and three use it up and lock it. The reward
    // has to restore three in both cases.
    for (int used : {1, 3}) {
        SCOPED_TRACE(std::to_string(used) + " rolls used");
        today = {2027, 2, 1};
        // The second pass uses the same store, which by then holds 2 February and cycle day 2.
        // Going back to 1 February would count as a clock set back and offer nothing, so these
        // keys are cleared to have day 1 offered again.
        store.setInt("FirstTimePlayGame", 0);
        store.setInt("DAYCOUNT", 0);
        openMenu();
        ASSERT_TRUE(press(day(1)));
        eng->stepRealSeconds(1.6);
        ASSERT_TRUE(press("/Canvas/GUIStart/BtnGift"));
        for (int roll = 0; roll < used; ++roll) {
            ASSERT_TRUE(press("/Canvas/GUIGift/Card/BtnRoll"));
            eng->stepRealSeconds(2.0);
        }
        ASSERT_EQ(label("/Canvas/GUIGift/Card/Left/txtCount"), std::to_string(3 - used));
        ASSERT_EQ(store.getInt("COUNTVIDEO"), used);

        // The next day's reward, in this visit: three rolls.
        today = {2027, 2, 2};
        reopenMenu();
        ASSERT_TRUE(press(day(2)));
        eng->stepRealSeconds(1.6);
        // Collecting resets the used count to 0 and does not add to what was left: after one roll
        // the gift offers three, not five.
        EXPECT_EQ(store.getInt("COUNTVIDEO"), 0);
        EXPECT_EQ(store.getInt("WATCHVIDEO"), 1);
        ASSERT_TRUE(press("/Canvas/GUIStart/BtnGift"));
        EXPECT_EQ(label("/Canvas/GUIGift/Card/Left/txtCount"), "3");
        ASSERT_TRUE(press("/Canvas/GUIGift/Card/BtnClose"));

        // The next launch still offers three, and all three roll.
        reopenMenu();
        ASSERT_TRUE(press("/Canvas/GUIStart/BtnGift"));
        EXPECT_EQ(label("/Canvas/GUIGift/Card/Left/txtCount"), "3");
        // Rolls all three, because the label alone would not prove that each one really starts.
        for (int roll = 1; roll <= 3; ++roll) {
            ASSERT_TRUE(press("/Canvas/GUIGift/Card/BtnRoll"));
            EXPECT_TRUE(PanelWatchVideo::Instance->rolling()) << "roll " << roll;
            eng->stepRealSeconds(2.0);
        }
        EXPECT_FALSE(WatchVideoGetCoin::Instance->canOpen());
    }
}

// The odds of a roll: the hundreds digit is 0, 1 or 2 with probability 8/9 (each alike) and 6 to
// 9 otherwise (each alike), never 3 to 5; the tens and ones are 1 to 9 alike, never 0. So a roll
// pays 11 to 299 eight times in nine and 611 to 999 otherwise. Counted over many seeded rolls.
TEST(GiftOdds, TheRollsDigitsAndAmountsComeWithTheirOdds) {
    // A fixed seed makes the counts the same on every run, so the tolerances below cannot fail by
    // chance.
    engine::Random::seed(20270103);
    engine::Engine eng;
    // The component sits on a bare object without the menu's labels, and the loop calls its step
    // directly, so thousands of rolls need no frames or waiting.
    PanelWatchVideo& roll = eng.activeScene().createObject("Roll").addComponent<PanelWatchVideo>();
    constexpr int kRolls = 20000;
    std::array<std::array<int, 10>, 3> seen{};
    int high = 0, outside = 0;
    for (int n = 0; n < kRolls; ++n) {
        roll.StartAnim();
        while (roll.rolling())
            roll._PlayRanDom();
        // StartAnim has to reset the step count, otherwise the second roll would not end at 21.
        ASSERT_EQ(roll.steps(), 21);
        for (int i = 0; i < 3; ++i)
            ++seen[i][roll.number[i]];
        const int amount = roll.number[0] * 100 + roll.number[1] * 10 + roll.number[2];
        // Adds 1 when the comparison holds. No roll can fall between 300 and 610, so this counts
        // exactly the rolls whose hundreds digit is 6 to 9.
        high += amount >= 611;
        outside += !((amount >= 11 && amount <= 299) || (amount >= 611 && amount <= 999));
    }
    auto share = [&](int place, int digit) { return double(seen[place][digit]) / kRolls; };
    struct Case {
        int place, digit;
        double p;
    };
    std::vector<Case> cases;
    for (int d = 0; d <= 9; ++d) {
        // The 8/9 is shared by three digits, giving 8/27 or about 0.296 each, and the remaining
        // 1/9 by four, giving 1/36 or about 0.028 each.
        cases.push_back({0, d, d <= 2 ? 8.0 / 27 : d >= 6 ? 1.0 / 36 : 0.0});
        cases.push_back({1, d, d == 0 ? 0.0 : 1.0 / 9});
        cases.push_back({2, d, d == 0 ? 0.0 : 1.0 / 9});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE("digit " + std::to_string(c.digit) + " in place " + std::to_string(c.place));
        // A digit that cannot occur must be missing entirely, as a tolerance would let a rare one
        // through. The others may differ by roughly five standard deviations for 20000 rolls,
        // which is why the rare digits get the narrower limit.
        if (c.p == 0.0)
            EXPECT_EQ(seen[c.place][c.digit], 0);
        else
            EXPECT_NEAR(share(c.place, c.digit), c.p, c.p < 0.05 ? 0.006 : 0.015);
    }
    EXPECT_EQ(outside, 0);
    // About 2222 of the 20000 rolls should be high, give or take 240.
    EXPECT_NEAR(double(high) / kRolls, 1.0 / 9, 0.012);
}
