// The contact rules of a body part: which rule a contact meets, who is hurt and by how much,
// which parts are locked and pushed, and the frame shield between contacts of one frame.
#include "CombatFixture.h"

#include "engine/physics/Rigidbody2D.h"
#include "game/weapons/StickWeaponScript.h"

#include <map>

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Feeds contacts by hand to body parts and reads what the rules did: damage in dame, locks in
// blockdame, pushes in isAdded, and the hit text. stage() builds three fighters and the hazards,
// object() turns a name from a case table into an object, and touch() runs the rule at once.
// eng->frame() then ends the frame, which shows the text and drops the frame shield. Whether a
// frame runs between two touches therefore decides which rule the second one meets.
struct ContactRules : CombatFixture {
    // The player (A) against two enemies (B, C) on their own layers, and the things that hurt.
    struct Stage {
        Fighter a, b, c;
        // Keys are the fighter's letter, a dot and the part, as in "A.head". Lookups use at(),
        // which throws on a key that stage() did not add.
        std::map<std::string, SwapColorOnHit*> parts;
        GameObject* spikes = nullptr;
        GameObject* bullet = nullptr;
        GameObject* enemyWeapon = nullptr;
        GameObject* ownWeapon = nullptr;
        StickWeaponScript* enemyStick = nullptr;
    };

    // Each call builds a new set of fighters with no damage and no locks; sets from earlier calls
    // stay in the scene. The pointers in the result refer to objects of the current engine and are
    // valid only as long as it lives.
    Stage stage() {
        Stage s;
        s.a = fighter("Player", "Player1", 20, {-2, 0, 0});
        s.parts["A.head"] = &part(s.a, "HeadPlayer", "HEAD");
        s.parts["A.body"] = &part(s.a, "Body", "BODY");
        s.parts["A.leg"] = &part(s.a, "Leg", "LEG");
        // The empty tag makes this a striking part: part() then gives it an attack kind and a
        // PointForce child.
        s.parts["A.fist"] = &part(s.a, "Fist", "", TYPE_ATTACK::PUNCH);
        s.b = fighter("Enemy", "Enemy1", 20, {2, 0, 0});
        s.parts["B.head"] = &part(s.b, "HeadPlayer", "HEAD");
        s.parts["B.body"] = &part(s.b, "Body", "BODY");
        s.parts["B.fist"] = &part(s.b, "Fist", "", TYPE_ATTACK::PUNCH);
        // C stands 3 units straight above B, so a push between the two runs along y.
        s.c = fighter("Enemy", "Enemy2", 20, {2, 3, 0});
        s.parts["C.body"] = &part(s.c, "Body", "BODY");
        s.parts["C.fist"] = &part(s.c, "Fist", "", TYPE_ATTACK::KICK);
        // Activation comes after all parts are added, so that they wake with their root. Each call
        // also runs a frame, so a stage is three frames old when a test gets it.
        activate(s.a);
        activate(s.b);
        activate(s.c);
        s.spikes = &thing("Spikes", "SPIKES", TYPE_ATTACK::SPIKES);
        // Shares the SPIKES tag with the spikes; only the attack kind tells the two apart.
        s.bullet = &thing("Bullet", "SPIKES", TYPE_ATTACK::BULLET);
        s.enemyWeapon = &thing("Sword", "Weapon_Stick", TYPE_ATTACK::SWORD);
        s.enemyStick = &s.enemyWeapon->addComponent<StickWeaponScript>();
        // In use and not the player's: together these make the sword an enemy's held weapon, while
        // the stick below differs by ofPlayer.
        s.enemyStick->used = true;
        s.enemyStick->ofPlayer = false;
        s.enemyStick->movement = s.b.movement; // the holder, pushed by the weapon's recoil
        s.ownWeapon = &thing("Stick", "Weapon_Stick", TYPE_ATTACK::STICK);
        StickWeaponScript& own = s.ownWeapon->addComponent<StickWeaponScript>();
        own.used = true;
        own.ofPlayer = true;
        return s;
    }

    // Hazards and weapons have fixed names; any other name must be a key of parts.
    GameObject& object(Stage& s, const std::string& name) {
        if (name == "spikes") return *s.spikes;
        if (name == "bullet") return *s.bullet;
        if (name == "enemyWeapon") return *s.enemyWeapon;
        if (name == "ownWeapon") return *s.ownWeapon;
        return s.parts.at(name)->gameObject();
    }
};

} // namespace

