// Held weapons and their pick-up: orientation by kind and hand, the side's layers, the hit lock,
// the arena and clash cool-downs, release on death or a broken joint, nunchaku, and templates
// that cannot be held.
#include "WeaponFixture.h"

#include "engine/core/Log.h"
#include "game/fighter/AxeColliderFix.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// A player with two hands and an enemy with one, so that a test can compare hands, sides and two
// weapons held at once.
struct HeldWeapons : WeaponFixture {
    Fighter player, enemy;
    Hand left, right, enemyHand;

    // The fighters stand 6 units apart, and each gets its hands before it is activated.
    void build() {
        player = fighter("Player", "Player1", 20, {0, 0, 0});
        left = hand(player, "HandLeft", true, {-1, 0, 0});
        right = hand(player, "HandRight", false, {1, 0, 0});
        enemy = fighter("Enemy", "Enemy1", 20, {6, 0, 0});
        enemyHand = hand(enemy, "HandLeft", true);
        activate(player);
        activate(enemy);
    }
};

} // namespace

TEST_F(HeldWeapons, OrientationByKindAndHand) {
    // Every weapon here has the same attack type, so the two flags and the hand alone decide. A
    // baton keeps its angle and mirrors its y scale for the left hand, a dagger turns by hand
    // without mirroring, and the unflagged stick and sword hang at -90 in either hand.
    struct Case {
        const char* what;
        bool dagger, baton, leftHand;
        float rotation;
        Vec3 scale;
    } cases[] = {
        {"baton, left hand", false, true, true, 180, {-1, -1, 1}},
        {"baton, right hand", false, true, false, 180, {-1, 1, 1}},
        {"dagger, left hand", true, false, true, 0, {1, 1, 1}},
        {"dagger, right hand", true, false, false, 180, {1, 1, 1}},
        {"stick, left hand", false, false, true, -90, {1, 1, 1}},
        {"sword, right hand", false, false, false, -90, {1, 1, 1}},
    };
    build();
    float x = -4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // x moves on by 1 per case, from -3 to 2, so a new weapon does not start inside one
        // released earlier.
        StickWeaponScript& w = weapon("W", TYPE_ATTACK::STICK, {x += 1, 3, 0}, [&](StickWeaponScript& s) {
            s.isDagger = c.dagger;
            s.isBaton = c.baton;
        });
        // One frame lets the new weapon start up before a hand reaches for it.
        eng->frame();
        Hand& h = c.leftHand ? left : right;
        grab(h, w.gameObject());
        EXPECT_TRUE(w.used);
        EXPECT_TRUE(h.pick->picked);
        EXPECT_EQ(h.pick->stickWeapon.get(), &w);
        EXPECT_EQ(w.transform().parent(), &h.part->transform());
        EXPECT_NEAR(w.transform().localRotation(), c.rotation, 1e-4f);
        EXPECT_EQ(w.transform().localScale(), c.scale);
        EXPECT_NEAR(Vec2::distance(w.transform().position().xy(), h.pick->pointWeapon->position().xy()), 0,
                    1e-4f)
            << "placed at the hand's weapon point";
        ASSERT_TRUE(w.fixedJoint2D);
        EXPECT_TRUE(w.fixedJoint2D->enabled());
        EXPECT_EQ(w.fixedJoint2D->connectedBody(), h.body);
        EXPECT_EQ(w.gameObject().layer(), layer("WeaponPlayer"));
        // The weapon is free at once, but the hand stays picked for 2 s. Without the wait, the
        // next case using this hand would be refused.
        w.resetStick();
        eng->stepRealSeconds(2.1); // the hand is free again
    }
}

