// The menu's booster shop: stock shown per booster, buying with coins, a refused purchase, and
// the bought stock in the next fight's pause panel, where any booster used fails the
// no-booster mission.
#include "MenuFixture.h"

#include <climits>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/match/EndGameScript.h"
#include "game/match/EnemiesManager.h"
#include "game/match/GUIManager.h"
#include "game/match/MatchAutopilot.h"
#include "game/match/MissionManager.h"
#include "game/menu/Item_Booster.h"

using namespace menu;

namespace {
// Index i stands for the same booster in the three arrays below, so an entry moved in one must be
// moved in the others. Index 2 (Kill) is also written out as a number in several tests.
const std::string kItems = "/Canvas/GUIBoosters/Card/Items/";
const char* kNames[3] = {"Health", "Strength", "Kill"};
const char* kKeys[3] = {"BOOSTER_HEALTH", "BOOSTER_STRENGH", "BOOSTER_KILL"};
const char* kPauseButtons[3] = {"Health", "Strength", "Kill"};

// With no part this gives the item's own node, which booster() looks up. item(2, "BtnBuy") gives
// "/Canvas/GUIBoosters/Card/Items/Kill/BtnBuy".
std::string item(int i, const std::string& part = "") {
    return kItems + kNames[i] + (part.empty() ? "" : "/" + part);
}
} // namespace

struct BoosterShop : MenuTest {
    // Opening reads stock and balance from the store, so a test writes those keys before this call
    // and sets CoinManager::coin after it, or its coins would be replaced. A failed ASSERT in here
    // returns from this helper only; the calling test runs on.
    void openShop() {
        store.setInt("FirstTimePlayGame", 1);
        openMenu();
        closeDaily();
        ASSERT_TRUE(press("/Canvas/GUIStart/Buttons/BtnBoosters"));
        ASSERT_TRUE(shown("/Canvas/GUIBoosters"));
    }
    // The lookup is dereferenced without a null check, so the menu scene must be loaded before
    // this is called.
    Item_Booster& booster(int i) const { return *object(item(i))->getComponent<Item_Booster>(); }
};

TEST_F(BoosterShop, EachItemShowsItsStoredStockAndIsReachedFromTheShopsTab) {
    // Three different stocks, one of them zero, so a label that reads another booster's key shows
    // the wrong number.
    store.setInt("BOOSTER_HEALTH", 3);
    store.setInt("BOOSTER_STRENGH", 0);
    store.setInt("BOOSTER_KILL", 12);
    store.setInt("FirstTimePlayGame", 1);
    openMenu();
    closeDaily();
    // The presses are spelled out because openShop() comes in by the title screen's own booster
    // button, and this test covers the longer way through the shop's tab.
    ASSERT_TRUE(press("/Canvas/GUIStart/Buttons/BtnShop"));
    ASSERT_TRUE(press("/Canvas/GUIShop/Tab1"));
    ASSERT_TRUE(press("/Canvas/GUIShop/Boosters/Card/BtnOpen"));
    ASSERT_TRUE(shown("/Canvas/GUIBoosters"));
    EXPECT_EQ(label(item(0, "Tile/Stock/Label")), "X 3");
    EXPECT_EQ(label(item(1, "Tile/Stock/Label")), "X 0");
    EXPECT_EQ(label(item(2, "Tile/Stock/Label")), "X 12");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kNames[i]);
        EXPECT_EQ(booster(i).key_Booster, kKeys[i]);
        EXPECT_GT(booster(i).price, 0);
        // The label is compared with the component's price, not with a fixed number, so the test
        // holds when prices are tuned.
        EXPECT_EQ(label(item(i, "BtnBuy/Price")), std::to_string(booster(i).price))
            << "the price is on the button";
    }
}

