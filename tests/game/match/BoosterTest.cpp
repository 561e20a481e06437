// Boosters used from the pause panel: stock and its buttons, once per match for health and
// strength, the kill booster's delayed kill, and any use failing the no-booster mission.
#include "../fighter/FighterFixture.h"

#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/match/BoosterManager.h"
#include "game/match/BoosterScript.h"
#include "game/match/PauseGameScript.h"
#include "game/movement/PlayerMovement.h"

using namespace engine;
using fighters::FighterTest;

namespace {

// A pause panel with three wired booster buttons, a player and two enemies, built by hand around a
// match controller. The starting stock is 2 health, 1 strength and 1 kill, and the tests count
// down from there.
struct Boosters : FighterTest {
    SettingsStore store;
    GUIManager* match = nullptr;
    BoosterManager* boosters = nullptr;
    BoosterScript* buttons[3] = {};
    HealthScript* playerHealth = nullptr;

    void SetUp() override {
        FighterTest::SetUp();
        SettingsStore::setInstance(&store);
        // The stock is stored before the booster manager exists, so that the manager finds it when
        // the panel starts up.
        store.setInt("BOOSTER_HEALTH", 2);
        store.setInt("BOOSTER_STRENGH", 1);
        store.setInt("BOOSTER_KILL", 1);
        BoosterManager::UsedSkill = true; // left over from an earlier match
        // Both flags start as used, so the first test can tell that a new match really clears
        // them.
        BadLogic::useHealth = BadLogic::boosterStengh = true;

        GameObject& player = spawn("fighters/player", {-8, -2});
        playerHealth = player.getComponent<HealthScript>();
        // A PlayerMovement already on the prefab is reused, and one is added only if there is
        // none, so the player never carries two.
        PlayerMovement::Instance = player.getComponent<PlayerMovement>()
                                       ? player.getComponent<PlayerMovement>()
                                       : &player.addComponent<PlayerMovement>();
        PlayerMovement::Instance->healthPlayer = playerHealth;
        for (float x : {4.f, 9.f})
            spawn("fighters/enemy_basic", {x, -2});

        match = &eng->activeScene().createObject("Match").addComponent<GUIManager>();
        GUIManager::Instance = match;
        // The roster is added after the two enemies, so both are already in the scene when it
        // starts. The kill test's win depends on their two deaths being counted.
        eng->activeScene().createObject("Roster").addComponent<EnemiesManager>();

        GameObject& panel = eng->activeScene().createObject("PausePanel");
        // The panel stays inactive while its components are added and wired, and is switched on
        // only when the buttons, texts and manager all point at each other. Switched on earlier,
        // they could start with null references.
        panel.setActive(false);
        boosters = &panel.addComponent<BoosterManager>();
        for (int i = 0; i < 3; ++i) {
            GameObject& b = eng->activeScene().createObject("Booster", &panel.transform());
            buttons[i] = &b.addComponent<BoosterScript>();
            buttons[i]->btn = &b.addComponent<Button>();
            buttons[i]->txtInfo = &b.addComponent<Text>();
            buttons[i]->boosterMan = boosters;
            // The index is also the booster's place in the manager's values: 0 health, 1 strength,
            // 2 kill. The three assignments below keep the same order.
            buttons[i]->index = i;
        }
        boosters->boosterHealth = buttons[0];
        boosters->boosterStrengh = buttons[1];
        boosters->boosterKill = buttons[2];
        panel.setActive(true);
        eng->frame();
        match->offReady();
    }
    void TearDown() override {
        // The scene goes first, while the store is still installed. The statics are cleared after
        // it, before the base fixture finishes.
        eng.reset();
        PlayerMovement::Instance = nullptr;
        SettingsStore::setInstance(nullptr);
        BoosterManager::UsedSkill = false;
        FighterTest::TearDown();
    }
    int livingEnemies() const {
        int n = 0;
        // An enemy counts only while its object is active and it has not died. Each active object
        // tagged Enemy must carry a HealthScript, since the result is used without a null check.
        for (GameObject* go : engine::findAllWithTag("Enemy"))
            n += go->activeInHierarchy() && !go->getComponent<HealthScript>()->deathed;
        return n;
    }
};

TEST_F(Boosters, ANewMatchForgetsTheLastOnesUseAndShowsTheStock) {
    EXPECT_FALSE(BoosterManager::UsedSkill);
    EXPECT_FALSE(BadLogic::useHealth);
    EXPECT_FALSE(BadLogic::boosterStengh);
    EXPECT_EQ(buttons[0]->txtInfo->text, "2");
    EXPECT_TRUE(buttons[2]->btn->interactable);
}

TEST_F(Boosters, HealthWorksOncePerMatchAndResumes) {
    playerHealth->dame = 12;
    match->click_Pause();
    ASSERT_TRUE(BadLogic::pause);
    buttons[0]->OnClickBtn();
    EXPECT_FALSE(BadLogic::pause) << "using a booster resumes the match";
    EXPECT_EQ(playerHealth->dame, 0);
    EXPECT_EQ(store.getInt("BOOSTER_HEALTH"), 1);
    EXPECT_TRUE(BoosterManager::UsedSkill);

    // New damage makes a second heal visible. One health booster is still in stock, so the refusal
    // comes from the once-per-match rule and not from an empty stock.
    playerHealth->dame = 5;
    match->click_Pause();
    buttons[0]->OnClickBtn();
    EXPECT_TRUE(BadLogic::pause) << "the second press changes nothing and the match stays paused";
    EXPECT_EQ(playerHealth->dame, 5);
    EXPECT_EQ(store.getInt("BOOSTER_HEALTH"), 1);
}

TEST_F(Boosters, KillResumesAndKillsEveryEnemyHalfASecondLater) {
    ASSERT_EQ(livingEnemies(), 2);
    match->click_Pause();
    buttons[2]->OnClickBtn();
    EXPECT_FALSE(BadLogic::pause);
    EXPECT_EQ(store.getInt("BOOSTER_KILL"), 0);
    EXPECT_FALSE(buttons[2]->btn->interactable) << "no stock left: the button is off";
    // The two steps stand on either side of the half-second delay: at 0.4 seconds both enemies
    // live, at 0.6 both are dead.
    eng->stepRealSeconds(0.4);
    EXPECT_EQ(livingEnemies(), 2);
    eng->stepRealSeconds(0.2);
    EXPECT_EQ(livingEnemies(), 0);
    EXPECT_TRUE(BadLogic::win) << "the kills count towards the win";
}

TEST_F(Boosters, StrengthDoublesDamageForTheRestOfTheMatchOnce) {
    match->click_Pause();
    buttons[1]->OnClickBtn();
    EXPECT_TRUE(BadLogic::boosterStengh);
    EXPECT_EQ(store.getInt("BOOSTER_STRENGH"), 0);
    // Calling the manager directly goes past the button. The stock is already 0 and must stay
    // there instead of turning to -1.
    boosters->ActiveBooster(1);
    EXPECT_EQ(boosters->values[1], 0);
    boosters->ActiveBooster(7); // no such booster
    EXPECT_EQ(boosters->values, (std::array<int, 3>{2, 0, 1}));
}

// Health and strength work once per match however much stock is left; the kill booster as often
// as there is stock. A refused press leaves the stock and the pause as they were.
TEST_F(Boosters, HealthAndStrengthOncePerMatchWhateverTheStockKillAsOftenAsStocked) {
    struct Case {
        int index;
        const char* key;
        int uses; ///< of three presses with three in stock
    };
    for (Case c : {Case{0, "BOOSTER_HEALTH", 1}, Case{1, "BOOSTER_STRENGH", 1}, Case{2, "BOOSTER_KILL", 3}}) {
        SCOPED_TRACE(c.key);
        // Both flags are cleared for each case, because a use in the case before would otherwise
        // block this one.
        BadLogic::useHealth = BadLogic::boosterStengh = false; // a fresh match
        // The count lives in the manager's values and in the store, and both are checked after
        // each press, so both have to start at 3.
        boosters->values = {3, 3, 3};
        store.setInt(c.key, 3);
        for (int press = 1; press <= 3; ++press) {
            SCOPED_TRACE(press);
            match->click_Pause();
            ASSERT_TRUE(BadLogic::pause);
            buttons[c.index]->OnClickBtn();
            // For health, press 1 is a use and presses 2 and 3 are refused, so the stock goes 3,
            // 2, 2, 2. For the kill booster all three are uses and it goes 3, 2, 1, 0.
            const bool used = press <= c.uses;
            EXPECT_EQ(BadLogic::pause, !used) << "a use resumes; a refused press stays paused";
            EXPECT_EQ(boosters->values[c.index], 3 - std::min(press, c.uses));
            EXPECT_EQ(store.getInt(c.key), 3 - std::min(press, c.uses));
            // A refused press leaves the match paused, so it is resumed here and the next round's
            // pause starts from a running match.
            if (BadLogic::pause) match->click_UnPause();
        }
    }
}

} // namespace