TEST_F(HeldWeapons, HoldingSwitchesTheSidesLayersOffAndTwoHoldersShareThem) {
    build();
    // Layer pairs are settings of the physics as a whole, not of a weapon, so the starting state
    // is made sure of first.
    ASSERT_FALSE(ignored("Player1", "WeaponPlayer"));
    StickWeaponScript& a = weapon("Sword", TYPE_ATTACK::SWORD, {-1, -1, 0});
    StickWeaponScript& b = weapon("Stick", TYPE_ATTACK::STICK, {1, -1, 0});
    eng->frame();
    grab(left, a.gameObject());
    grab(right, b.gameObject());
    EXPECT_TRUE(ignored("Player1", "WeaponPlayer"));
    EXPECT_TRUE(ignored("WeaponPlayer", "LIMIT"));
    EXPECT_EQ(a.layerOfBoss, "Player1");

    // Both weapons rely on the same two pairs, so the first release must leave them off and only
    // the last one may restore them.
    a.resetStick();
    EXPECT_TRUE(ignored("Player1", "WeaponPlayer")) << "the other hand's weapon still needs the pair off";
    EXPECT_TRUE(ignored("WeaponPlayer", "LIMIT"));
    EXPECT_EQ(a.gameObject().layer(), 0);
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_TRUE(a.ofPlayer) << "a release keeps the last holder's side";
    b.resetStick();
    EXPECT_FALSE(ignored("Player1", "WeaponPlayer"));
    EXPECT_FALSE(ignored("WeaponPlayer", "LIMIT"));

    // A release with no holder layer recorded leaves the pairs as they are.
    engine::Physics2D::ignoreLayerCollision(layer("Player1"), layer("WeaponPlayer"), true);
    // The second release of `a` in a row: its holder's layer was already given up by the first.
    // The pair is switched off by hand just before, so a blind restore would show.
    a.resetStick();
    EXPECT_TRUE(ignored("Player1", "WeaponPlayer"));
}

TEST_F(HeldWeapons, AWeaponHeldByAnEnemyIsNotTakenByThePlayersEmptyHand) {
    build();
    StickWeaponScript& w = weapon("Sword", TYPE_ATTACK::SWORD, {6, -1, 0});
    eng->frame();
    grab(enemyHand, w.gameObject());
    ASSERT_TRUE(w.used);
    EXPECT_FALSE(w.ofPlayer);
    EXPECT_EQ(w.gameObject().layer(), layer("WeaponEnemy"));
    // The player's hand is empty and alive, so the refusal comes from the weapon being in use.
    grab(left, w.gameObject());
    EXPECT_FALSE(left.pick->picked);
    EXPECT_EQ(w.transform().parent(), &enemyHand.part->transform());
    // Something that is not a weapon is never taken.
    GameObject& rock = thing("Rock", "Untagged", TYPE_ATTACK::KICK);
    grab(left, rock);
    EXPECT_FALSE(left.pick->picked);
}

TEST_F(HeldWeapons, DeathDropsTheWeaponWithAFlyOffPushAndTheHandStaysPickedForTwoSeconds) {
    build();
    StickWeaponScript& w = weapon("Sword", TYPE_ATTACK::SWORD, {-1, -1, 0});
    eng->frame();
    grab(left, w.gameObject());
    // Cleared so that the speed measured below comes from the death push.
    w.rg2d->setVelocity({0, 0});
    // Taken while the weapon is still in the hand, because the drop sets it moving.
    const Vec2 away = w.transform().position().xy() - left.part->transform().position().xy();
    left.part->add_froceOnDeath();
    EXPECT_FALSE(w.used);
    EXPECT_EQ(w.transform().parent(), nullptr);
    EXPECT_FALSE(w.fixedJoint2D->enabled());
    EXPECT_EQ(w.fixedJoint2D->connectedBody(), nullptr);
    EXPECT_TRUE(player.movement->isAdded) << "the holder is pushed the same way";
    eng->stepFrames(2);
    EXPECT_GT(Vec2::dot(w.rg2d->velocity(), away), 0.f) << "the weapon flies off away from the hand";

    EXPECT_TRUE(left.pick->picked);
    // With the two frames above this comes to about 1.93 s since the drop, and the next step
    // passes 2 s.
    eng->stepRealSeconds(1.9);
    EXPECT_TRUE(left.pick->picked) << "still within the 2 seconds";
    eng->stepRealSeconds(0.2);
    EXPECT_FALSE(left.pick->picked);
    EXPECT_FALSE(left.pick->stickWeapon);

    // A dead fighter's hands take nothing.
    player.health->deathed = true;
    grab(left, w.gameObject());
    EXPECT_FALSE(left.pick->picked);
}