TEST_F(BoosterShop, ExactlyThePriceBuysOneAndLeavesNoCoinsAndTooFewBuysNothing) {
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kNames[i]);
        // Each pass starts with 3 of each again, since the pass before left its booster at 4. The
        // loop at the end relies on this to notice a purchase that changed another booster.
        for (const char* k : kKeys)
            store.setInt(k, 3);
        openShop();
        const int price = booster(i).price;

        // One coin short is the closest refusal: at a price of 50, 49 coins must stay 49, and one
        // coin more must buy and leave 0. Together the two presses pin the comparison at its edge.
        CoinManager::coin = price - 1;
        engine::log::LogCapture log;
        ASSERT_TRUE(press(item(i, "BtnBuy")));
        EXPECT_TRUE(log.contains("Khong du tien"));
        EXPECT_EQ(CoinManager::coin, price - 1);
        EXPECT_EQ(store.getInt(kKeys[i]), 3);
        EXPECT_EQ(label(item(i, "Tile/Stock/Label")), "X 3");
        EXPECT_FALSE(shown("/Canvas/GUIBoosters/PopupBooster")) << "a refused purchase buys nothing";
        EXPECT_TRUE(shown("/Canvas/GUIInApp")) << "too few coins: the panel that earns more opens";
        // The coin panel opened by the refusal is closed first, so the second press finds the shop
        // in front again.
        ASSERT_TRUE(press("/Canvas/GUIInApp/Card/BtnClose"));

        CoinManager::coin = price;
        ASSERT_TRUE(press(item(i, "BtnBuy")));
        EXPECT_EQ(CoinManager::coin, 0);
        // The default of -1 makes a key that was never written fail here; a default of 0 would
        // hide it.
        EXPECT_EQ(store.getInt("COIN", -1), 0) << "the balance is stored";
        EXPECT_EQ(store.getInt(kKeys[i]), 4);
        EXPECT_EQ(label(item(i, "Tile/Stock/Label")), "X 4");
        EXPECT_EQ(label("/Canvas/TopBar/Coins/txtCoin"), "0");
        EXPECT_TRUE(shown("/Canvas/GUIBoosters/PopupBooster"));
        EXPECT_EQ(label("/Canvas/GUIBoosters/PopupBooster/Toast/txtTitle"), booster(i).keyUI + " +1");
        eng->stepRealSeconds(2);
        EXPECT_FALSE(shown("/Canvas/GUIBoosters/PopupBooster")) << "the popup hides at its animation's end";
        for (int other = 0; other < 3; ++other) {
            if (other != i) {
                EXPECT_EQ(store.getInt(kKeys[other]), 3) << kNames[other] << " unchanged";
            }
        }
    }
}

TEST_F(BoosterShop, AReopenedPanelReadsTheBalanceAndStockAgain) {
    openShop();
    // Both values go into the store behind the open panel, and CoinManager::coin is left alone, so
    // only a fresh read on reopening can bring up 7 and 420.
    store.setInt("BOOSTER_KILL", 7);
    store.setInt("COIN", 420);
    ASSERT_TRUE(press("/Canvas/GUIBoosters/BtnBack"));
    ASSERT_TRUE(press("/Canvas/GUIStart/Buttons/BtnBoosters"));
    EXPECT_EQ(label(item(2, "Tile/Stock/Label")), "X 7");
    EXPECT_EQ(CoinManager::coin, 420);
    EXPECT_EQ(label("/Canvas/TopBar/Coins/txtCoin"), "420");
}

TEST_F(BoosterShop, ANegativePriceIsNeverSoldAndSaysSoOnce) {
    openShop();
    Item_Booster& health = booster(0);
    // The panel is closed while the copy is made and given its bad price, so the reopening below
    // is the first time it opens with that price.
    ASSERT_TRUE(press("/Canvas/GUIBoosters/BtnBack"));
    // The same item freshly made with a broken price (as a content mistake would make it).
    engine::GameObject& copy = engine::instantiate(health.gameObject(), health.transform().parent());
    Item_Booster& broken = *copy.getComponent<Item_Booster>();
    broken.price = -50;
    store.setInt("COIN", 10);
    store.setInt("BOOSTER_HEALTH", 3);
    engine::log::LogCapture log;
    ASSERT_TRUE(press("/Canvas/GUIStart/Buttons/BtnBoosters"));
    // Matching lines are counted because a plain contains() could not tell one report from two.
    int reports = 0;
    for (const std::string& l : log.lines())
        reports += l.find("negative price -50") != std::string::npos;
    EXPECT_EQ(reports, 1);
    // The handler is called directly on the copy, so the refusal has to come from OnClickBuy
    // itself and not from a button that takes no press.
    broken.OnClickBuy();
    // Taking a price of -50 from 10 coins without a check would give 60.
    EXPECT_EQ(CoinManager::coin, 10) << "no coins handed out";
    EXPECT_EQ(store.getInt("BOOSTER_HEALTH"), 3);
}

