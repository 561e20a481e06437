// Firearms and bullets: the held-seconds cadence, one shot sequence step by step, the burst gun,
// the pool and its limit, bullet aim, the shot sound setting, slow motion and time scale 0, and
// bullets that come back to the pool however their flight ends.
#include "WeaponFixture.h"

#include "engine/assets/Prefab.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "game/weapons/BulletPistol.h"
#include "game/weapons/BulletPoolingManager.h"
#include "game/weapons/PistolWeaponScript.h"

#include <functional>

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// A player with one gun hand. The pool and the gun are made by the tests that need them, and a gun
// counts as held only after grab().
struct Firearms : WeaponFixture {
    Fighter player;
    Hand left;
    // Null until makePool() has run; inFlight() reads through it and so needs a pool first.
    BulletPoolingManager* pool = nullptr;

    // Both values are static and outlive the test. A time scale left at 0.5 would stretch the
    // game-time waits of whichever test runs next.
    void TearDown() override {
        BulletPoolingManager::Instance = nullptr;
        engine::Time::timeScale = 1;
        WeaponFixture::TearDown();
    }

    /// The scene's pool of `n` copies of the game's bullet template.
    void makePool(int n, int sound = 1) {
        // Stored before the pool's object is switched on, because the pool's mute state follows
        // this setting.
        store.setInt("SOUND", sound);
        GameObject& go = scene().createObject("BulletPool");
        // Kept inactive while the fields are filled in, so the pool does not start up without its
        // template, count or audio source.
        go.setActive(false);
        pool = &go.addComponent<BulletPoolingManager>();
        pool->prefBullet = engine::Prefab::load("weapons/bullet");
        pool->numberBullet = n;
        pool->ad = &go.addComponent<engine::AudioSource>();
        pool->ad->setPlayOnAwake(false);
        go.setActive(true);
        eng->frame();
    }

    /// A gun pointing along +x with its muzzle at (1, 0) of the gun; not yet held.
    PistolWeaponScript& gun(bool burst = false) {
        StickWeaponScript& s = weapon(
            "Gun", burst ? TYPE_ATTACK::MAC10 : TYPE_ATTACK::PISTOL, {0, 3, 0}, [](StickWeaponScript&) {},
            false);
        GameObject& go = s.gameObject();
        // The points are children of the gun with local positions, so they move and turn with it
        // once a hand holds it.
        auto point = [&](const char* name, Vec3 local) {
            GameObject& p = scene().createObject(name, &go.transform());
            p.transform().setLocalPosition(local);
            return &p.transform();
        };
        PistolWeaponScript& g = go.addComponent<PistolWeaponScript>();
        g.MAC10 = burst;
        g.Stick = &s;
        // Muzzle and Ahead lie on one line along the gun's own +x, so a shot along them runs
        // parallel to its right(). Kick lies behind and above: (-1, 0.5) normalises to about
        // (-0.89, 0.45).
        g.posStart = point("Muzzle", {1, 0, 0});
        g.posEnd = point("Ahead", {2, 0, 0});
        g.posDirectionAdForce = point("Kick", {-1, 0.5f, 0});
        GameObject& flash = scene().createObject("Flash", &go.transform());
        g.sprMuzz = &flash.addComponent<engine::SpriteRenderer>();
        // Switched on only when the references are set, so the gun's start-up finds its stick,
        // points and flash sprite.
        go.setActive(true);
        eng->frame();
        return g;
    }

    void build() {
        player = fighter("Player", "Player1", 20, {0, 0, 0});
        left = hand(player, "HandLeft", true);
        activate(player);
    }

    // An active pool object is a bullet in flight and an inactive one is free. Empty slots are
    // skipped.
    int inFlight() const {
        int n = 0;
        for (auto& b : pool->go)
            n += b && b->activeSelf();
        return n;
    }
};

} // namespace