TEST_F(HeldWeapons, TheWeaponPointTriggerShowsForHalfARealSecondWhateverTheTimeScale) {
    build();
    ASSERT_TRUE(left.pick->triggerFixWeapon);
    GameObject& trigger = *left.pick->triggerFixWeapon;
    EXPECT_FALSE(trigger.activeSelf());
    EXPECT_EQ(trigger.tag(), left.part->gameObject().tag());
    StickWeaponScript& w = weapon("Stick", TYPE_ATTACK::STICK, {-1, -1, 0});
    eng->frame();
    // At time scale 0 a wait in game time would never end, so the trigger going off again shows
    // that its half second is real time.
    engine::Time::timeScale = 0;
    grab(left, w.gameObject());
    EXPECT_TRUE(trigger.activeSelf());
    eng->stepRealSeconds(0.45);
    EXPECT_TRUE(trigger.activeSelf());
    eng->stepRealSeconds(0.1);
    EXPECT_FALSE(trigger.activeSelf());
    // The time scale is static, so it is put back for whatever runs next.
    engine::Time::timeScale = 1;
}

TEST_F(HeldWeapons, HitReportsBurstIntoOneLockClearedAQuarterSecondAfterTheLast) {
    build();
    StickWeaponScript& w = weapon("Sword", TYPE_ATTACK::SWORD);
    eng->frame();
    // Each report raises countBlockDame, while countBlockDameLate holds the count that the last
    // finished wait saw. The lock opens only when a wait ends with no new report in it.
    w.resetBlockDame(); // t = 0
    EXPECT_TRUE(w.blockdame);
    eng->stepRealSeconds(0.2);
    w.resetBlockDame(); // t = 0.2
    EXPECT_EQ(w.countBlockDame, 2);
    eng->stepRealSeconds(0.1); // past 0.25: the wait saw the second report and waits again
    EXPECT_TRUE(w.blockdame);
    EXPECT_EQ(w.countBlockDameLate, 2);
    // At 0.45 a quarter second has passed since the last report, yet the lock holds: the second
    // wait began at 0.25 and ends at 0.5.
    eng->stepRealSeconds(0.15); // 0.45
    EXPECT_TRUE(w.blockdame);
    eng->stepRealSeconds(0.08); // past 0.5
    EXPECT_FALSE(w.blockdame);
    EXPECT_EQ(w.countBlockDame, 0);
    EXPECT_EQ(w.countBlockDameLate, 0);
}

TEST_F(HeldWeapons, ArenaStrikesWithinASecondGiveOneLightPush) {
    build();
    StickWeaponScript& w = weapon("Sword", TYPE_ATTACK::SWORD, {-1, -1, 0});
    GameObject& ground = thing("Ground", "platform", TYPE_ATTACK::KICK, {0, -5, 0});
    eng->frame();
    strike(w, ground, {0, -4});
    EXPECT_FALSE(w.contactPlatform) << "a free weapon ignores contacts";
    grab(left, w.gameObject());
    strike(w, ground, {0, -4});
    EXPECT_TRUE(w.contactPlatform);
    EXPECT_TRUE(player.movement->addForceFixAI) << "a light push of the holder";
    // 0.7 s lies between the two cool-downs: the holder could take a push again, but the weapon's
    // own second is not over. A missing push is therefore the weapon's doing.
    eng->stepRealSeconds(0.7); // the holder's own light-push cool-down (0.5 s) is over
    ASSERT_FALSE(player.movement->addForceFixAI);
    strike(w, ground, {0, -4});
    EXPECT_FALSE(player.movement->addForceFixAI) << "the second strike within 1 s pushes nobody";
    // 0.7 + 0.35 = 1.05 s after the first strike, just past the weapon's cool-down.
    eng->stepRealSeconds(0.35);
    EXPECT_FALSE(w.contactPlatform);
    strike(w, ground, {0, -4});
    EXPECT_TRUE(player.movement->addForceFixAI);
}

