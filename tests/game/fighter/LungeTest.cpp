// Lunges of striking parts and weapons at opponents in reach, the armed-limb push, and the saw.
#include "CombatFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/fighter/AutoStickAttack.h"
#include "game/fighter/SawBladeScript.h"
#include "game/weapons/PickUpWeapon.h"
#include "game/weapons/StickWeaponScript.h"

using engine::BoxCollider2D;
using engine::GameObject;
using engine::Rigidbody2D;
using engine::Vec2;
using engine::Vec3;

#include <algorithm>
#include <vector>

namespace {

// Calls the trigger and collision callbacks of striking parts, a weapon and a saw directly,
// without moving bodies into contact, and checks who lunges, when and how often. build() places
// two fighters six units apart, a fist with a body on the player and a reach zone on the enemy,
// and tests that use these pointers must call it first. A trigger either is refused or takes the
// attacked lock, and a push reaches the body only in a later physics step, so frames are stepped
// before velocity is read. Gravity is off, so speed gained from rest comes from a push.
struct Lunges : CombatFixture {
    Fighter player, enemy;
    SwapColorOnHit* fist = nullptr;   // the player's striking part, with a body of its own
    SwapColorOnHit* target = nullptr; // the enemy's body, carrying the reach zone
    Rigidbody2D* fistBody = nullptr;
    BoxCollider2D* zone = nullptr;    // the enemy's reach zone "SLOWTRIGGER"
    BoxCollider2D* ownZone = nullptr; // the player's own zone "SLOW_PLAYER"

    void SetUp() override {
        CombatFixture::SetUp();
        engine::Physics2D::setGravity({0, 0});
    }

    // Everything is configured before the two fighters are activated at the end, as parts take
    // over fighter-wide values such as the attack ratio when they start. With zoneOnStriker the
    // enemy's zone hangs under a part with an empty tag, which makes it a striking part and not a
    // hurtable one.
    void build(float ratioAttack = 100, bool boxer = false, bool zoneOnStriker = false) {
        if (boxer) {
            GUIManager& gm = scene().createObject("Match").addComponent<GUIManager>();
            gm.modeBoxer = true;
            GUIManager::Instance = &gm;
        }
        player = fighter("Player", "Player1", 20, {-3, 0, 0});
        player.setup->autoAttack = true;
        player.setup->ratioAttack = ratioAttack;
        fist = &part(player, "Fist", "", TYPE_ATTACK::PUNCH, {1, 0, 0});
        fistBody = &fist->gameObject().addComponent<Rigidbody2D>();
        fist->gameObject().addComponent<BoxCollider2D>().setSize({0.3f, 0.3f});
        GameObject& own = scene().createObject("Reach", &fist->transform());
        own.setTag("SLOW_PLAYER");
        ownZone = &own.addComponent<BoxCollider2D>();
        ownZone->setIsTrigger(true);

        enemy = fighter("Enemy", "Enemy1", 20, {3, 0, 0});
        target = zoneOnStriker ? &part(enemy, "Fist", "") : &part(enemy, "Body", "BODY");
        // The zone is a child of the part it belongs to. Tests that lock that part or swap it for
        // a striker rely on the lunge code looking from the zone to its part.
        GameObject& z = scene().createObject("Reach", &target->transform());
        z.setTag("SLOWTRIGGER");
        zone = &z.addComponent<BoxCollider2D>();
        zone->setIsTrigger(true);
        activate(player);
        activate(enemy);
    }

    /// One lunge attempt from rest; true when it pushed the fist.
    bool attempt() {
        // Speed left from an earlier push would count as a new one, so the fist is stopped first.
        // Calling addForce_Attack directly bypasses the one-second lock of the trigger callbacks,
        // so attempts can follow each other two frames apart.
        fistBody->setVelocity({0, 0});
        fistBody->setAngularVelocity(0);
        fist->addForce_Attack({1, 0});
        eng->stepFrames(2); // at least one physics step
        return fistBody->velocity().length() > 1e-4f;
    }
};

} // namespace

TEST_F(Lunges, RatioHundredAlwaysPushesAndThirtyPushesWhenTheRollIsBelowIt) {
    build(100);
    int pushes = 0;
    for (int i = 0; i < 100; ++i)
        pushes += attempt();
    EXPECT_EQ(pushes, 100);

    // At 30 the attempts push exactly when their roll of 1..100 comes below 30: the same
    // attempts, not merely as many.
    fist->ratioAttack = 30;
    // Both passes start from the same seed, so attempt i must see roll i. This holds only while an
    // attempt draws exactly one number and nothing else in the stepped frames draws any; one extra
    // draw would shift all later results.
    engine::Random::seed(77);
    std::vector<bool> rolls;
    for (int i = 0; i < 60; ++i)
        rolls.push_back(engine::Random::range(1.f, 100.f) < 30.f);
    engine::Random::seed(77);
    std::vector<bool> pushed;
    for (int i = 0; i < 60; ++i)
        pushed.push_back(attempt());
    EXPECT_EQ(pushed, rolls);
    // A roll between 1 and 100 falls below 30 with a chance of 29/99, which gives about 17.6 of
    // 60. The wide bounds only make sure that the seed yields both outcomes in useful numbers.
    EXPECT_GT(std::count(rolls.begin(), rolls.end(), true), 5);
    EXPECT_LT(std::count(rolls.begin(), rolls.end(), true), 30);
}