TEST_F(ContactRules, WhoIsHurtLockedAndPushed) {
    struct Case {
        const char* what;
        // p is the part that receives the contact and runs the rule, o is what it met. Swapping
        // them gives a different case: A.fist meeting B.fist clashes, B.fist meeting A.fist does
        // nothing.
        const char* p;
        const char* o;
        bool booster;
        // Damage to A and to B from this one contact. A punch to the head gives 2 and to the body
        // 1; with the booster the player's punch to an enemy head gives 4.
        int damageA, damageB;
        const char* text; // hit text shown at the end of the frame ("" = none)
        bool pLocked, oLocked;
        bool aPushed, bPushed;
    } cases[] = {
        {"enemy fist on the player's head", "A.head", "B.fist", false, 2, 0, "HEAD PUNCH", true, true, true,
         true},
        {"enemy fist on the player's body", "A.body", "B.fist", false, 1, 0, "BODY PUNCH", true, true, true,
         true},
        {"enemy fist on the player's leg", "A.leg", "B.fist", false, 0, 0, "", false, false, false, false},
        {"player fist on an enemy head", "B.head", "A.fist", false, 0, 2, "HEAD PUNCH", true, true, true,
         true},
        {"player fist on an enemy head, strength booster", "B.head", "A.fist", true, 0, 4, "HEAD PUNCH", true,
         true, true, true},
        {"strength booster does not double the player's damage", "A.body", "B.fist", true, 1, 0, "BODY PUNCH",
         true, true, true, true},
        {"spikes on an enemy head", "B.head", "spikes", false, 0, 2, "HEAD SPIKES", true, false, false, true},
        {"spikes on an enemy head ignore the booster", "B.head", "spikes", true, 0, 2, "HEAD SPIKES", true,
         false, false, true},
        {"spikes on the player's leg", "A.leg", "spikes", false, 1, 0, "LEG SPIKES", true, false, true,
         false},
        {"bullet on an enemy body", "B.body", "bullet", false, 0, 1, "BODY BULLET", true, false, false, true},
        {"enemy weapon on the player's leg", "A.leg", "enemyWeapon", false, 1, 0, "LEG SWORD", true, false,
         true, true},
        {"enemy weapon on the player's fist", "A.fist", "enemyWeapon", false, 0, 0, "", true, false, true,
         true},
        {"own weapon on the player's body", "A.body", "ownWeapon", false, 0, 0, "", false, false, false,
         false},
        {"player fist clashes with an enemy fist", "A.fist", "B.fist", false, 0, 0, "", true, true, true,
         true},
        {"an enemy fist does not clash by itself", "B.fist", "A.fist", false, 0, 0, "", false, false, false,
         false},
        {"head to head", "A.head", "B.head", false, 2, 2, "HEAD BOUNCE", true, true, true, false},
        {"enemy head butts the player's body", "A.body", "B.head", false, 1, 0, "BODY BUTT", true, true, true,
         true},
        {"bodies of the two sides", "A.body", "B.body", false, 0, 0, "", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The booster is a global flag, so each case sets it and the end of the loop clears it
        // again.
        BadLogic::boosterStengh = c.booster;
        Stage s = stage();
        SwapColorOnHit& p = *s.parts.at(c.p);
        GameObject& o = object(s, c.o);
        SwapColorOnHit* os = o.getComponent<SwapColorOnHit>();
        // Texts of the previous case may still be showing; with them put away, an empty result
        // right after the touch means that nothing new has appeared.
        EffectRig::hideAll(*texts);

        // The contact lies midway between A at x -2 and B at x 2.
        touch(p, o, {0, 0});
        EXPECT_EQ(s.a.health->dame, c.damageA);
        EXPECT_EQ(s.b.health->dame, c.damageB);
        EXPECT_EQ(p.blockdame, c.pLocked);
        // Spikes, bullets and weapons have no SwapColorOnHit, so oLocked is not checked for them.
        if (os) {
            EXPECT_EQ(os->blockdame, c.oLocked);
        }
        EXPECT_EQ(s.a.movement->isAdded, c.aPushed);
        EXPECT_EQ(s.b.movement->isAdded, c.bPushed);
        EXPECT_EQ(EffectRig::lastShown(*texts), "") << "the hit text waits for the end of the frame";
        eng->frame();
        EXPECT_EQ(EffectRig::lastShown(*texts), c.text);
        BadLogic::boosterStengh = false;
    }
}

// The two contacts hurt different fighters, so neither the shield nor the lock from the first can
// hold back the second. A hurt player counts as a blow taken, a hurt enemy as a blow dealt.
TEST_F(ContactRules, HurtCountsTowardsEachSide) {
    Stage s = stage();
    touch(*s.parts["A.body"], *s.spikes, {0, 0});
    touch(*s.parts["B.head"], s.parts["A.fist"]->gameObject(), {0, 0});
    EXPECT_EQ(MatchStats::blowsTaken, 1);
    EXPECT_EQ(MatchStats::blowsDealt, 1);
}

TEST_F(ContactRules, ThePlayerFeelsSpikesAndEnemiesTakeThemQuietly) {
    Stage s = stage();
    // The enemy goes first, while the slow-motion and sound counts are still zero; the same spikes
    // then raise both to 1 on the player.
    touch(*s.parts["B.body"], *s.spikes, {0, 0});
    EXPECT_EQ(s.b.health->dame, 1);
    EXPECT_EQ(slow->countSlowOnHit, 0) << "no slow motion for an enemy on spikes";
    EXPECT_FALSE(slow->slowOnHit);
    EXPECT_EQ(hurtSounds(), 0);
    touch(*s.parts["A.body"], *s.spikes, {0, 0});
    EXPECT_EQ(s.a.health->dame, 1);
    EXPECT_EQ(slow->countSlowOnHit, 1);
    EXPECT_TRUE(slow->slowOnHit);
    EXPECT_EQ(hurtSounds(), 1);
}

TEST_F(ContactRules, ALockedPartIgnoresAContact) {
    Stage s = stage();
    SwapColorOnHit& head = *s.parts["A.head"];
    // Starting the lock directly, without a contact, leaves damage and pushes at zero, so any
    // change below would come from the touch.
    head.BlockDame_();
    eng->frame(); // the lock began in an earlier frame
    touch(head, s.parts["B.fist"]->gameObject(), {0, 0});
    EXPECT_EQ(s.a.health->dame, 0);
    EXPECT_FALSE(s.a.movement->isAdded);
    EXPECT_FALSE(s.b.movement->isAdded);
    EXPECT_FALSE(s.parts["B.fist"]->blockdame);

    // 0.25 real seconds after it began the lock is over and the next blow counts.
    realSeconds(0.25);
    EXPECT_FALSE(head.blockdame);
    // The ignored contact left the fist unlocked, so the same fist can strike now: damage goes
    // from 0 to 2.
    touch(head, s.parts["B.fist"]->gameObject(), {0, 0});
    EXPECT_EQ(s.a.health->dame, 2);
}

// The first blow sets both a shield and a lock on the body. Within the same frame the shield
// decides: the second blow pushes but adds no damage, so dame stays 1. Once the frame has ended
// only the lock is left, and a further contact does nothing at all.
TEST_F(ContactRules, TwoContactsInOneFrameHurtOnceAndPushTwice) {
    Stage s = stage();
    SwapColorOnHit& body = *s.parts["A.body"];
    SwapColorOnHit& fistB = *s.parts["B.fist"];
    SwapColorOnHit& fistC = *s.parts["C.fist"];
    touch(body, fistB.gameObject(), {0, 0});
    touch(body, fistC.gameObject(), {0, 1});
    EXPECT_EQ(s.a.health->dame, 1);
    EXPECT_TRUE(s.b.movement->isAdded);
    EXPECT_TRUE(s.c.movement->isAdded) << "the second blow still pushes its striker back";
    EXPECT_TRUE(fistC.delayAddForce);
    EXPECT_FALSE(fistC.blockdame) << "a shielded blow locks nobody";
    EXPECT_TRUE(body.shield);
    eng->frame();
    EXPECT_FALSE(body.shield) << "the frame shield ends with the frame";
    // Two contacts, but only the one that hurt leaves a text.
    EXPECT_EQ(EffectRig::shown(*texts).size(), 1u);

    // In the next frame the running lock keeps the part out of contacts altogether.
    touch(body, fistC.gameObject(), {0, 1});
    EXPECT_EQ(s.a.health->dame, 1);
    EXPECT_FALSE(fistC.blockdame);
}

// No frame may run between the two touches: after a frame the body would be locked rather than
// shielded, and the second bullet would not test the shield.
TEST_F(ContactRules, BulletIsSpentByAHitButNotByAShieldedPart) {
    Stage s = stage();
    SwapColorOnHit& body = *s.parts["B.body"];
    touch(body, *s.bullet, {0, 0});
    EXPECT_FALSE(s.bullet->activeSelf());
    EXPECT_EQ(s.b.health->dame, 1);

    // A second bullet in the same frame meets the shield: it only pushes and stays in play.
    GameObject& second = thing("Bullet2", "SPIKES", TYPE_ATTACK::BULLET);
    touch(body, second, {0, 0});
    EXPECT_TRUE(second.activeSelf());
    EXPECT_EQ(s.b.health->dame, 1);
}

TEST_F(ContactRules, OpponentWeaponRecoilsAndIsRearmed) {
    Stage s = stage();
    touch(*s.parts["A.body"], *s.enemyWeapon, {0, 0});
    EXPECT_TRUE(s.b.movement->isAdded) << "the recoil pushes the holder";
    EXPECT_TRUE(s.enemyStick->blockdame) << "the weapon's hit lock is armed";
    // Counts how often the lock was armed, so a second arming by the same contact would show as 2.
    EXPECT_EQ(s.enemyStick->countBlockDame, 1);
    EXPECT_EQ(s.a.health->dame, 1);

    // A weapon whose own lock runs is no opponent weapon; nothing happens.
    Stage t = stage();
    // A new stage is needed because the first hit left its body part shielded and locked, which
    // would hide the effect of the weapon's own lock.
    t.enemyStick->blockdame = true;
    touch(*t.parts["A.body"], *t.enemyWeapon, {0, 0});
    EXPECT_FALSE(t.b.movement->isAdded);
    EXPECT_EQ(t.enemyStick->countBlockDame, 0);
    EXPECT_EQ(t.a.health->dame, 0);
}

TEST_F(ContactRules, FightersOfOneSideAreLightlyPushedApartButPartsOfOneFighterAreNot) {
    Stage s = stage();
    // The point is halfway between B at (2, 0) and C at (2, 3). The push goes to C, the fighter
    // that was met, not to B, whose part received the contact.
    touch(*s.parts["B.body"], s.parts["C.body"]->gameObject(), {2, 1.5f});
    EXPECT_TRUE(s.c.movement->addForceFixAI);
    EXPECT_FALSE(s.c.movement->isAdded) << "a light push does not lock steering";
    EXPECT_FALSE(s.parts["B.body"]->blockdame);
    EXPECT_EQ(s.b.health->dame + s.c.health->dame, 0);

    Stage t = stage();
    // Body and head hang under the same root; only that separates this contact from the one above,
    // where the light push was given.
    touch(*t.parts["B.body"], t.parts["B.head"]->gameObject(), {2, 0});
    EXPECT_FALSE(t.b.movement->addForceFixAI);
    EXPECT_FALSE(t.b.movement->isAdded);
}

TEST_F(ContactRules, BoxerModeAndBoxerExemptPartsSkipTheClash) {
    Stage s = stage();
    // modeBoxer sits on the part that receives the contact, while modeBoxer_Fix below sits on the
    // part that strikes; each must stop the rule from its own side.
    s.parts["A.fist"]->modeBoxer = true;
    touch(*s.parts["A.fist"], s.parts["B.fist"]->gameObject(), {0, 0});
    EXPECT_FALSE(s.parts["A.fist"]->blockdame);
    // No smoke copy is showing, so the clash effect was skipped along with the lock.
    EXPECT_EQ(EffectRig::showing(smoke->ob.get()), 0);

    Stage t = stage();
    t.parts["B.fist"]->modeBoxer_Fix = true;
    touch(*t.parts["A.head"], t.parts["B.fist"]->gameObject(), {0, 0});
    EXPECT_EQ(t.a.health->dame, 0) << "a part exempt from striking contacts hurts nobody";
}

TEST_F(ContactRules, ADisabledStrikerHurtsNobody) {
    Stage s = stage();
    // touch() calls the receiving part directly, so it is that part's rule that must notice the
    // striker is disabled.
    s.parts["B.fist"]->setEnabled(false);
    touch(*s.parts["A.head"], s.parts["B.fist"]->gameObject(), {0, 0});
    EXPECT_EQ(s.a.health->dame, 0);
}

TEST_F(ContactRules, EveryPushGoesTheRightWayWithItsStrength) {
    // Bodies on the roots and parts, no gravity, one physics step per frame: the speed a push
    // leaves after one frame shows its direction and its size. Normal pushes (the roots) are
    // power × rangerMoveScript = 600, light pushes half that; part pushes are ranger × power ×
    // the part's ratio (7 for a blow or a hazard, 0.6 for a clash). Mass 1, step 1/60 s.
    engine::Physics2D::setGravity({0, 0});
    engine::Time::fixedDeltaTime = 1.f / 60.f;
    // Speed gained is force x step / mass: normal 600 / 60 = 10, light 300 / 60 = 5, dame 0.8 x
    // 100 x 7 / 60 = about 9.33, clash 0.8 x 100 x 0.6 / 60 = 0.8.
    const float normal = 600.f / 60, light = 300.f / 60, dame = 0.8f * 100 * 7 / 60, clash = 0.8f * 100 * 0.6f / 60;
    struct Case {
        const char* what;
        const char* p;
        const char* o;
        // Steers the parts but not the roots. With the contact at x 0, A.body at x -2 is pushed
        // left at 9.33; with it at x -3 the part lies on the other side and is pushed right, and
        // the fist goes the opposite way. Both roots still move apart at 10.
        Vec2 point;
        // An empty value means zero speed, so a fighter outside the contact is checked for
        // standing still.
        Vec2 aRoot, bRoot, cRoot; // speed of each fighter's root after the frame
        Vec2 pPart, oPart;        // speed of the two parts
    } cases[] = {
        {"blow: enemy fist on the player's body", "A.body", "B.fist", {0, 0}, {-normal, 0}, {normal, 0}, {},
         {-dame, 0}, {dame, 0}},
        {"blow whose contact lies behind the player's part (overlapping fighters)", "A.body", "B.fist",
         {-3, 0}, {-normal, 0}, {normal, 0}, {}, {dame, 0}, {-dame, 0}},
        {"body contact of the two sides", "A.body", "B.body", {0, 0}, {-normal, 0}, {normal, 0}, {}, {}, {}},
        {"body contact beyond the enemy's root", "A.body", "B.body", {3, 0}, {-normal, 0}, {normal, 0}, {}, {},
         {}},
        {"clash of fists", "A.fist", "B.fist", {0, 0}, {-normal, 0}, {normal, 0}, {}, {-clash, 0}, {clash, 0}},
        {"spikes on the player's body", "A.body", "spikes", {-1, 0}, {-normal, 0}, {}, {}, {-dame, 0}, {}},
        {"enemies of one side bump", "B.body", "C.body", {2, 1.5f}, {}, {}, {0, light}, {}, {}},
    };
    // The fighters are built here rather than by stage() because their bodies must be in place
    // before they are activated.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Fighter a = fighter("Player", "Player1", 20, {-2, 0, 0});
        Fighter b = fighter("Enemy", "Enemy1", 20, {2, 0, 0});
        Fighter c = fighter("Enemy", "Enemy2", 20, {2, 3, 0});
        std::map<std::string, SwapColorOnHit*> parts;
        auto withBody = [&](Fighter& f, const std::string& key, const std::string& name, const std::string& tag) {
            SwapColorOnHit& s = part(f, name, tag);
            // The test never sets rg2d although it reads it later: the part picks the body up
            // itself, so the body has to exist before activate().
            s.gameObject().addComponent<engine::Rigidbody2D>();
            parts[key] = &s;
        };
        // Unlike the parts' rg2d, the movement script's body is assigned by hand.
        for (Fighter* f : {&a, &b, &c})
            f->movement->rigi2d = &f->root->addComponent<engine::Rigidbody2D>();
        withBody(a, "A.body", "Body", "BODY");
        withBody(a, "A.fist", "Fist", "");
        withBody(b, "B.body", "Body", "BODY");
        withBody(b, "B.fist", "Fist", "");
        withBody(c, "C.body", "Body", "BODY");
        activate(a);
        activate(b);
        activate(c);
        GameObject& spikes = thing("Spikes", "SPIKES", TYPE_ATTACK::SPIKES);
        // The activations have already run frames in which the bodies could gain speed. Starting
        // from zero makes the speed after the touch the push alone.
        for (Fighter* f : {&a, &b, &c})
            f->movement->rigi2d->setVelocity({0, 0});
        for (auto& [key, s] : parts)
            s->rg2d->setVelocity({0, 0});

        SwapColorOnHit& p = *parts.at(k.p);
        const std::string other = k.o;
        GameObject& o = other == "spikes" ? spikes : parts.at(other)->gameObject();
        touch(p, o, k.point);
        // Exactly one frame, hence one physics step, turns the push into the speeds worked out
        // above.
        eng->frame();

        auto near = [](Vec2 got, Vec2 want, const char* who) {
            // The tolerance is far below the smallest expected speed, 0.8 for a clash, so a
            // missing push cannot pass.
            EXPECT_NEAR(got.x, want.x, 0.02f) << who;
            EXPECT_NEAR(got.y, want.y, 0.02f) << who;
        };
        near(a.movement->rigi2d->velocity(), k.aRoot, "player's root");
        near(b.movement->rigi2d->velocity(), k.bRoot, "enemy's root");
        near(c.movement->rigi2d->velocity(), k.cRoot, "second enemy's root");
        near(p.rg2d->velocity(), k.pPart, "touched part");
        // The spikes have no entry in parts, so at() would throw for them; they have no body whose
        // speed could be read either.
        if (other != "spikes") near(parts.at(other)->rg2d->velocity(), k.oPart, "touching part");
    }
}