TEST_F(HeldWeapons, AClashLocksSwingsForASecondAndTheWeaponIgnoresTheArenaMeanwhile) {
    build();
    StickWeaponScript& w = weapon("Sword", TYPE_ATTACK::SWORD, {-1, -1, 0});
    StickWeaponScript& other = weapon("Axe", TYPE_ATTACK::STICK, {0, -2, 0});
    GameObject& ground = thing("Ground", "platform", TYPE_ATTACK::KICK, {0, -5, 0});
    eng->frame();
    grab(left, w.gameObject());
    strike(w, other.gameObject(), {-0.5f, -1.5f}, true); // a clash also counts while contact stays
    EXPECT_TRUE(w.attacked);
    EXPECT_TRUE(w.contactWeapon);
    // The weapon is held, and the same strike counts further down once the lock is over, so it is
    // the lock that turns it away here.
    strike(w, ground, {0, -4});
    EXPECT_FALSE(w.contactPlatform) << "the arena is ignored during the swing lock";
    eng->stepRealSeconds(0.8);
    EXPECT_TRUE(w.attacked) << "the lock lasts a whole real second";
    // Brings the total to 1.05 s, just past the one-second lock.
    eng->stepRealSeconds(0.25);
    EXPECT_FALSE(w.attacked);
    EXPECT_FALSE(w.contactWeapon);
    strike(w, ground, {0, -4});
    EXPECT_TRUE(w.contactPlatform);
}

TEST_F(HeldWeapons, ABrokenHandJointDropsTheWeaponAndAFreshDisabledJointReplacesIt) {
    build();
    StickWeaponScript& w = weapon("Sword", TYPE_ATTACK::SWORD, {-1, -1, 0});
    eng->frame();
    grab(left, w.gameObject());
    engine::FixedJoint2D* old = w.fixedJoint2D.get();
    ASSERT_NE(old, nullptr);
    EXPECT_FLOAT_EQ(old->breakForce(), 3000);
    EXPECT_FLOAT_EQ(old->frequency(), 16);
    // The old joint is known by its instance id: once destroyed its memory may hold the new one.
    const int oldId = old->instanceId();
    engine::destroy(*old); // as the physics does with a joint pulled past its break force
    // The weapon finds its joint gone in its own update, so it needs frames to let go and to add
    // the new one.
    eng->stepFrames(2);
    EXPECT_FALSE(w.used);
    EXPECT_EQ(w.transform().parent(), nullptr);
    ASSERT_TRUE(w.fixedJoint2D);
    EXPECT_NE(w.fixedJoint2D->instanceId(), oldId);
    // The new joint stays off until the next grab connects it to a hand.
    EXPECT_FALSE(w.fixedJoint2D->enabled());
    EXPECT_FLOAT_EQ(w.fixedJoint2D->breakForce(), 3000);
    // The break also leaves the hand picked for 2 s, so the second grab has to wait.
    eng->stepRealSeconds(2.1);
    grab(left, w.gameObject());
    EXPECT_TRUE(w.used) << "it can be picked up again";
}