// Stock bought in the menu is the stock of the next fight's pause panel, and whichever booster is
// used there, mission B ("Don't use any booster") is not met even when the level is won.
TEST_F(BoosterShop, BoughtStockReachesThePausePanelAndAnyBoosterUsedFailsMissionB) {
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kNames[i]);
        store.setInt("NEVERSHOWAGAIN", 1);
        // Starting from zero, the single purchase is the whole stock, so the 1 on the pause panel
        // can only be the one bought here.
        store.setInt(kKeys[i], 0);
        openShop();
        CoinManager::coin = booster(i).price;
        ASSERT_TRUE(press(item(i, "BtnBuy")));
        ASSERT_EQ(store.getInt(kKeys[i]), 1);

        // The level list normally leads here; loading the scene directly means mode and level are
        // set by hand. The mission keys read below carry the same "Classic" and "1".
        RAMMode::nameMode = "Classic";
        RAMMode::nameLevel = "1";
        ASSERT_TRUE(eng->loadSceneNow("Classic_1"));
        // It is added after the load so that it lives in the new scene. The test itself never
        // presses the mission panel's start button.
        eng->activeScene().createObject("Autopilot").addComponent<MatchAutopilot>();
        eng->stepRealSeconds(5); // mission panel, countdown
        ASSERT_FALSE(BadLogic::pause);
        ASSERT_TRUE(press("/GUIManager/CanvasHUD/btnPause"));
        const std::string button =
            std::string("/GUIManager/CanvasPanels/PausePanel/Card/Boosters/") + kPauseButtons[i];
        EXPECT_EQ(label(button + "/Count/Text"), "1");
        ASSERT_TRUE(press(button)) << "the bought booster can be used";
        EXPECT_FALSE(BadLogic::pause) << "using it resumes the match";
        EXPECT_EQ(store.getInt(kKeys[i]), 0);
        eng->stepRealSeconds(1);
        // After Kill (index 2) the enemies are not cleared by the test, so that win has to come
        // without this help.
        if (i != 2 && EnemiesManager::Instance) EnemiesManager::Instance->deleteAllEnemy(); // the win
        // Polls in half seconds for at most 10 seconds and stops at the win, so a match that is
        // never won fails at the ASSERT instead of hanging.
        for (int s = 0; s < 20 && !BadLogic::win; ++s)
            eng->stepRealSeconds(0.5);
        ASSERT_TRUE(BadLogic::win);
        eng->stepRealSeconds(6); // to the end panel, where the missions are judged
        ASSERT_NE(MissionManager::Instance, nullptr);
        EXPECT_TRUE(MissionManager::Instance->a);
        EXPECT_FALSE(MissionManager::Instance->b);
        EXPECT_EQ(store.getInt("Classic1MissionA"), 1);
        EXPECT_EQ(store.getInt("Classic1MissionB"), 0);
        // The win page fills as many stars as the missions give: not all three.
        const EndGameScript* end = GUIManager::Instance->endGameScript.get();
        ASSERT_NE(end, nullptr);
        ASSERT_EQ(end->stars.size(), 3u);
        // An empty star slot counts as not filled, and a present one adds 1 when its image is
        // enabled. Matching starCount() alone would also pass with three of three, hence the
        // second check.
        int filled = 0;
        for (const auto& star : end->stars)
            filled += star && star->enabled();
        EXPECT_EQ(filled, MissionManager::Instance->starCount());
        EXPECT_LT(filled, 3);
        resetMenuStatics();
        // Left at 1, mission A's result from this pass would satisfy the next booster's check
        // without being stored again.
        for (const char* k : {"Classic1MissionA", "Classic1MissionB", "Classic1MissionC"})
            store.setInt(k, 0);
        store.setInt("Classic1", 4);
    }
}

// A damaged or edited save can hold any integer: the stock is read into 0..2147483647 (a negative
// one repaired in the save), and a purchase at the top leaves the stock there instead of wrapping.
TEST_F(BoosterShop, StoredStockIsReadIntoItsRangeAndAPurchaseNeverWraps) {
    struct Case {
        const char* what;
        int stored;
        int shown;       ///< the stock shown on opening, and in the save then
        int afterBuying; ///< the stock after one purchase
    };
    // At 2147483647 one more does not fit in an int, so the purchase must leave the number as it
    // is. A stored -7 becomes 0 on opening and then 1, not -6.
    const Case cases[] = {
        {"an ordinary stock", 5, 5, 6},
        {"a stock at the 32-bit maximum", INT_MAX, INT_MAX, INT_MAX},
        {"a negative stock", -7, 0, 1},
        {"the most negative stock", INT_MIN, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.setInt("BOOSTER_KILL", c.stored);
        openShop();
        EXPECT_EQ(label(item(2, "Tile/Stock/Label")), "X " + std::to_string(c.shown));
        EXPECT_EQ(store.getInt("BOOSTER_KILL"), c.shown) << "a negative stock is repaired in the save";
        // Set after openShop(), which loads the balance from the store; exactly one price is
        // enough for the one purchase.
        CoinManager::coin = booster(2).price;
        ASSERT_TRUE(press(item(2, "BtnBuy")));
        EXPECT_EQ(store.getInt("BOOSTER_KILL"), c.afterBuying);
        EXPECT_EQ(label(item(2, "Tile/Stock/Label")), "X " + std::to_string(c.afterBuying));
    }
}

TEST_F(BoosterShop, AStoredNegativeBalanceReadsAsNoCoins) {
    // The bad balance is planted in the save, not in CoinManager::coin, so it has to pass through
    // the loading code that raises it to 0.
    store.setInt("COIN", -300);
    openShop();
    EXPECT_EQ(CoinManager::coin, 0);
    EXPECT_EQ(store.getInt("COIN", -1), 0) << "repaired in the save";
    EXPECT_EQ(label("/Canvas/TopBar/Coins/txtCoin"), "0");
}