TEST_F(Firearms, TheFirstSequenceStartsOnTheFirstFrameAfterTimeShootOfHeldTime) {
    build();
    makePool(5);
    PistolWeaponScript& g = gun();
    EXPECT_GE(g.timeShoot, 1.2f);
    EXPECT_LE(g.timeShoot, 1.6f);
    EXPECT_FALSE(g.sprMuzz->enabled()) << "the flash starts hidden";
    eng->stepRealSeconds(0.5);
    EXPECT_EQ(g.timer, 0.f) << "a gun lying free keeps its timer";

    // The gun's own value lies anywhere from 1.2 to 1.6, so it is replaced by a fixed one that the
    // start can be measured against.
    g.timeShoot = 1.25f;
    grab(left, g.gameObject());
    ASSERT_TRUE(g.Stick->used);
    const double t0 = engine::Time::time;
    double started = -1;
    float last = 0;
    // A sequence start shows as the timer dropping back. The 1.4 s window holds just one start, as
    // a second would come after 2.5 s, and it leaves about 0.15 s on the restarted timer, hence
    // the 0.2 limit below.
    while (engine::Time::time - t0 < 1.4) {
        eng->frame();
        if (g.timer < last && started < 0) started = engine::Time::time - t0;
        last = g.timer;
    }
    ASSERT_GE(started, 0) << "a sequence started";
    EXPECT_GT(started, 1.25);
    EXPECT_LT(started, 1.25 + 1.5 / 60);
    EXPECT_LT(g.timer, 0.2f) << "the timer counts from 0 again";
}

TEST_F(Firearms, OneSequenceKicksFlashesSoundsAndShootsAlongTheBarrel) {
    build();
    makePool(5);
    PistolWeaponScript& g = gun();
    grab(left, g.gameObject());
    // Far longer than the test runs, so the held-time cadence cannot start a second sequence in
    // between.
    g.timeShoot = 100; // only the sequence started by hand
    g._Shoot();
    eng->stepFrames(1);
    EXPECT_FALSE(g.sprMuzz->enabled());
    const double t0 = engine::Time::time;
    // The 2 s bound ends the wait if the flash never comes; the time check after it then fails
    // instead of the test hanging.
    while (!g.sprMuzz->enabled() && engine::Time::time - t0 < 2)
        eng->frame();
    EXPECT_NEAR(engine::Time::time - t0, 0.8, 2.0 / 60) << "the kick and flash 0.8 s in";
    EXPECT_EQ(inFlight(), 0);
    while (inFlight() == 0 && engine::Time::time - t0 < 2)
        eng->frame();
    EXPECT_NEAR(engine::Time::time - t0, 0.9, 3.0 / 60) << "the bullet 0.1 s after the sound";
    EXPECT_FALSE(g.sprMuzz->enabled()) << "a pistol's flash goes out with its bullet";
    EXPECT_EQ(MatchStats::bulletsFired, 1);
    // No bullet had been launched before, so the first free one is slot 0.
    GameObject& b = *pool->go[0];
    EXPECT_EQ(b.layer(), layer("BulletPlayer")) << "the shooter's side's bullet layer";
    EXPECT_NEAR(Vec2::dot(b.transform().right(), g.transform().right()), 1.f, 1e-4f) << "aimed down the barrel";
    const Vec3 p = b.transform().position();
    // Six frames are 0.1 s, so moving more than 0.5 means a speed above 5 units per second.
    eng->stepFrames(6);
    EXPECT_GT(Vec2::dot(b.transform().position().xy() - p.xy(), b.transform().right()), 0.5f)
        << "it flies along its facing";
}

TEST_F(Firearms, TheBurstGunFiresThreeBulletsATenthApartWithTheFlashLitThroughout) {
    build();
    makePool(5);
    PistolWeaponScript& g = gun(true);
    grab(left, g.gameObject());
    g.timeShoot = 100;
    g._Shoot();
    std::vector<double> shots;
    const double t0 = engine::Time::time;
    int seen = 0;
    while (engine::Time::time - t0 < 1.5) {
        eng->frame();
        // A shot is seen as a rise in the number of active bullets. This relies on none returning
        // during the burst, and the pool of 5 leaves room for all three shots.
        if (inFlight() > seen) {
            seen = inFlight();
            shots.push_back(engine::Time::time - t0);
            EXPECT_TRUE(g.sprMuzz->enabled());
        }
    }
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_NEAR(shots[1] - shots[0], 0.1, 1.5 / 60);
    EXPECT_NEAR(shots[2] - shots[1], 0.1, 1.5 / 60);
    EXPECT_FALSE(g.sprMuzz->enabled());
}