TEST_F(HeldWeapons, ANunchakuIsTakenByItsSecondSegmentAndTheHandKeepsTrackOfIt) {
    build();
    // Created inactive, so that the second segment and the links in both directions exist before
    // either script starts up.
    StickWeaponScript& first = weapon(
        "Nunchaku", TYPE_ATTACK::NUNCHAKU, {-1, -2, 0}, [](StickWeaponScript& s) { s.isNunchake = true; },
        false);
    GameObject& seg = scene().createObject("Segment2", &first.transform());
    seg.setTag("Weapon_Stick");
    seg.transform().setLocalPosition({1.6f, 0, 0});
    seg.addComponent<engine::Rigidbody2D>();
    seg.addComponent<engine::BoxCollider2D>().setSize({1.5f, 0.2f});
    // This joint ties the segment to the first one. A single weapon's joint is for the hand and
    // stays off while the weapon lies free.
    seg.addComponent<engine::FixedJoint2D>().setConnectedBody(first.getComponent<engine::Rigidbody2D>());
    seg.addComponent<TypeAttack>().typeAttack = TYPE_ATTACK::NUNCHAKU;
    StickWeaponScript& second = seg.addComponent<StickWeaponScript>();
    second.isNunchakeChil = true;
    second.stickParent = &first;
    first.stickChil = &second;
    first.gameObject().setActive(true);
    eng->frame();
    ASSERT_TRUE(second.canBeHeld());
    EXPECT_TRUE(second.fixedJoint2D->enabled()) << "the segments' own joint stays on";

    // The hand touches the second segment, but it is the first that goes into the hand and is
    // recorded there, with the second still hanging from it.
    grab(left, seg);
    EXPECT_TRUE(first.used);
    EXPECT_EQ(first.transform().parent(), &left.part->transform());
    EXPECT_EQ(second.transform().parent(), &first.transform()) << "the second segment follows as usual";
    EXPECT_EQ(left.pick->stickWeapon.get(), &first);
    // The second segment takes over the held state and the layer in its own update, so it is
    // checked a frame later.
    eng->frame();
    EXPECT_TRUE(second.used);
    EXPECT_EQ(second.gameObject().layer(), layer("WeaponPlayer"));

    // Longer than the 2 s after which a hand is freed, so `picked` can still be true only because
    // the nunchaku is tracked.
    eng->stepRealSeconds(2.5);
    EXPECT_TRUE(left.pick->picked) << "the hand does not count as empty while it holds the nunchaku";
    StickWeaponScript& sword = weapon("Sword", TYPE_ATTACK::SWORD, {-1, -1, 0});
    eng->frame();
    grab(left, sword.gameObject());
    EXPECT_FALSE(sword.used) << "no second weapon in the same hand";

    left.part->add_froceOnDeath();
    EXPECT_FALSE(first.used) << "death drops the nunchaku";
    EXPECT_FALSE(second.used);
    EXPECT_FALSE(ignored("Player1", "WeaponPlayer")) << "both segments gave their layer holds back";
    EXPECT_EQ(second.gameObject().layer(), 0);
}

TEST_F(HeldWeapons, TemplatesThatCannotBeHeldStayLooseWithOneLogLine) {
    build();
    // The last case, with no log text expected, is the control: the same build with its blade in
    // place can be held, so the refusals come from the missing part.
    struct Case {
        const char* what;
        bool joint;
        TYPE_ATTACK kind;
        bool blade;
        const char* logged;
    } cases[] = {
        {"no hand joint", false, TYPE_ATTACK::SWORD, false, "has no FixedJoint2D"},
        {"an axe without its blade", true, TYPE_ATTACK::AXE, false, "without its blade child"},
        {"an axe with its blade", true, TYPE_ATTACK::AXE, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A capture for each case, opened before the weapon starts up, so a message cannot be
        // credited to the wrong template.
        engine::log::LogCapture log;
        GameObject& go = scene().createObject("Bad");
        // Put together by hand while inactive, so a case can leave out the joint or the blade
        // before the weapon's script starts.
        go.setActive(false);
        go.setTag("Weapon_Stick");
        go.transform().setPosition({-1, -1, 0});
        go.addComponent<engine::Rigidbody2D>();
        go.addComponent<engine::BoxCollider2D>();
        if (c.joint) go.addComponent<engine::FixedJoint2D>();
        go.addComponent<TypeAttack>().typeAttack = c.kind;
        if (c.blade) {
            GameObject& blade = scene().createObject("AxeCollider", &go.transform());
            blade.setTag("SPIKES");
            blade.addComponent<AxeColliderFix>();
        }
        StickWeaponScript& w = go.addComponent<StickWeaponScript>();
        go.setActive(true);
        eng->frame();
        grab(left, go);
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
            EXPECT_FALSE(w.used);
            EXPECT_FALSE(left.pick->picked);
            EXPECT_EQ(go.transform().parent(), nullptr);
            // A joint that breaks is replaced within a few frames. These frames show that a weapon
            // which never had one is not given one that way.
            eng->stepFrames(3);
            if (!c.joint) {
                EXPECT_FALSE(w.fixedJoint2D) << "no joint is made up for it";
            }
        } else {
            EXPECT_TRUE(w.used);
            ASSERT_TRUE(w.transAxe);
            EXPECT_EQ(w.transAxe->gameObject().tag(), "SPIKES");
            // While held, the blade takes the saw layer of its holder's side. On release it goes
            // to the "Axe" layer and loses its "SPIKES" tag.
            EXPECT_EQ(w.transAxe->gameObject().layer(), layer("SAWofPLAYER"));
            w.resetStick();
            EXPECT_EQ(w.transAxe->gameObject().tag(), "Untagged");
            EXPECT_EQ(w.transAxe->gameObject().layer(), layer("Axe"));
        }
        // Every case builds at the same spot, so the old object must go before the next one is
        // placed.
        engine::destroy(go);
        eng->stepRealSeconds(2.1);
    }
}

