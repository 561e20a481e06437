// The enemy roster: kill rewards, the win with the last death, the result text and the hand-over
// to the match controller, and the kill-all booster's path.
#include "../fighter/CombatFixture.h"

#include "game/fighter/TextCoinManager.h"
#include "game/match/EndGameScript.h"
#include "game/match/EnemiesManager.h"
#include "game/match/GUIScreenSpace.h"
#include "game/state/RAMMode.h"

using engine::GameObject;

namespace {

// The fixture builds a small match by hand around the roster. Most tests call removeEnemy_
// directly to count a death without a fight, while others kill a fighter and let the death reach
// the roster.
struct Roster : CombatFixture {
    std::vector<Fighter> enemies;
    EnemiesManager* roster = nullptr;
    GUIManager* match = nullptr;
    GUIScreenSpace* hud = nullptr;
    TextCoinManager* coinText = nullptr;
    GameObject* pause = nullptr;
    GameObject* endPanel = nullptr;

    void build(int count, bool endless = false, bool endMode = false) {
        GameObject& ui = scene().createObject("Match");
        match = &ui.addComponent<GUIManager>();
        match->EndlessMode = endless;
        // The controller works out from the level's identity whether it is its mode's last.
        RAMMode::nameLevel = endMode ? "3" : "1";
        // With a maximum of 3, level 3 is the mode's last and level 1 is not.
        RAMMode::maxlevel = 3;
        endPanel = &scene().createObject("EndPanel");
        match->endGameScript = &endPanel->addComponent<EndGameScript>();
        GUIManager::Instance = match;
        hud = &ui.addComponent<GUIScreenSpace>();
        GUIScreenSpace::Instance = hud;
        pause = &scene().createObject("btnPause");
        hud->btnPause = pause;
        // Each enemy gets its own layer and a health of 5, so a single hit of 5 kills it. The
        // CenterPoint child is added before the fighter is activated.
        for (int i = 0; i < count; ++i) {
            Fighter f = fighter("Enemy", "Enemy" + std::to_string(i + 1), 5, {float(i), 0, 0});
            scene().createObject("CenterPoint", &f.root->transform());
            activate(f);
            enemies.push_back(f);
        }
        // The roster comes after the fighters, and one frame runs before a test looks at it. The
        // tests expect its total to equal the number built.
        roster = &scene().createObject("Roster").addComponent<EnemiesManager>();
        eng->frame();
        coinText = TextCoinManager::Instance.get();
        ASSERT_TRUE(coinText);
    }
};

} // namespace

TEST_F(Roster, KillRewardsGrowToThirtyAndTheLastDeathWins) {
    build(3);
    ASSERT_EQ(EnemiesManager::Instance.get(), roster);
    EXPECT_EQ(roster->numTotalEnemy, 3);
    const int expected[] = {10, 20, 30};
    int coins = 0;
    for (int i = 0; i < 3; ++i) {
        // This is checked before each removal, so neither the first nor the second of the three
        // deaths may bring the win.
        EXPECT_FALSE(BadLogic::win) << "no win before the last death";
        // No fighter is hurt here: the reward and the count come from the call alone. The coins
        // add up to 10, 30 and 60.
        roster->removeEnemy_({float(i), 0, 0});
        coins += expected[i];
        EXPECT_EQ(roster->coinTemp, expected[i]);
        EXPECT_EQ(CoinManager::coin, coins);
        EXPECT_EQ(store.getInt("COIN"), coins) << "stored at every kill";
        EXPECT_EQ(EffectRig::lastShown(*coinText), "+" + std::to_string(expected[i]));
    }
    EXPECT_TRUE(BadLogic::win);
    EXPECT_TRUE(roster->killAllEnemy());
    EXPECT_EQ(hud->resultText, "WIN!");
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_EQ(MatchStats::kills, 3);
    EXPECT_EQ(MatchStats::coinsPaid, 60);

    // A kill beyond the roster pays 30 again and does not finish the level a second time.
    roster->removeEnemy_({0, 0, 0});
    // The 60 earned so far plus 30 more. The total falls from 0 to -1, so code that reads it
    // cannot count on it stopping at zero.
    EXPECT_EQ(CoinManager::coin, 90);
    EXPECT_EQ(roster->numTotalEnemy, -1);

    // 4.9 and then 5.1 seconds after the win stand on either side of the 5-second delay.
    realSeconds(4.9);
    EXPECT_FALSE(endPanel->activeSelf());
    realSeconds(0.2);
    EXPECT_TRUE(endPanel->activeSelf()) << "the end panel opens 5 real seconds after the win";
}

