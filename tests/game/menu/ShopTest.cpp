// The character shop and the character the player's fighter wears in every fight scene.
#include "MenuFixture.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fighter/SetupScript.h"
#include "game/menu/ChangeSkills.h"
#include "game/menu/CharacterLook.h"
#include "game/menu/ShopManager.h"

using namespace menu;

namespace {
// Cells count from 0, while the saved choice in KEYUSECHARECTOR counts from 1 and uses 0 for
// nothing chosen. Pressing cell(1), that is ".../Grid/Cell1", therefore stores 2 once that
// character is owned.
const char* kCell = "/Canvas/GUIShop/Fighters/Grid/Cell";
const char* kBuy = "/Canvas/GUIShop/Fighters/Preview/btnBuySkill";

std::string cell(int i) {
    return kCell + std::to_string(i);
}
} // namespace

// Fixture that walks from the title screen into the shop. shop is null until openShop has run, so
// a test writes the saved state it needs first, calls openShop, and then uses shop or the cell
// paths.
struct Shop : MenuTest {
    ShopManager* shop = nullptr;
    void openShop() {
        store.setInt("FirstTimePlayGame", 1);
        openMenu();
        closeDaily();
        // ASSERT macros need a function that returns void, so the ShopManager reaches the tests
        // through the shop member and not as a return value.
        ASSERT_TRUE(press("/Canvas/GUIStart/Buttons/BtnShop"));
        ASSERT_TRUE(shown("/Canvas/GUIShop"));
        shop = object("/Canvas/GUIShop")->getComponent<ShopManager>();
        ASSERT_NE(shop, nullptr);
    }
    // Reads the badges of the six cells, index i for cell i. Comparing the whole row also catches
    // an old badge that stays on beside the new one.
    std::vector<bool> inUse() const {
        std::vector<bool> v;
        for (int i = 0; i < 6; ++i)
            v.push_back(shown(cell(i) + "/InUse"));
        return v;
    }
};

TEST_F(Shop, ABalanceOfExactlyThePriceBuysTheCharacterAndPutsItInUse) {
    openShop();
    // Exactly the price: 200 - 200 leaves 0, so a check that asked for more than the price would
    // refuse the sale and fail here.
    CoinManager::coin = 200;
    ASSERT_TRUE(press(cell(1)));
    EXPECT_EQ(label("/Canvas/GUIShop/Fighters/Preview/namePreview"), "Ninja");
    EXPECT_EQ(label("/Canvas/GUIShop/Fighters/Preview/Price/price"), "200");
    ASSERT_TRUE(shown(kBuy));
    ASSERT_TRUE(press(kBuy));
    EXPECT_EQ(CoinManager::coin, 0);
    EXPECT_EQ(store.getInt("COIN"), 0);
    // Ownership is stored under the character's own name, with 1 for owned. The line below it
    // checks the choice, which is cell 1 plus one.
    EXPECT_EQ(store.getInt("Ninja"), 1);
    EXPECT_EQ(store.getInt("KEYUSECHARECTOR"), 2);
    EXPECT_FALSE(shown(kBuy));
    EXPECT_TRUE(shown("/Canvas/GUIShop/Fighters/Preview/Owned")) << "the preview shows the purchase at once";
    EXPECT_FALSE(shown("/Canvas/GUIShop/Fighters/Preview/Price"));
    EXPECT_EQ(inUse(), (std::vector<bool>{false, true, false, false, false, false}));
    EXPECT_TRUE(shown("/Canvas/GUIStart/Fighter/Ninja")) << "the title screen's fighter changes at once";
    EXPECT_FALSE(shown("/Canvas/GUIStart/Fighter/Stickman"));
}

TEST_F(Shop, ARefusedPurchaseShowsTheCoinsTabWithTheFirstCharacterSelected) {
    openShop();
    // One coin short of the price of 200, the largest balance that must be refused.
    CoinManager::coin = 199;
    ASSERT_TRUE(press(cell(1)));
    ASSERT_TRUE(press(kBuy));
    EXPECT_EQ(shop->shownTab(), 2);
    EXPECT_TRUE(shown("/Canvas/GUIShop/Coins"));
    EXPECT_FALSE(shown("/Canvas/GUIShop/Fighters"));
    // Cell 1 was selected when the purchase was refused, so 0 here shows that the refusal also
    // resets the selection.
    EXPECT_EQ(shop->selected(), 0);
    EXPECT_EQ(CoinManager::coin, 199);
    EXPECT_EQ(store.getInt("Ninja"), 0);
    EXPECT_EQ(store.getInt("KEYUSECHARECTOR"), 0);
}