TEST_F(HeldWeapons, AGripThatWouldPutTheBladeIntoTheArenaTurnsItRoundOrWaits) {
    // A hand low over the floor takes a sword: held the usual way (blade along the hand's -y),
    // the blade would go into the floor and its joint would pin the fighter there. Turned round
    // in the hand it is clear; with a ceiling just above the hand as well, neither way is clear
    // and the sword is not taken until the ceiling is gone.
    build();
    auto slab = [&](const char* name, Vec3 at) -> GameObject& {
        GameObject& go = scene().createObject(name);
        go.setTag("platform");
        go.transform().setPosition(at);
        // The slab reaches 6 units to each side and 1 unit up and down of its centre, so floor and
        // ceiling cover both hands, at x = -1 and x = 1.
        go.addComponent<engine::BoxCollider2D>().setSize({12, 2});
        return go;
    };
    auto blade = [](StickWeaponScript& s) {
        auto* box = s.getComponent<engine::BoxCollider2D>();
        // With the offset the blade spans 0.1 to 2.1 from the grip. From the weapon point at y =
        // -0.6 it would reach down to -2.7, below the floor's top at -1.6. Turned round it runs
        // from -0.5 up to 1.5, which is clear until the ceiling at 0.4 is switched on.
        box->setSize({2.f, 0.3f});
        box->setOffset({1.1f, 0}); // grip at the origin, blade out along +x as in the templates
    };
    // The left hand is at (-1, 0); its weapon point at (-1, -0.6).
    slab("Floor", {-1, -2.6f, 0}); // top at -1.6
    GameObject& ceiling = slab("Ceiling", {-1, 1.4f, 0}); // bottom at 0.4
    ceiling.setActive(false);
    StickWeaponScript& sword = weapon("Sword", TYPE_ATTACK::SWORD, {-1, -1.2f, 0}, blade);
    eng->frame();
    grab(left, sword.gameObject());
    ASSERT_TRUE(sword.used);
    EXPECT_FLOAT_EQ(sword.transform().localRotation(), 90) << "turned round in the hand";
    EXPECT_FALSE(sword.insideArena());

    StickWeaponScript& other = weapon("Other", TYPE_ATTACK::SWORD, {-0.5f, -1.2f, 0}, blade);
    // An odd angle, so that a trial grip which failed to put the old rotation back would be
    // noticed.
    other.transform().setRotation(30);
    ceiling.setActive(true);
    eng->frame();
    // Read after the frame, as the free weapon may have moved during it.
    const Vec3 lay = other.transform().position();
    const float turned = other.transform().rotation();
    grab(right, other.gameObject()); // the right hand at (1, 0): blade into the floor or the ceiling
    EXPECT_FALSE(other.used);
    EXPECT_FALSE(right.pick->picked) << "the hand stays free to try again";
    EXPECT_EQ(other.transform().parent(), nullptr);
    EXPECT_NEAR(other.transform().position().x, lay.x, 1e-4f) << "left where it lay";
    EXPECT_NEAR(other.transform().position().y, lay.y, 1e-4f);
    EXPECT_NEAR(other.transform().rotation(), turned, 1e-3f);
    // Nothing but the ceiling changes, so the same hand taking the same sword shows that the
    // refusal left both of them ready.
    ceiling.setActive(false);
    eng->frame();
    grab(right, other.gameObject());
    EXPECT_TRUE(other.used);
    EXPECT_FALSE(other.insideArena());
}