TEST_F(Roster, NoWinOnceLostButTheRewardIsPaid) {
    build(2);
    BadLogic::lose = true;
    // Two kills pay 10 and 20 even after a loss. The 6 seconds below are longer than the delay
    // after a win, so a panel that was going to open would have done so.
    roster->removeEnemy_({});
    roster->removeEnemy_({});
    EXPECT_FALSE(BadLogic::win);
    EXPECT_EQ(CoinManager::coin, 30);
    EXPECT_EQ(hud->resultText, "");
    realSeconds(6);
    EXPECT_FALSE(endPanel->activeSelf());
}

TEST_F(Roster, LastLevelOfAModeShowsItsNameAndCompleted) {
    RAMMode::nameUI = "Classic";
    build(1, false, true);
    roster->removeEnemy_({});
    EXPECT_EQ(hud->resultText, "Classic\r\nCompleted!");
    RAMMode::resetForTests();
}

TEST_F(Roster, InATwoPlayerMatchTheOtherFightersDeathIsPlayerOnesWin) {
    build(1);
    // The flag is set after build and before the death, since it changes the text shown for the
    // same last kill.
    roster->modeSolo = true;
    roster->removeEnemy_({});
    EXPECT_EQ(hud->resultText, "Player 1 win !");
}

TEST_F(Roster, EndlessModeCountsNothing) {
    build(1, true);
    // The roster's flag follows the match controller's EndlessMode, which build sets before the
    // roster exists.
    EXPECT_TRUE(roster->endlessMode);
    roster->removeEnemy_({});
    EXPECT_EQ(roster->numTotalEnemy, 1);
    EXPECT_EQ(CoinManager::coin, 0);
    EXPECT_FALSE(BadLogic::win);
}

TEST_F(Roster, KillAllKillsEveryLivingEnemyOfTheSnapshot) {
    build(3);
    // The snapshot is taken while all three are alive, so it still lists the two that are gone
    // when the kill-all runs.
    roster->findeEnemies();
    ASSERT_EQ(roster->emiesFindNew.size(), 3u);
    enemies[0].health->death();
    eng->frame();
    eng->destroy(*enemies[1].root);
    eng->frame();
    // Only the death was counted. Destroying an enemy without killing it leaves the total at 2.
    EXPECT_EQ(roster->numTotalEnemy, 2);

    roster->deleteAllEnemy();
    EXPECT_TRUE(enemies[2].health->deathed);
    // The one real kill takes the total from 2 to 1. It never reaches 0, because the destroyed
    // enemy was not counted, so there is no win. The coins are 10 for the first death and 20 for
    // this one.
    EXPECT_EQ(roster->numTotalEnemy, 1) << "the dead and the destroyed are skipped";
    EXPECT_EQ(CoinManager::coin, 30);
    EXPECT_FALSE(BadLogic::win);
}

namespace {

TEST_F(Roster, AWonAndALostMatchEachPlayTheirJingleWithTheResult) {
    struct Case {
        bool win;
        const char* heard;
        const char* notHeard;
        const char* banner;
    } cases[] = {{true, "jingle_win", "jingle_lose", "WIN!"}, {false, "jingle_lose", "jingle_win", "LOSE!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.banner);
        // The calls stay paired with the framework's own: its SetUp is closed by the first
        // TearDown here, and its final TearDown closes the last SetUp. The list of enemies is
        // cleared because it refers to the scene just taken down.
        TearDown(); // a fresh scene for each case
        SetUp();
        enemies.clear();
        build(1);
        Fighter player = fighter("Player", "Player1", 5, {-3, 0, 0});
        activate(player);
        EXPECT_EQ(rig->played(c.heard), 0) << "nothing before the result";
        if (c.win)
            enemies[0].health->changeHealth(5);
        else
            player.health->changeHealth(5);
        eng->frame();
        EXPECT_EQ(hud->resultText, c.banner);
        EXPECT_EQ(rig->played(c.heard), 1) << "the jingle comes with the banner";
        EXPECT_EQ(rig->played(c.notHeard), 0);
    }
}

TEST_F(Roster, TheJinglesFollowTheSoundSwitch) {
    build(1);
    // The mute is set before the kill, so it is in force when the jingle starts.
    engine::audiomixer::setMute(engine::AudioGroup::Effects, true); // SOUND off, as the options set it
    enemies[0].health->changeHealth(5);
    eng->frame();
    // A muted jingle still counts as played. The switch shows only in the voice's volume.
    ASSERT_EQ(rig->played("jingle_win"), 1);
    // Counting the matching voices keeps the test from passing when the loop finds none and so
    // checks no volume.
    int found = 0;
    for (const auto& v : rig->audio.voices()) {
        if (!v.clip || v.clip->name() != "jingle_win") continue;
        ++found;
        EXPECT_EQ(v.volume, 0.f) << "started silent";
    }
    EXPECT_EQ(found, 1);
}

} // namespace
