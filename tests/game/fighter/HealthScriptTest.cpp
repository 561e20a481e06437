// Damage, the overlay and bar, the five-frame death, the clearing of dead enemies, game over and
// the revival timeline, on real fighter prefabs and the virtual clock.
#include "FighterFixture.h"

#include "engine/physics/Collision2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fighter/SetupScript.h"
#include "game/movement/MovementScript.h"

#include <cmath>

using namespace engine;
using fighters::FighterTest;

namespace {

struct Health : FighterTest {
    /// Real seconds since `t0`.
    double since(double t0) const { return Time::realtimeSinceStartup - t0; }
    // Steps whole frames, so it stops on the first frame at or after `t` and does nothing if `t`
    // has already passed. The 1e-9 allowance keeps rounding in the summed clock from costing one
    // more frame.
    void runUntil(double t0, double t) {
        while (since(t0) < t - 1e-9)
            eng->frame();
    }
    // True when every fixed and hinge joint is in the asked state, and also when there are no
    // joints. While the joints are only partly off, it is false for both `true` and `false`, so a
    // caller must ask for the state it means and not negate the other one.
    static bool allJointsEnabled(HealthScript& h, bool enabled) {
        for (auto& j : h.fixedJoint2D)
            if (j->enabled() != enabled) return false;
        for (auto& j : h.hingeJoint2D)
            if (j->enabled() != enabled) return false;
        return true;
    }
};

// The percentage is cut to a whole number before scaling: 1 of 3 is 33%, and 33 * 255 / 100 gives
// 84, where scaling the plain fraction would give 85. 29 of 100 must stay 29% (73); a
// floating-point 28.99 cut to 28% would give 71. Damage below zero shows nothing, damage past the
// health stays at 255, and zero health counts as full damage instead of dividing by zero.
TEST(HealthOverlay, AlphaIsTheWholePerCentOfDamageScaledToAByte) {
    struct Case {
        int dame, health, alpha;
    } cases[] = {{0, 10, 0}, {1, 10, 25}, {9, 10, 229}, {10, 10, 255}, {11, 10, 255},
                 {1, 3, 84}, {-2, 10, 0}, {5, 0, 255},  {29, 100, 73}};
    for (const Case& c : cases)
        EXPECT_EQ(HealthScript::overlayAlpha(c.dame, c.health), c.alpha) << c.dame << "/" << c.health;
}

// Follows one enemy of 10 health through blows of 1, 8 and 2. The damage runs 1, 9, 11, so the
// last blow overshoots and shows which values are clamped and which are not.
TEST_F(Health, BlowsShowOnTheOverlayAndTheBarAndTheKillingBlowLeavesThemFull) {
    GameObject& f = spawn("fighters/enemy_basic");
    eng->frame();
    HealthScript& h = *f.getComponent<HealthScript>();
    ASSERT_EQ(h.health, 10);
    ASSERT_EQ(h.SPR_S_C.size(), 2u);
    ASSERT_TRUE(h.progessHp);
    for (auto& s : h.SPR_S_C) {
        // Before any blow the overlay sprites are already in place but fully transparent, and the
        // bar is at full width.
        EXPECT_EQ(s->sortingOrder, 3);
        EXPECT_EQ(s->color.a, 0.f);
    }
    EXPECT_FLOAT_EQ(h.progessHp->transform().localScale().x, 1.f);

    h.changeHealth(1);
    // Colours are stored from 0 to 1, so they are scaled back to bytes to compare with
    // overlayAlpha: 1 of 10 is 10%, which is 25 of 255.
    for (auto& s : h.SPR_S_C)
        EXPECT_NEAR(s->color.a * 255.f, 25.f, 0.01f);
    EXPECT_NEAR(h.SPR_S_C[0]->color.r, f.getComponent<SetupScript>()->colorHit.r, 0.01f);
    EXPECT_NEAR(h.progessHp->transform().localScale().x, 0.9f, 1e-5f);
    EXPECT_EQ(h.perHealthLeft(), 90);
    EXPECT_FALSE(h.deathed);

    // Brings the damage to 9 of 10, the last value at which the fighter must still be alive.
    h.changeHealth(8);
    EXPECT_FALSE(h.deathed);
    h.changeHealth(2); // a head blow on 9 damage
    EXPECT_TRUE(h.deathed);
    EXPECT_EQ(h.dame, 11) << "damage beyond the health is still counted";
    EXPECT_EQ(h.perHealthLeft(), 0) << "but no less than nothing is left";
    for (auto& s : h.SPR_S_C)
        EXPECT_NEAR(s->color.a * 255.f, 255.f, 0.01f);
    // The bar stops at zero width; 11 damage on 10 health would otherwise give a scale of -0.1 and
    // a mirrored bar.
    EXPECT_FLOAT_EQ(h.progessHp->transform().localScale().x, 0.f);
}

// death() can be reached more than once for the same fighter, so its sound and its slow-motion
// request must be tied to the first call.
TEST_F(Health, ASecondDeathDoesNothing) {
    EffectRig& fx = effects();
    SlowMotionScript& slow = manager<SlowMotionScript>();
    GameObject& f = spawn("fighters/enemy_basic");
    eng->frame();
    HealthScript& h = *f.getComponent<HealthScript>();
    h.death();
    h.death();
    EXPECT_EQ(fx.played("death"), 1);
    EXPECT_EQ(slow.countSlowOnHit, 1) << "one slow-motion request";
    EXPECT_TRUE(slow.slowOnHit);
    EXPECT_TRUE(slow.slowDeath) << "one death latch";
}

TEST_F(Health, DeathTakesTheRagdollApartOverFiveFrames) {
    effects();
    // The pools are looked up before the death so that the frame log below can tell the two
    // effects apart.
    const CreateObjectPooling* circle = HitCircleBMan::Instance->ob.get();
    const CreateObjectPooling* burst = HitBMan::Instance->ob.get();
    CameraScript& cam = manager<CameraScript>();
    GameObject& f = spawn("fighters/enemy_basic", {0, -3});
    // Lets the ragdoll settle first, so that the distances taken below are those of a living
    // fighter.
    eng->stepFrames(30);
    HealthScript& h = *f.getComponent<HealthScript>();
    ASSERT_EQ(h.swapColorOnHits.size(), 16u);
    ASSERT_EQ(h.hingeJoint2D.size(), 2u);
    Transform& head = f.transform().find("HeadPlayer")->transform();
    Transform& centre = *f.transform().find("CenterPoint");
    const int centreId = centre.gameObject().instanceId();

    // Distances between joined parts before the death.
    auto spread = [&] {
        // Sums the distance between the two bodies of each fixed joint. A disabled joint can still
        // name its connected body, so the same sum can be taken after the death and compared with
        // the living one.
        float sum = 0;
        for (auto& j : h.fixedJoint2D)
            if (j && j->connectedBody())
                sum += Vec2::distance(j->transform().position().xy(),
                                      j->connectedBody()->transform().position().xy());
        return sum;
    };
    const float spreadAlive = spread();

    // The camera is given the centre point by hand, because the test checks what death() does to
    // that entry: the list keeps its size and the entry becomes empty, so code walking the list
    // has to test each one.
    cam.enemiesTrans = {&centre};
    const double deathTime = Time::time;
    h.death();
    EXPECT_TRUE(h.deathed);
    EXPECT_FALSE(h.movement->enabled());
    EXPECT_EQ(centre.parent(), &head) << "step 0: the centre point rides on the head";
    EXPECT_EQ(centre.localPosition(), (Vec3{0, 0, 0}));
    ASSERT_EQ(cam.enemiesTrans.size(), 1u);
    EXPECT_FALSE(cam.enemiesTrans[0]) << "the camera no longer follows the centre point";
    EXPECT_EQ(centre.gameObject().instanceId(), centreId);

    // Frame by frame: bursts, fixed joints, hinges, then the parts.
    std::vector<std::string> log;
    // Each frame adds one six-letter entry: C circle showing, B burst showing, J all joints on, F
    // fixed joints off, H hinges off, P parts detached and blocked. J drops out in the frame where
    // F appears, since it needs every joint on. The sixth frame repeats the fifth to show that the
    // sequence has ended and its state holds.
    for (int frame = 1; frame <= 6; ++frame) {
        eng->frame();
        std::string s;
        s += EffectRig::showing(circle) ? "C" : "-";
        s += EffectRig::showing(burst) ? "B" : "-";
        s += allJointsEnabled(h, true) ? "J" : "-";
        bool fixedOff = true;
        for (auto& j : h.fixedJoint2D)
            fixedOff &= !j->enabled();
        bool hingeOff = true;
        for (auto& j : h.hingeJoint2D)
            hingeOff &= !j->enabled();
        s += fixedOff ? "F" : "-";
        s += hingeOff ? "H" : "-";
        bool apart = true;
        // A part counts as apart only when it has left the root, its component is disabled and its
        // death block is set, all in the same frame.
        for (auto& p : h.swapColorOnHits)
            apart &= p->transform().parent() == nullptr && !p->enabled() && p->blockdame_death;
        s += apart ? "P" : "-";
        log.push_back(s);
    }
    // Each column switches on one frame after the previous one.
    EXPECT_EQ(log, (std::vector<std::string>{"C-J---", "CBJ---", "CB-F--", "CB-FH-", "CB-FHP", "CB-FHP"}));
    for (auto& p : h.swapColorOnHits) {
        EXPECT_TRUE(p->death);
        EXPECT_TRUE(p->blockdame);
    }

    // Gives the freed parts time to move; switching the joints off does not separate anything by
    // itself.
    eng->stepRealSeconds(1.0);
    EXPECT_GT(spread(), spreadAlive + 2.f) << "the parts fly apart";

    // The root goes after 4 game seconds, each detached part after its own 4 seconds.
    std::vector<Ref<SwapColorOnHit>> parts = h.swapColorOnHits;
    // A Ref turns empty when its object is destroyed, while `f` and `h` would dangle. That is why
    // the list of parts was copied out of `h` beforehand: `h` goes with the root.
    Ref<GameObject> root = &f;
    int frames = 0;
    // The frame limit ends the loop if the root is never removed, and the check after it then
    // reports the failure.
    while (root && frames < 400) {
        eng->frame();
        ++frames;
    }
    EXPECT_FALSE(root);
    // Measured on Time::time, the scaled game clock, so slow motion stretches the wait in real
    // seconds.
    EXPECT_NEAR(Time::time - deathTime, 4.0, 0.05) << "the root goes after 4 game seconds";
    for (auto& p : parts)
        EXPECT_TRUE(p) << "each part's own 4 seconds started with the sequence's last step";
    // The parts' timers started about five frames after the root's, so six more frames are enough
    // for the last of them to run out.
    eng->stepFrames(6);
    for (auto& p : parts)
        EXPECT_FALSE(p);
}

/// Counts every contact of the root's own box, seen from the root's body.
class RootTouches : public Component {
    // Shows whether the physics still reports anything for the root's box. `box` must be set by
    // the test; until then no collision can match it.
    ENGINE_COMPONENT(RootTouches)
public:
    Collider2D* box = nullptr;
    int touches = 0;
    void onCollisionEnter(const Collision2D& c) override { count(c); }
    void onCollisionStay(const Collision2D& c) override { count(c); }
    // Trigger callbacks pass only the other collider, so they cannot be narrowed to `box` and
    // every one is counted.
    void onTriggerEnter(Collider2D&) override { ++touches; }
    void onTriggerStay(Collider2D&) override { ++touches; }

private:
    void count(const Collision2D& c) {
        // `otherCollider` is the collider on this body's side of the contact, so this keeps the
        // contacts made by the root's own box.
        if (c.otherCollider == box) ++touches;
    }
};

TEST_F(Health, ADeadFightersRootBoxTouchesNothingAndStaysWhereItDied) {
    // An enemy standing on a floor beside the player, and one on a floor of its own: both roots
    // touch something while alive (the floor or the player's parts), nothing once dead.
    GameObject& floor = eng->activeScene().createObject("Floor");
    floor.setTag("platform");
    floor.transform().setPosition({0, -7.5f, 0});
    floor.addComponent<BoxCollider2D>().setSize({40, 1});
    GameObject& player = spawn("fighters/player", {1.2f, -2});
    GameObject& enemy = spawn("fighters/enemy_basic", {0, -2});
    auto* box = enemy.getComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    RootTouches& probe = enemy.addComponent<RootTouches>();
    probe.box = box;
    // A plain trigger over the enemy (no partner list, so it pairs with anything): the fighters'
    // own reach zones pair only with striking parts and weapons, not with a root's box.
    GameObject& over = eng->activeScene().createObject("Over");
    over.transform().setPosition({0, -2, 0});
    auto& overBox = over.addComponent<BoxCollider2D>();
    overBox.setSize({8, 8});
    overBox.setIsTrigger(true);
    eng->stepRealSeconds(1.5);
    // Proves that the probe counts at all; without it, the zero expected after the death would
    // mean nothing.
    ASSERT_GT(probe.touches, 0) << "alive, the root's box touches the trigger over it, the player or the floor";
    (void)player;

    HealthScript& h = *enemy.getComponent<HealthScript>();
    const Vec2 diedAt = enemy.transform().position().xy();
    h.death();
    // Cleared after death() and before the next frame, so the very first step after the death
    // already has to be free of contacts.
    probe.touches = 0;
    Ref<GameObject> root = &enemy;
    for (int frame = 0; frame < 230 && root; ++frame) {
        eng->frame();
        // The frame may have destroyed the root, and `enemy` must not be read after that.
        if (!root) break;
        EXPECT_EQ(probe.touches, 0) << "frame " << frame << " after the death";
        EXPECT_LT(Vec2::distance(enemy.transform().position().xy(), diedAt), 0.5f)
            << "frame " << frame << ": the root without its box stays where it died";
        // One contact is enough to fail; stopping here avoids the same message for each remaining
        // frame.
        if (probe.touches) break;
    }
}

// Times are checked on both sides of each deadline: the replacement after 1 real second and the
// root's removal after 2, against 4 game seconds for an ordinary enemy.
TEST_F(Health, AnEndlessEnemyCallsTheNextOneAndIsClearedSooner) {
    EndlessModeManager& endless = manager<EndlessModeManager>();
    endless.enemies = {engine::Prefab::load("fighters/enemy_basic")};
    endless.maxEnemy = 1;
    GameObject& f = spawn("fighters/enemy_basic");
    eng->stepRealSeconds(1.1); // the spawner takes no call in its first second
    HealthScript& h = *f.getComponent<HealthScript>();
    h.endlessMode = true;
    Ref<GameObject> root = &f;
    // Taken while the head still hangs under the root, since `f` can no longer be searched once it
    // is gone.
    Ref<SwapColorOnHit> head = &swap(f, "HeadPlayer");
    const double t0 = Time::realtimeSinceStartup;
    h.death();
    runUntil(t0, 0.95);
    EXPECT_EQ(endless.count, 0);
    runUntil(t0, 1.05);
    EXPECT_EQ(endless.count, 1) << "the replacement comes one real second after the death";
    runUntil(t0, 1.95);
    EXPECT_TRUE(root);
    runUntil(t0, 2.05);
    EXPECT_FALSE(root);
    // The head was detached during the death sequence, so it outlives the root and is cleared on
    // its own timer.
    EXPECT_TRUE(head);
    runUntil(t0, 3.2);
    EXPECT_FALSE(head);
}

// The result text, the lost flag and the hidden pause button come at once with the killing blow.
// Only the page waits, and it is also what pauses the game and stops the game clock, so the wait
// has to be counted in real seconds.
TEST_F(Health, ThePlayersDeathLosesTheMatchFiveRealSecondsLater) {
    GUIManager& gui = manager<GUIManager>();
    GameObject& end = endPanel(gui);
    GUIScreenSpace& hud = manager<GUIScreenSpace>();
    GameObject& pause = eng->activeScene().createObject("btnPause");
    hud.btnPause = &pause;
    GameObject& f = spawn("fighters/player");
    eng->frame();
    const double t0 = Time::realtimeSinceStartup;
    f.getComponent<HealthScript>()->changeHealth(100);
    EXPECT_TRUE(BadLogic::lose);
    EXPECT_EQ(hud.resultText, "LOSE!");
    EXPECT_FALSE(pause.activeSelf());
    runUntil(t0, 4.9);
    EXPECT_FALSE(end.activeSelf());
    runUntil(t0, 5.05);
    EXPECT_TRUE(end.activeSelf()) << "the loss page opens";
    EXPECT_TRUE(BadLogic::pause);
    EXPECT_EQ(Time::timeScale, 0.f);
    // Unlike an enemy's parts, the player's are not detached, which lets a revival put the same
    // body together again.
    EXPECT_TRUE(f.transform().find("HeadPlayer")) << "the player's parts stay under the root";
}

TEST_F(Health, InATwoPlayerMatchThePlayerSidesDeathIsPlayerTwosWin) {
    GUIManager& gui = manager<GUIManager>();
    gui.TwoPlayerSolo = true;
    GUIScreenSpace& hud = manager<GUIScreenSpace>();
    GameObject& f = spawn("fighters/player");
    eng->frame();
    f.getComponent<HealthScript>()->death();
    EXPECT_EQ(hud.resultText, "Player 2 win !") << "player one's fighter fell";
}

// The win flag is set before the death, so no loss may follow. Six seconds is longer than the five
// a loss page takes, so a late page would be caught too.
TEST_F(Health, APlayerDeathAfterTheWinIsNoLossButStillFallsApart) {
    GUIManager& gui = manager<GUIManager>();
    GameObject& end = endPanel(gui);
    GameObject& f = spawn("fighters/player");
    eng->frame();
    BadLogic::win = true;
    HealthScript& h = *f.getComponent<HealthScript>();
    h.death();
    eng->stepRealSeconds(6);
    EXPECT_FALSE(BadLogic::lose);
    EXPECT_FALSE(end.activeSelf()) << "no loss page";
    EXPECT_TRUE(allJointsEnabled(h, false));
}

// Follows one revival through its three stages: a wait of half a real second after the call, a
// hold at the origin, and the release of control. Each stage is checked shortly before and shortly
// after its boundary.
TEST_F(Health, RevivalBringsTheFighterAndTheHudBackAtTheOriginAndGivesControlBackAfterItsHold) {
    CameraScript& cam = manager<CameraScript>();
    GUIScreenSpace& hud = manager<GUIScreenSpace>();
    GameObject& controls = eng->activeScene().createObject("GUIPlay");
    controls.setActive(false);
    hud.GUIPlay = &controls;
    GameObject& f = spawn("fighters/player", {5, -3});
    eng->frame();
    HealthScript& h = *f.getComponent<HealthScript>();
    MovementScript& m = *h.movement;
    const int own = Physics2D::nameToLayer("Player1");
    // Our content already ignores the pair; with it colliding here, the revival's own switch
    // (off for the hold, back on after it) is what the checks below see.
    Physics2D::ignoreLayerCollision(own, own, false);
    // The state the layer pair must return to after the hold, matching the switch made just above.
    const bool contentIgnores = false;

    Collider2D& rootBox = *f.getComponent<BoxCollider2D>();
    // Damage equal to the health is already fatal.
    h.changeHealth(h.health);
    // Leaves time for the joint sequence to finish, so that the revival starts from a body fully
    // taken apart.
    eng->stepRealSeconds(1.5);
    ASSERT_TRUE(allJointsEnabled(h, false));
    EXPECT_FALSE(rootBox.enabled()) << "a dead fighter's root box collides with nothing";
    // The death moved the centre point under the head, so it is found there; the revival must hang
    // it back on the root.
    Transform& centre = *f.transform().find("HeadPlayer")->find("FollowPoint");

    cam.styleA = false; // jumping, as a camera that has caught up
    cam.blockStyleA = true;
    const double t0 = Time::realtimeSinceStartup;
    h.RevivePlayer();
    // Nothing has changed yet just before the half second is up: the call only starts the wait.
    runUntil(t0, 0.45);
    EXPECT_FALSE(h.inRevive);
    EXPECT_FALSE(cam.styleA);
    runUntil(t0, 0.55);
    EXPECT_TRUE(h.inRevive);
    EXPECT_TRUE(controls.activeSelf()) << "the HUD is back with the fighter";
    EXPECT_TRUE(cam.styleA) << "the revival glides the camera";
    EXPECT_EQ(h.dame, 0);
    EXPECT_EQ(h.SPR_S_C[0]->color.a, 0.f);
    EXPECT_TRUE(allJointsEnabled(h, true));
    EXPECT_TRUE(rootBox.enabled()) << "the revived root has its box again";
    EXPECT_FALSE(m.rigi2d->isKinematic());
    // The fighter's own layer is set to ignore itself during the hold, so its parts cannot push
    // each other while they are put back.
    EXPECT_TRUE(Physics2D::getIgnoreLayerCollision(own, own));
    EXPECT_EQ(centre.parent(), &f.transform());
    EXPECT_NEAR(centre.localPosition().y, 1.f, 1e-5f) << "back where the player's template puts it";
    // The parts carry an inertia of 1 during the hold and return to 0.31 on release, as checked at
    // the end.
    for (auto& p : h.swapColorOnHits)
        EXPECT_NEAR(p->rg2d->inertia(), 1.f, 1e-4f);

    // The hold comes with the player's template; control is back half a second after the
    // revival began plus the hold.
    const double release = 0.5 + h.reviveHoldSeconds;
    runUntil(t0, release - 0.1);
    EXPECT_NEAR(f.transform().position().x, 0, 1e-3f) << "held at the origin";
    EXPECT_NEAR(f.transform().position().y, 0, 1e-3f);
    EXPECT_NEAR(f.transform().find("HeadPlayer")->localPosition().x, 0, 1e-3f);
    runUntil(t0, release - 0.04);
    // The HUD is back, but the fighter still counts as dead and cannot move until the hold ends.
    EXPECT_TRUE(h.deathed);
    EXPECT_FALSE(m.enabled());
    EXPECT_TRUE(controls.activeSelf());

    runUntil(t0, release + 0.04);
    EXPECT_FALSE(h.deathed);
    EXPECT_FALSE(h.inRevive);
    EXPECT_TRUE(m.enabled());
    EXPECT_FALSE(m.isAdded);
    EXPECT_TRUE(controls.activeSelf());
    // Speed gathered during the hold would be let loose at the moment of release.
    EXPECT_LT(m.rigi2d->velocity().length(), 5.f) << "the held main body gathered no speed";
    EXPECT_EQ(Physics2D::getIgnoreLayerCollision(own, own), contentIgnores);
    // Every part must lose all its death flags; one left blocked would stay out of the fight after
    // the revival.
    for (auto& p : h.swapColorOnHits) {
        EXPECT_TRUE(p->enabled());
        EXPECT_FALSE(p->blockdame);
        EXPECT_FALSE(p->blockdame_death);
        EXPECT_FALSE(p->death);
        EXPECT_NEAR(p->rg2d->inertia(), 0.31f, 1e-4f);
    }
}

} // namespace