TEST_F(Lunges, RatioThirtyFollowsTheSeededRoll) {
    // Here the ratio goes in through the fighter's setup and not straight into the part, so the
    // test also covers its way from one to the other.
    build(30);
    engine::Random::seed(1234);
    int pushes = 0;
    for (int i = 0; i < 100; ++i)
        pushes += attempt();

    engine::Random::seed(1234);
    int below = 0;
    for (int i = 0; i < 100; ++i)
        below += engine::Random::range(1.f, 100.f) < 30.f;
    EXPECT_EQ(pushes, below);
    EXPECT_GE(pushes, 17);
    EXPECT_LE(pushes, 42) << "about 29 in 100";
}

TEST_F(Lunges, EveryAttemptLocksLungesForOneRealSecondEvenWithoutAPush) {
    build(100);
    // A ratio of 0 adds no speed but still starts the cool-down, so the velocity check below sees
    // nothing but the lunge.
    fist->add_force({0, 1}, 0); // a push just now: the part's 0.1 s cool-down runs
    fist->onTriggerEnter(*zone);
    EXPECT_TRUE(fist->attacked);
    eng->stepFrames(2);
    EXPECT_LT(fistBody->velocity().length(), 1e-4f) << "no lunge right after a push";

    fist->onTriggerStay(*zone); // still locked: nothing
    // Two frames and 0.9 s come to about 0.93 s, still inside the lock; another 0.15 s makes about
    // 1.08 s, just past it. The 0.1 s cool-down is over by then too, so the retry can push.
    realSeconds(0.9);
    EXPECT_TRUE(fist->attacked);
    realSeconds(0.15);
    EXPECT_FALSE(fist->attacked);
    fistBody->setVelocity({0, 0});
    fist->onTriggerStay(*zone); // the zone stays: the part retries
    EXPECT_TRUE(fist->attacked);
    eng->stepFrames(2);
    EXPECT_GT(fistBody->velocity().x, 0.f) << "the lunge goes towards the zone";
}

TEST_F(Lunges, WhoLungesAtWhat) {
    build(100);
    fist->onTriggerEnter(*ownZone);
    EXPECT_FALSE(fist->attacked) << "never at its own side's zone";
    target->onTriggerEnter(*ownZone);
    EXPECT_FALSE(target->attacked) << "hurtable parts never lunge";
    // The same zone draws a lunge when its part is free. No time passes before the trigger, so the
    // lock is certain to be running; this case comes last because it leaves the target locked.
    target->BlockDame_();
    fist->onTriggerEnter(*zone);
    EXPECT_FALSE(fist->attacked) << "not at a zone whose part is locked";
}

TEST_F(Lunges, InBoxerModeOnlyZonesOnHurtablePartsCount) {
    build(100, true, true);
    fist->onTriggerEnter(*zone);
    EXPECT_FALSE(fist->attacked);

    // The second half needs a fresh scene, or the first pair of fighters and their zones would
    // still be there beside the new ones.
    Lunges::TearDown();
    Lunges::SetUp();
    build(100, true, false);
    engine::log::LogCapture log;
    fist->onTriggerEnter(*zone);
    EXPECT_TRUE(fist->attacked);
    // The message joins the name of the zone's part, Body, to the zone's own name, Reach, and then
    // names the striker. This shows that the part was found from the zone.
    EXPECT_TRUE(log.contains("BodyReach @attack by @Fist"));
}