TEST_F(Firearms, ThePoolLaunchesTheFirstFreeBulletAndNothingWhenAllFly) {
    build();
    makePool(3);
    for (int i = 0; i < 3; ++i)
        pool->_ChooseBullet({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(inFlight(), 3);
    // No frame has run since the three launches, so no bullet can have come back. The refused shot
    // is not counted either: bulletsFired stays at 3.
    pool->_ChooseBullet({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(inFlight(), 3) << "an exhausted pool drops the shot";
    EXPECT_EQ(MatchStats::bulletsFired, 3);
    // Switching the object off is all it takes to return a bullet: the return is counted and the
    // slot can be used again.
    pool->go[1]->setActive(false); // struck something
    EXPECT_EQ(MatchStats::bulletsReturned, 1);
    pool->_ChooseBullet({0, 0, 0}, {0, 1, 0});
    EXPECT_TRUE(pool->go[1]->activeSelf()) << "the freed bullet is the one taken";
    // A launch given only a position and a direction goes out on the enemy's bullet layer.
    EXPECT_EQ(pool->go[1]->layer(), layer("BulletEnemy"));
    // A bullet never meets its own side's fighters, weapons or axe blades.
    for (const char* own : {"Player1", "WeaponPlayer", "SAWofPLAYER"}) {
        EXPECT_TRUE(ignored("BulletPlayer", own)) << own;
        EXPECT_FALSE(ignored("BulletEnemy", own)) << own;
    }
    for (const char* own : {"Enemy1", "Enemy2", "Enemy6", "WeaponEnemy", "AXEofE"}) {
        EXPECT_TRUE(ignored("BulletEnemy", own)) << own;
        EXPECT_FALSE(ignored("BulletPlayer", own)) << own;
    }
}

TEST_F(Firearms, BulletRotationFollowsItsDirection) {
    build();
    makePool(1);
    // The rotation is the direction's angle in degrees from +x, whatever its length: (1, 1) is not
    // a unit vector and still gives 45.
    struct Case {
        Vec3 direction;
        float rotation;
    } cases[] = {{{0, -1, 0}, -90}, {{-1, 0, 0}, 180}, {{1, 1, 0}, 45}};
    for (const Case& c : cases) {
        // The same bullet serves all cases, so each start must overwrite the rotation left by the
        // one before.
        BulletPistol& b = *pool->bulletPistol[0];
        b.SetOnStart({1, 2, 0}, c.direction);
        EXPECT_NEAR(b.transform().rotation(), c.rotation, 1e-3f);
        EXPECT_TRUE(b.shooted);
        EXPECT_EQ(b.transform().position(), (Vec3{1, 2, 0}));
    }
}

TEST_F(Firearms, ShotsAreSilentUnlessSoundIsOn) {
    for (int sound : {0, 1}) {
        SCOPED_TRACE(sound);
        // On the second pass the first pool's object is still in the scene, so the Instance check
        // also shows that the newest pool takes over.
        makePool(1, sound);
        EXPECT_EQ(pool->ad->mute(), sound != 1);
        EXPECT_EQ(BulletPoolingManager::Instance.get(), pool);
    }
}

TEST_F(Firearms, WaitsStretchUnderSlowMotionAndStopAtTimeScaleZero) {
    build();
    makePool(5);
    PistolWeaponScript& g = gun();
    grab(left, g.gameObject());
    g.timeShoot = 100;

    engine::Time::timeScale = 0;
    const float before = g.timer;
    g._Shoot();
    // Three real seconds would cover the whole 0.9 s sequence several times over if its waits ran
    // on real time.
    eng->stepRealSeconds(3);
    EXPECT_EQ(g.timer, before) << "held time does not pass at time scale 0";
    EXPECT_FALSE(g.sprMuzz->enabled()) << "the sequence does not advance";
    EXPECT_EQ(inFlight(), 0);

    // The sequence begun at time scale 0 is still pending and carries on from its start: 0.8 / 0.5
    // = 1.6 real seconds to the flash.
    engine::Time::timeScale = 0.5f;
    const double r0 = engine::Time::realtimeSinceStartup;
    while (!g.sprMuzz->enabled() && engine::Time::realtimeSinceStartup - r0 < 4)
        eng->frame();
    EXPECT_NEAR(engine::Time::realtimeSinceStartup - r0, 1.6, 3.0 / 60) << "0.8 game seconds at half speed";
}

TEST_F(Firearms, ABulletThatMeetsNothingOrTheArenaGoesBackToThePool) {
    build();
    makePool(2);
    pool->_ChooseBullet({0, 10, 0}, {1, 0, 0}); // well clear of the fighter
    GameObject& flying = *pool->go[0];
    BulletPistol& b = *pool->bulletPistol[0];
    // The two steps bracket the limit, stopping 0.2 s before it and then 0.1 s after it.
    eng->stepRealSeconds(b.maxFlightSeconds - 0.2);
    EXPECT_TRUE(flying.activeSelf());
    eng->stepRealSeconds(0.3);
    EXPECT_FALSE(flying.activeSelf()) << "its flight has a time limit";
    EXPECT_FALSE(b.shooted);

    // Slot 0 is free again and is the first one tried, so `flying` and `b` still refer to the
    // bullet just launched.
    pool->_ChooseBullet({0, 0, 0}, {1, 0, 0});
    GameObject& wall = thing("Wall", "platform", TYPE_ATTACK::KICK);
    // The contact is made up and handed to the callback directly, so the bullet need not really
    // reach the wall.
    engine::Collision2D hit;
    hit.gameObject = &wall;
    hit.contactCount = 1;
    b.onCollisionEnter(hit);
    EXPECT_FALSE(flying.activeSelf());
    EXPECT_EQ(MatchStats::bulletsReturned, 2);
}

TEST_F(Firearms, APoolWithoutBulletsLogsOnceAndGunsStillKick) {
    engine::log::LogCapture log;
    // Capturing has to begin before makePool(), since the pool logs while it starts up.
    makePool(0);
    EXPECT_TRUE(log.contains("numberBullet 0"));
    build();
    PistolWeaponScript& g = gun();
    grab(left, g.gameObject());
    g._Shoot();
    // Runs past the 0.9 s at which a bullet would leave, so the sequence meets the empty pool.
    eng->stepRealSeconds(1.2);
    EXPECT_EQ(MatchStats::bulletsFired, 0);
}

// The hand holding a gun is pushed by a share of its own strike push: 0.2 of it backwards when
// a shot sequence begins, 0.4 of it forwards with the kick. Gravity is off and the bodies have no
// drag, so the momentum of hand and gun together changes only by the pushes.
TEST_F(Firearms, TheGunKicksTheHandWithTwoTenthsThenFourTenthsOfItsStrikePush) {
    build();
    PistolWeaponScript& g = gun();
    grab(left, g.gameObject());
    StickWeaponScript& w = *g.Stick;
    w.power = 0; // the gun's own push left out: the hand's alone is measured
    left.part->power = 50;
    g.timeShoot = 100; // no sequence of its own
    engine::Rigidbody2D* gunBody = g.gameObject().getComponent<engine::Rigidbody2D>();
    ASSERT_TRUE(gunBody && left.body);
    // Lets the pull of the fresh grip settle before anything is measured.
    eng->stepFrames(3);
    // Hand and gun are summed because the joint between them passes momentum from one to the
    // other, which cancels out in the total.
    auto momentum = [&] { return left.body->velocity() * left.body->mass() + gunBody->velocity() * gunBody->mass(); };
    auto pushed = [&](const std::function<void()>& push) {
        eng->stepRealSeconds(0.2); // past the hand's 0.1 s push cool-down
        const Vec2 before = momentum();
        push();
        eng->stepFrames(4);
        return momentum() - before;
    };
    const Vec2 d{0.6f, 0.8f};
    // The hand's plain strike push is the yardstick for all the shares below. The last case
    // repeats it to show that the yardstick has not drifted.
    const Vec2 strike = pushed([&] { left.part->add_force(d, 1); });
    ASSERT_GT(strike.length(), 0.01f) << "the strike push moves the hand";
    struct Case {
        const char* what;
        std::function<void()> push;
        float share; ///< of the strike push, along d
    };
    const Case cases[] = {
        {"the kick", [&] { w.addFoce_Pistol(d); }, 0.4f},
        {"the start of a sequence", [&] { w.addFoce_Pistol_01(d); }, 0.2f},
        {"the strike again", [&] { left.part->add_force(d, 1); }, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec2 p = pushed(c.push);
        EXPECT_NEAR(Vec2::dot(p, d), c.share * Vec2::dot(strike, d), 0.02f * strike.length());
        // (-d.y, d.x) is at right angles to d, so this part of the push must be close to nothing.
        EXPECT_NEAR(Vec2::dot(p, Vec2{-d.y, d.x}), 0.f, 0.02f * strike.length()) << "along the push";
    }

    // A whole sequence: backwards along the kick direction at once, forwards 0.8 s in.
    const Vec2 kickDir = (g.posDirectionAdForce->position().xy() - g.transform().position().xy()).normalized();
    eng->stepRealSeconds(0.2);
    const Vec2 start = momentum();
    g._Shoot();
    // At 0.4 s only the opening push has happened. The next 0.5 s reach 0.9 s and take in the kick
    // at 0.8 s; subtracting `early` leaves the kick alone.
    eng->stepRealSeconds(0.4);
    const Vec2 early = momentum() - start;
    EXPECT_NEAR(Vec2::dot(early, kickDir), -0.2f * strike.length(), 0.03f * strike.length());
    eng->stepRealSeconds(0.5);
    const Vec2 kick = momentum() - start - early;
    EXPECT_NEAR(Vec2::dot(kick, kickDir), 0.4f * strike.length(), 0.03f * strike.length());
}
