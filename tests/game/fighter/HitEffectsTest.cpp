// The pooled hit effects and floating texts of the fight scenes, from their content prefabs.
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Animation.h"
#include "game/EffectRig.h"

#include <gtest/gtest.h>

#include <memory>

using engine::GameObject;
using engine::Vec3;

namespace {

// Each test gets its own settings store, engine and effect rig. The store is declared first, so it
// is destroyed last and outlives the engine that was built while it was registered.
struct HitEffects : ::testing::Test {
    engine::SettingsStore store;
    std::unique_ptr<engine::Engine> eng;
    std::unique_ptr<EffectRig> rig;

    void SetUp() override {
        engine::SettingsStore::setInstance(&store);
        eng = std::make_unique<engine::Engine>();
        rig = std::make_unique<EffectRig>();
        rig->spawn(*eng);
        eng->frame(); // text pools fill and every manager takes its Instance
        // The tests dereference these instances without checking, so a missing manager has to stop
        // the set-up here.
        ASSERT_TRUE(HitSmokeManager::Instance && SkillTextManager::Instance && TextCoinManager::Instance);
    }
    void TearDown() override {
        eng.reset();
        rig.reset();
        // The time scale is static and some tests change it; left at 0 it would freeze the next
        // test.
        engine::Time::timeScale = 1;
        engine::SettingsStore::setInstance(nullptr);
    }
    static SkillTextManager& texts() { return *SkillTextManager::Instance; }
};

// A dropped puff must drop its sound as well, so both counts match in every case. The last case
// guards the first puff of a scene: with no earlier puff to compare with, one at the origin must
// not be taken for a repeat.
TEST_F(HitEffects, SmokeCloserThanOneUnitToTheLastIsDroppedWithItsSound) {
    struct Case {
        const char* what;
        Vec3 first, second;
        int puffs, sounds;
    } const cases[] = {
        {"0.8 apart", {3, 2, 0}, {3.8f, 2, 0}, 1, 1},
        {"1.2 apart", {3, 2, 0}, {3, 3.2f, 0}, 2, 2},
        {"the first puff at the world origin shows", {0, 0, 0}, {0.2f, 0, 0}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is rebuilt by hand inside the loop; gtest still runs its own SetUp before
        // the test and TearDown after it, so each case leaves the fixture set up.
        TearDown(); // a fresh scene per case, as the manager remembers the last puff
        SetUp();
        HitSmokeManager& smoke = *HitSmokeManager::Instance;
        smoke.playEffect(c.first);
        // Without this wait the second hit sound could be refused because the first is still
        // playing, and the count would no longer show the distance rule.
        eng->stepRealSeconds(0.3); // the first hit sound has run out; the puff still shows
        smoke.playEffect(c.second);
        EXPECT_EQ(EffectRig::showing(smoke.ob.get()), c.puffs);
        EXPECT_EQ(rig->played("punch"), c.sounds);
    }
}

// The two sounds treat a repeat differently: a hit is ignored while its clip still plays, while a
// hurt sound is stopped and started anew. played() counts starts, so two hurt starts can go with a
// single voice.
TEST_F(HitEffects, AHitSoundStillPlayingIsNotStartedAgainButTheHurtSoundRestarts) {
    SoundManager& s = *SoundManager::Instance;
    s.playClipHit();
    s.playClipHit();
    EXPECT_EQ(rig->played("punch"), 1) << "the second hit falls inside the first";
    s.playClipDame();
    s.playClipDame();
    EXPECT_EQ(rig->played("blow"), 2);
    int hurtVoices = 0;
    // Counts the voices now holding the hurt clip, each match adding one.
    for (const auto& v : rig->audio.voices())
        hurtVoices += v.clip->name() == "blow";
    EXPECT_EQ(hurtVoices, 1) << "the restart stopped the first hurt sound";

    eng->stepRealSeconds(1.0); // the hit sound is over
    s.playClipHit();
    EXPECT_EQ(rig->played("punch"), 2);
    s.playClip_Dead();
    s.playClipDame();
    EXPECT_EQ(rig->played("death"), 1);
}

// Follows the first copy of the pool through a full cycle: taken, shown in world space, freed when
// its particles end, and taken again.
TEST_F(HitEffects, ACopyLeavesThePoolAtThePointAndComesBackWhenItsParticlesAreDone) {
    CreateObjectPooling& sparks = *HiAManScript::Instance->ob;
    ASSERT_EQ(sparks.objectsPool.size(), 8u);
    EXPECT_EQ(sparks.objectsPool[3]->name(), "Spark3");
    HiAManScript::Instance->play({4, -2, 0});
    GameObject& used = *sparks.objectsPool[0];
    EXPECT_TRUE(used.activeSelf());
    EXPECT_EQ(used.transform().parent(), nullptr) << "it stays in world space";
    EXPECT_EQ(used.transform().position(), (Vec3{4, -2, 0}));
    eng->frame();
    EXPECT_GT(used.getComponent<engine::ParticleSystem>()->particleCount(), 0);
    eng->stepRealSeconds(1.0);
    EXPECT_FALSE(used.activeSelf()) << "free again once its particles played out";
    HiAManScript::Instance->play({0, 0, 0});
    // The other copies are free as well, so this shows that the search begins at the front of the
    // pool.
    EXPECT_TRUE(used.activeSelf()) << "the first free copy is used again";
}

TEST_F(HitEffects, AFullPoolDropsFurtherRequestsAndAnEmptyPoolShowsNothing) {
    CreateObjectPooling& bursts = *HitBMan::Instance->ob;
    // Five requests without a frame between them, so no copy can come free; the number showing
    // must stop at the pool's size.
    for (int i = 0; i < 5; ++i)
        HitBMan::Instance->play({float(i), 0, 0});
    EXPECT_EQ(EffectRig::showing(&bursts), int(bursts.objectsPool.size()));

    // Pools of size 0 (effect and text) take requests without showing or failing.
    GameObject& none = eng->activeScene().createObject("NoPool");
    // Kept inactive while the sizes are set, because the pools fill once the object wakes; a size
    // changed after that would come too late.
    none.setActive(false);
    auto& pool = none.addComponent<CreateObjectPooling>();
    pool.pref = engine::Prefab::load("effects/spark");
    pool.maxnumOb = 0;
    auto& textPool = none.addComponent<SkillTextManager>();
    textPool.pref = engine::Prefab::load("effects/hit_text");
    textPool.maxNum = 0;
    none.setActive(true);
    eng->frame();
    pool._ChooseEffect({0, 0, 0});
    textPool.playEffect({0, 0, 0}, "HEAD PUNCH");
    EXPECT_TRUE(pool.objectsPool.empty());
    EXPECT_TRUE(EffectRig::shown(textPool).empty());
    // No copies were made under the manager either, so a size of 0 really builds nothing.
    EXPECT_EQ(none.transform().childCount(), 0);
}

// Four texts are asked for at the same point with three copies in the pool, so the fourth is
// dropped and no earlier text is replaced. Copy `i` sits `i` spacings below the requested point.
TEST_F(HitEffects, TextsStackDownwardsAndAFullTextPoolShowsNoMore) {
    SkillTextManager& t = texts();
    ASSERT_EQ(t.Gos.size(), 3u);
    const char* words[] = {"HEAD PUNCH", "BODY KICK", "ARM STICK", "LEG SWORD"};
    for (const char* w : words)
        t.playEffect({2, 5, 0}, w);
    EXPECT_EQ(EffectRig::shown(t), (std::vector<std::string>{"HEAD PUNCH", "BODY KICK", "ARM STICK"}));
    for (size_t i = 0; i < 3; ++i) {
        const Vec3 p = t.Gos[i]->transform().position();
        EXPECT_FLOAT_EQ(p.x, 2);
        EXPECT_FLOAT_EQ(p.y, 5 - t.spacing * float(i));
        EXPECT_EQ(t.Gos[i]->transform().parent(), &t.transform()) << "text copies stay with their manager";
    }
}

// The life of a text runs on the game clock. At half speed, 1.5 real seconds are 0.75 game seconds
// and the text still shows; 0.6 more bring it to 1.05 and it is gone.
TEST_F(HitEffects, ATextLivesOneGameSecondAndWaitsWhileTheGameIsFrozen) {
    SkillTextManager& t = texts();
    engine::Time::timeScale = 0;
    t.playEffect({0, 0, 0}, "HEAD PUNCH");
    eng->stepRealSeconds(3.0);
    EXPECT_EQ(EffectRig::lastShown(t), "HEAD PUNCH") << "frozen: its game second has not passed";

    engine::Time::timeScale = 0.5f; // slow motion: two real seconds
    eng->stepRealSeconds(1.5);
    EXPECT_EQ(EffectRig::lastShown(t), "HEAD PUNCH");
    eng->stepRealSeconds(0.6);
    EXPECT_EQ(EffectRig::lastShown(t), "");

    // The next use plays its animation from the start again.
    engine::Time::timeScale = 1;
    t.playEffect({0, 0, 0}, "BODY KICK");
    auto* label = t.Gos[0]->transform().find("Label");
    ASSERT_TRUE(label);
    // A reused copy must not carry on from where its last animation stopped.
    EXPECT_LT(label->gameObject().getComponent<engine::Animation>()->time(), 0.05f);
}

// The caller passes the bare number; the manager adds the sign.
TEST_F(HitEffects, CoinTextsShowTheRewardWithAPlusAndChime) {
    TextCoinManager::Instance->playEffect({1, 1, 0}, "20");
    EXPECT_EQ(EffectRig::lastShown(*TextCoinManager::Instance), "+20");
    EXPECT_EQ(rig->played("coin"), 1);
}

} // namespace

namespace {

// The second request is one spacing up and its stack place takes it one spacing down, to y = 0,
// right on the first text, so it moves on to -spacing. The third lands on y = 0 as well (2 - 2
// spacings), but at x = 9 it is clear of the others and stays.
TEST_F(HitEffects, ATextThatWouldPrintOverAnotherBlowsTextGoesFurtherDown) {
    SkillTextManager& t = texts();
    t.playEffect({0, 0, 0}, "HEAD PUNCH");
    t.playEffect({0.5f, t.spacing, 0}, "ARM BUTT"); // its own place is right on the first text
    EXPECT_FLOAT_EQ(t.Gos[1]->transform().position().y, -t.spacing);
    t.playEffect({9, t.spacing * 2, 0}, "LEG KICK"); // far to the side: stays where the stack puts it
    EXPECT_FLOAT_EQ(t.Gos[2]->transform().position().y, 0);
}

} // namespace

namespace {

TEST_F(HitEffects, HitTextsOfBlowsCloseTogetherNeverCoverEachOtherMuch) {
    SkillTextManager& t = texts();
    // A limit of zero would demand no contact at all, and the comparison below would no longer
    // test a tolerance.
    ASSERT_GT(t.allowedOverlap, 0.f);
    // Bursts of blows a little apart in place and time, as a scramble of three fighters gives
    // them: each text is checked against the others every frame of its life.
    struct Blow {
        float x, y, afterSeconds;
        const char* word;
    };
    const Blow bursts[][4] = {
        {{0, 0, 0}, {0.3f, 0.2f, 0}, {-0.4f, -0.1f, 0.05f}, {0.1f, 0.4f, 0.3f}},
        {{0, 0, 0}, {0, 0.45f, 0.2f}, {0.2f, 0.9f, 0.2f}, {-0.2f, 0.5f, 0.4f}},
        {{0, 0, 0}, {1.5f, 0, 0.1f}, {0.8f, -0.3f, 0.1f}, {0.4f, 0.7f, 0.25f}},
    };
    for (const auto& burst : bursts) {
        SCOPED_TRACE(&burst - bursts);
        // Texts left from the previous burst would fill the pool and push the new ones about.
        EffectRig::hideAll(t);
        float worst = 0.f;
        for (const Blow& b : burst) {
            eng->stepRealSeconds(b.afterSeconds);
            // Measured before the next text is added too, since the texts already showing may have
            // shifted during the pause.
            worst = std::max(worst, t.largestOverlap());
            t.playEffect({b.x, b.y, 0}, "HEAD PUNCH");
            for (int f = 0; f < 3; ++f) {
                eng->frame();
                worst = std::max(worst, t.largestOverlap());
            }
        }
        // Keeps measuring after the last blow, while the remaining texts play out.
        for (int f = 0; f < 70; ++f) {
            eng->frame();
            worst = std::max(worst, t.largestOverlap());
        }
        EXPECT_LE(worst, t.allowedOverlap);
    }
}

TEST_F(HitEffects, TheOverlapOfTwoTextsIsAShareOfTheSmallerOne) {
    SkillTextManager& t = texts();
    // With the whole area allowed, no text is moved aside, which gives the test a known full
    // overlap to measure.
    t.allowedOverlap = 1.f; // let them print over each other
    t.playEffect({0, 0, 0}, "HEAD PUNCH");
    EXPECT_EQ(t.largestOverlap(), 0.f) << "one text overlaps nothing";
    t.playEffect({0, 0.5f, 0}, "ARM BUTT"); // the stack puts it right on the first
    eng->frame();
    // The share is taken of the smaller text; measured against the longer one, a short word lying
    // inside it could never come near 1.
    EXPECT_GT(t.largestOverlap(), 0.95f) << "the shorter text lies wholly inside the longer";
    EffectRig::hideAll(t);
    // One more frame after hiding, so that the measurement is taken on the updated scene.
    eng->frame();
    EXPECT_EQ(t.largestOverlap(), 0.f) << "texts put away are not counted";
}

} // namespace