TEST_F(Shop, ChoosingAnOwnedCharacterPutsItInUseAndAnUnownedOneChangesNothing) {
    store.setInt("Viking", 1);
    // Starts from 1 (cell 0) so that a wrong write by the unowned cell would show: cell 4 would
    // store 5.
    store.setInt("KEYUSECHARECTOR", 1);
    openShop();
    ASSERT_TRUE(press(cell(4))); // not owned
    EXPECT_EQ(store.getInt("KEYUSECHARECTOR"), 1);
    EXPECT_TRUE(shown(kBuy));
    ASSERT_TRUE(press(cell(2))); // owned
    EXPECT_EQ(store.getInt("KEYUSECHARECTOR"), 3);
    EXPECT_FALSE(shown(kBuy));
    EXPECT_EQ(inUse(), (std::vector<bool>{false, false, true, false, false, false}));
}

TEST_F(Shop, OpeningTheShopStartsOnTheFirstTabAndCharacter) {
    store.setInt("KEYUSECHARECTOR", 4);
    openShop();
    ASSERT_TRUE(press(cell(3)));
    // Both the tab and the selection are moved away from 0 before leaving. Otherwise the zeros
    // expected below could not tell a reset from a state that was never touched.
    ASSERT_TRUE(press("/Canvas/GUIShop/Tab2"));
    EXPECT_EQ(shop->shownTab(), 2);
    ASSERT_TRUE(press("/Canvas/GUIShop/BtnBack"));
    ASSERT_TRUE(press("/Canvas/GUIStart/Buttons/BtnShop"));
    EXPECT_EQ(shop->shownTab(), 0);
    EXPECT_EQ(shop->selected(), 0);
    // Reopening resets what is selected, not what is worn: the stored 4 still marks index 3.
    EXPECT_EQ(inUse(), (std::vector<bool>{false, false, false, true, false, false}));
}

// shownIndex turns the stored choice, counted from 1, into a list index counted from 0: with six
// characters 1 gives 0 and 6 gives 5. Values of 0 or below give 0 as well.
TEST(ChangeSkillsIndex, NothingChosenOrPastTheListShowsTheFirstCharacter) {
    engine::log::LogCapture log;
    EXPECT_EQ(ChangeSkills::shownIndex(0, 6), 0);
    EXPECT_EQ(ChangeSkills::shownIndex(-3, 6), 0);
    EXPECT_EQ(ChangeSkills::shownIndex(1, 6), 0);
    EXPECT_EQ(ChangeSkills::shownIndex(6, 6), 5);
    // Has to come before the call with 7, because the capture keeps collecting. It shows that the
    // last valid choice is accepted without a warning.
    EXPECT_FALSE(log.contains("past"));
    EXPECT_EQ(ChangeSkills::shownIndex(7, 6), 0);
    EXPECT_TRUE(log.contains("past the 6 characters"));
    // An empty list has no first character to fall back on, so the result is -1 and not an index.
    EXPECT_EQ(ChangeSkills::shownIndex(1, 0), -1);
}