TEST_F(Lunges, AnArmedLimbKeepsOffTheOpponentsFist) {
    player = fighter("Player", "Player1", 20, {-1, 0, 0});
    SwapColorOnHit& arm = part(player, "Arm", "ARM");
    arm.isLeg = true;
    // Added before activation, since the arm looks for its weapon holder when it starts and keeps
    // it in fixWeapon.
    PickUpWeapon& hand = arm.gameObject().addComponent<PickUpWeapon>();
    enemy = fighter("Enemy", "Enemy1", 20, {1, 0, 0});
    SwapColorOnHit& enemyFist = part(enemy, "Fist", "");
    BoxCollider2D& fistCollider = enemyFist.gameObject().addComponent<BoxCollider2D>();
    activate(player);
    activate(enemy);
    ASSERT_TRUE(arm.fixWeapon);

    arm.onTriggerStay(fistCollider);
    EXPECT_FALSE(player.movement->isAdded) << "an empty hand does not keep off";
    hand.picked = true;
    arm.onTriggerStay(fistCollider);
    EXPECT_TRUE(player.movement->isAdded);
    EXPECT_TRUE(arm.blockAddforceFixLeg);
    // The push sets a block of its own, which has to clear by itself within 0.55 real seconds.
    realSeconds(0.55);
    EXPECT_FALSE(arm.blockAddforceFixLeg);
}

TEST_F(Lunges, AWeaponLungesAtTheOtherSidesZoneOnEntering) {
    build(100);
    GameObject& weapon = scene().createObject("Stick");
    // Inactive while it is put together, so that the reach child finds the StickWeaponScript on
    // its parent when both start; the assertion below depends on this.
    weapon.setActive(false);
    Rigidbody2D& body = weapon.addComponent<Rigidbody2D>();
    weapon.addComponent<BoxCollider2D>().setSize({0.2f, 1.5f});
    StickWeaponScript& stick = weapon.addComponent<StickWeaponScript>();
    GameObject& reach = scene().createObject("Reach", &weapon.transform());
    AutoStickAttack& auto_ = reach.addComponent<AutoStickAttack>();
    weapon.setActive(true);
    eng->frame();
    ASSERT_EQ(auto_.stick.get(), &stick);
    stick.ofPlayer = true;

    // One entering from rest: true when the weapon was pushed.
    auto lunged = [&](BoxCollider2D& z) {
        body.setVelocity({0, 0});
        body.setAngularVelocity(0);
        auto_.onTriggerEnter(z);
        eng->stepFrames(2);
        return body.velocity().length() > 1e-4f;
    };
    // A refused zone must not take the lock, or the next entry, which is a valid one, would be
    // blocked by it.
    EXPECT_FALSE(lunged(*ownZone));
    EXPECT_FALSE(stick.attacked);
    EXPECT_TRUE(lunged(*zone));
    EXPECT_TRUE(stick.attacked);
    EXPECT_EQ(auto_.tagg, "SLOWTRIGGER");
    EXPECT_FALSE(lunged(*zone)) << "a weapon whose lunge lock runs does nothing";
    realSeconds(1.05);
    EXPECT_FALSE(stick.attacked) << "the lock lasts 1 real second";
    // The owner changes long after the weapon started, so the zone to attack has to be chosen anew
    // on each entry: SLOWTRIGGER for the player's weapon, SLOW_PLAYER for an enemy's.
    stick.ofPlayer = false;
    EXPECT_TRUE(lunged(*ownZone)) << "an enemy weapon goes for the player's zone";
}

TEST_F(Lunges, SawPlaysOnceUntilItsClipEndsAndIsSilentWithSoundOff) {
    engine::NullAudioBackend backend;
    engine::setAudioBackend(&backend);
    // One channel of 22050 samples at 44100 per second lasts 0.5 s, so the 0.6 s update further
    // down runs past its end.
    auto clip = std::make_shared<engine::AudioClip>("saw", 1, std::vector<float>(22050, 0.f), 44100);
    for (int sound : {1, 0}) {
        SCOPED_TRACE(sound);
        // Set before the saw's first frame, because that is when the saw decides whether to mute
        // its source.
        store.setInt("SOUND", sound);
        GameObject& saw = scene().createObject("Saw");
        engine::AudioSource& src = saw.addComponent<engine::AudioSource>();
        src.setPlayOnAwake(false);
        src.setClip(clip);
        SawBladeScript& blade = saw.addComponent<SawBladeScript>();
        blade.ads = &src;
        eng->frame();
        EXPECT_EQ(src.mute(), sound != 1);
    }
    // Drops whatever was counted during setup, so the figures below come from the touches alone.
    backend.resetCounts();
    SawBladeScript* blade = engine::findObjectOfType<SawBladeScript>();
    ASSERT_NE(blade, nullptr);
    engine::Collision2D touch;
    // Three touches during one playback must give a single start; a touch restarts the clip only
    // after it has ended.
    for (int i = 0; i < 3; ++i)
        blade->onCollisionEnter(touch);
    EXPECT_EQ(backend.startCount("saw"), 1);
    backend.update(0);
    backend.update(0.6);
    blade->onCollisionEnter(touch);
    EXPECT_EQ(backend.startCount("saw"), 2);
    // The backend is a local object, so the global pointer to it must be cleared before it goes
    // out of scope.
    engine::setAudioBackend(nullptr);
}