TEST_F(MenuTest, ThePlayersFighterWearsTheCharacterInUseInEveryFightScene) {
    struct Case {
        int stored;
        const char* look;
        engine::SpriteShape head;
    };
    // The stored numbers are choices, not indexes: 4 means the fourth character. 0 (nothing
    // chosen) and 40 (past the list) both fall back to the first look.
    const Case cases[] = {{0, "Look_Stickman", engine::SpriteShape::Circle},
                          {4, "Look_Robot", engine::SpriteShape::Box},
                          {2, "Look_Ninja", engine::SpriteShape::Circle},
                          {40, "Look_Stickman", engine::SpriteShape::Circle}};
    int fightScenes = 0;
    for (const std::string& name : eng->scenes().buildList()) {
        for (const Case& c : cases) {
            // Stored before the load, and the scene is loaded anew for every case, so the look
            // under test comes from this choice and not from the case before.
            store.setInt("KEYUSECHARECTOR", c.stored);
            ASSERT_TRUE(eng->loadSceneNow(name)) << name;
            eng->stepFrames(2);
            engine::GameObject* player = eng->findWithTag("Player");
            if (!player) break; // the menu and the demo scenes have no player's fighter
            SCOPED_TRACE(name + " with " + std::to_string(c.stored));
            ASSERT_NE(player->getComponent<ChangeSkills>(), nullptr);
            engine::Transform* look = player->transform().find(std::string("HeadPlayer/") + c.look);
            ASSERT_NE(look, nullptr);
            EXPECT_TRUE(look->gameObject().activeSelf());
            // Each active look adds 1, so a look left on beside the right one gives 2 and fails.
            int shownLooks = 0;
            for (CharacterLook* l : player->getComponentsInChildren<CharacterLook>(false))
                shownLooks += l->gameObject().activeInHierarchy();
            EXPECT_EQ(shownLooks, 1);
            const engine::Color body = look->gameObject().getComponent<CharacterLook>()->colorBody;
            auto* torso = player->transform()
                              .find("2Quad_NECT (2)_1_top")
                              ->gameObject()
                              .getComponent<engine::SpriteRenderer>();
            EXPECT_EQ(torso->color, body) << "the parts are painted in the character's colour";
            auto* head =
                player->transform().find("HeadPlayer")->gameObject().getComponent<engine::SpriteRenderer>();
            EXPECT_EQ(head->shape, c.head);
            // Counts a scene in one of its four cases, so the total is scenes and not scene and
            // case pairs.
            if (c.stored == 0) ++fightScenes;
        }
    }
    // Scenes without a player are skipped above, so without this minimum the test would pass even
    // if no fighter was ever checked.
    EXPECT_GE(fightScenes, 8) << "the Arena, the sandbox and the campaign levels";
}

TEST_F(Shop, TheFreeFirstCharacterIsOwnedFromTheStartAndChoosingItPutsItBackInUse) {
    store.setInt("Ninja", 1);
    store.setInt("KEYUSECHARECTOR", 2);
    openShop();
    // Nothing has been pressed yet: the shop opens on cell 0, so this already looks at the free
    // character although Ninja is the one in use.
    EXPECT_FALSE(shown(kBuy)) << "no BUY at a price of 0";
    ASSERT_TRUE(press(cell(0)));
    EXPECT_FALSE(shown(kBuy));
    EXPECT_EQ(store.getInt("KEYUSECHARECTOR"), 1);
    EXPECT_EQ(inUse(), (std::vector<bool>{true, false, false, false, false, false}));
}

TEST_F(Shop, AnOwnedCharacterShowsOwnedInsteadOfItsPriceAndBuyButton) {
    store.setInt("Viking", 1);
    openShop();
    const std::string preview = "/Canvas/GUIShop/Fighters/Preview/";
    EXPECT_TRUE(shown(preview + "Owned")) << "the free first character";
    EXPECT_FALSE(shown(preview + "Price"));
    // Going from owned to unowned and back to owned makes the labels switch in both directions.
    ASSERT_TRUE(press(cell(1))); // Ninja, not owned
    EXPECT_FALSE(shown(preview + "Owned"));
    EXPECT_TRUE(shown(preview + "Price"));
    EXPECT_TRUE(shown(kBuy));
    ASSERT_TRUE(press(cell(2))); // Viking, owned
    EXPECT_TRUE(shown(preview + "Owned"));
    EXPECT_FALSE(shown(kBuy));
}

// Content the check refuses, met at run time all the same: a character stored under the balance's
// own key is not sold (buying it would set the balance to 1), and a negative price pays nothing.
TEST_F(Shop, ACharacterUnderAKeyTheSaveKeepsOrAtANegativePriceIsNotSold) {
    struct Case {
        const char* what;
        const char* name;
        int price;
    };
    for (const Case& c : {Case{"stored as the balance", "COIN", 200}, Case{"paying when bought", "Ninja", -200}}) {
        SCOPED_TRACE(c.what);
        openShop();
        // Entry 1 of both lists belongs to the character chosen below, so name and price are
        // changed together, after openShop has fetched the ShopManager.
        shop->nameCharater[1] = c.name;
        shop->listPriceCharater[1] = c.price;
        CoinManager::coin = 500;
        // Brings the store to the new balance, so the 500 expected there afterwards is the value
        // from before the purchase attempt.
        CoinManager::UpCoin();
        // The handlers are called directly, so BuySkill itself has to refuse, whatever the button
        // shows. A sale at -200 would raise the balance to 500 + 200 = 700, and one at 200 would
        // lower it to 300.
        shop->ClickChooseCharater(1);
        shop->BuySkill();
        EXPECT_EQ(CoinManager::coin, 500);
        EXPECT_EQ(store.getInt("COIN"), 500) << "the balance is untouched";
    }
}
