// The part operations other components call: pushes and the linked-part drag, the damage calls,
// the hit flash, the contact locks and the death impulse. A small fighter built in code, in a
// world without gravity, one physics step per frame.
#include "FighterFixture.h"

#include "engine/platform/Device.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fighter/SetupScript.h"
#include "game/movement/MovementScript.h"

using namespace engine;
using fighters::FighterTest;

namespace {

// Counts vibrate calls instead of passing them on. The test that installs it keeps it on the
// stack, so it must be uninstalled before that test returns.
struct CountingDevice : DeviceBackend {
    int vibrations = 0;
    bool vibrate(int) override {
        ++vibrations;
        return true;
    }
};

// build() overwrites these raw pointers. They are stale once the root is destroyed, until the next
// build() fills them with the new fighter's parts.
struct Parts : FighterTest {
    GameObject* root = nullptr;
    SwapColorOnHit* limb = nullptr;
    SwapColorOnHit* fist = nullptr;
    SwapColorOnHit* chest = nullptr;
    SpriteRenderer* limbSprite = nullptr;
    SpriteRenderer* blockSprite = nullptr;
    HealthScript* health = nullptr;

    void SetUp() override {
        FighterTest::SetUp();
        Physics2D::setGravity({0, 0});
        Time::fixedDeltaTime = 1.f / 60.f;
    }

    /// Root with the fighter-wide components; a limb (arm) dragging a fist; a torso part at (1, 1).
    void build(const std::string& side, const char* limbTag = "ARM") {
        root = &eng->activeScene().createObject("Fighter");
        // The root stays inactive until every part, link and field is in place, so the components
        // start on a finished fighter rather than a half-wired one.
        root->setActive(false);
        SetupScript& s = root->addComponent<SetupScript>();
        s.nameLayer_body = side;
        s.fix_nameOfLayer = side == "Player" ? "Player1" : "Enemy1";
        s.colorNormal = {0.1f, 0.1f, 0.1f, 1};
        s.colorHit = {1, 0, 0, 1};
        s.coloHitA = {1, 1, 0, 1};
        s.timedelay = 0.3f;
        root->addComponent<MovementScript>().power = 100;
        health = &root->addComponent<HealthScript>();
        health->health = 100;

        // Makes a child of the root at a local offset. Body and sprite go on before the part
        // script, so they are already there when it is added. No mass is set, and the expected
        // speeds below count it as 1.
        auto makePart = [&](const char* name, Vec2 at) -> SwapColorOnHit& {
            GameObject& go = eng->activeScene().createObject(name, &root->transform());
            go.transform().setLocalPosition({at, 0});
            go.addComponent<Rigidbody2D>();
            go.addComponent<SpriteRenderer>();
            return go.addComponent<SwapColorOnHit>();
        };
        fist = &makePart("Fist", {-2, 0});
        fist->nameTagAttack = "Attack";
        // The anchor sits half a unit above the fist's centre, so a sideways drag applied there
        // also spins the fist.
        eng->activeScene()
            .createObject("PointForce", &fist->transform())
            .transform()
            .setLocalPosition({0, 0.5f, 0});
        limb = &makePart("Limb", {-1, 0});
        limb->nameTag = limbTag;
        // Set even when the tag is ARM, which gives the mixed limb whose naming is checked further
        // down.
        limb->isLeg = true;
        limb->LegLess = fist;
        limbSprite = limb->gameObject().getComponent<SpriteRenderer>();
        GameObject& block = eng->activeScene().createObject("Tape", &limb->transform());
        block.setTag("BLOCKCOLOR");
        blockSprite = &block.addComponent<SpriteRenderer>();
        // Blue and order 7 differ from every colour and order the flash uses, so any touch on this
        // sprite would show.
        blockSprite->color = {0, 0, 1, 1};
        blockSprite->sortingOrder = 7;
        chest = &makePart("Chest", {1, 1});
        chest->nameTag = "BODY";
        root->setActive(true);
        eng->frame();
    }
    // Pushes show up here only after a frame has run the physics step, so each test calls frame()
    // between push and check.
    Vec2 vel(SwapColorOnHit* p) const { return p->rg2d->velocity(); }
};

// An arm drags its fist the same way it is pushed, a leg the opposite way. In both cases the
// linked part gets 0.3 of the limb's speed: a push worth 1 gives the fist 0.3 or -0.3.
TEST_F(Parts, APartPushDragsTheLinkedStrikingPartAndThenCoolsDown) {
    struct Case {
        const char* limbTag;
        float dragSign;
    } cases[] = {{"ARM", 1.f}, {"LEG", -1.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limbTag);
        build("Player", c.limbTag);
        const float unit = BadLogic::ranger * 100 * 0.5f / 60.f; // ranger × power × ratio × step ÷ mass
        // Only the direction of the vector counts: its length of 3 does not appear in the expected
        // speed.
        limb->add_force({3, 0}, 0.5f);
        eng->frame();
        EXPECT_NEAR(vel(limb).x, unit, 1e-3f);
        EXPECT_NEAR(vel(fist).x, c.dragSign * unit * 0.3f, 1e-3f) << "the fist is dragged at its PointForce";
        EXPECT_NE(fist->rg2d->angularVelocity(), 0.f) << "off-centre, so it turns";

        const Vec2 before = vel(limb), fistBefore = vel(fist);
        limb->add_force({3, 0}, 0.5f);
        eng->frame();
        EXPECT_NEAR(vel(limb).x, before.x, 1e-4f) << "within 0.1 real seconds nothing happens";
        EXPECT_NEAR(vel(fist).x, fistBefore.x, 1e-4f);
        eng->stepRealSeconds(0.1);
        EXPECT_FALSE(limb->delayAddForce);
        // Both calls land in one step and add up. They point down because the earlier push was
        // sideways, so y still starts from 0.
        limb->add_froce_fixStay({0, -1}, 1);
        limb->add_froce_fixStay({0, -1}, 1);
        eng->frame();
        EXPECT_NEAR(vel(limb).y, -2 * BadLogic::ranger * 100 / 60.f, 1e-3f)
            << "the stay push has no cool-down";
        // The old fighter has to be gone before the next pass builds another, hence the frame
        // after the destroy.
        eng->destroy(*root);
        eng->frame();
    }
}

// build() never sets the object's tag itself; it comes from nameTag as it stood before set-up. The
// isLeg flag then changes nameTag alone to LEG.
TEST_F(Parts, ALimbMadeFromAnArmKeepsItsTagAndHandFlagButIsNamedLegInHitTexts) {
    build("Player");
    EXPECT_EQ(limb->gameObject().tag(), "ARM");
    EXPECT_TRUE(limb->isHand);
    EXPECT_EQ(limb->nameTag, "LEG");
    EXPECT_FALSE(limb->fixWeapon) << "no weapon holder on this limb";
}

TEST_F(Parts, DamageCallsDoubleForEnemiesUnderTheStrengthBoosterOnly) {
    SlowMotionScript& slow = manager<SlowMotionScript>();
    EffectRig& fx = effects();
    BadLogic::boosterStengh = true;
    build("Enemy");
    // The damage adds up in dame: 2 doubled gives 4, then the plain call's 2 makes 6. Only this
    // call also counts a slow motion and plays the blow effect.
    chest->changeHealth(2);
    EXPECT_EQ(health->dame, 4);
    EXPECT_EQ(slow.countSlowOnHit, 1);
    EXPECT_EQ(fx.played("blow"), 1);
    chest->changeHealthNotSlow(2);
    EXPECT_EQ(health->dame, 6) << "the plain call has no booster factor";
    EXPECT_EQ(slow.countSlowOnHit, 1);
    EXPECT_EQ(fx.played("blow"), 1);

    eng->destroy(*root);
    eng->frame();
    // A new fighter starts with no damage, so the next check reads 2 and not 8.
    build("Player");
    chest->changeHealth(2);
    EXPECT_EQ(health->dame, 2) << "the booster only strengthens blows against enemies";
}

TEST_F(Parts, OnlyThePlayersPartsVibrateAndOnlyWhenTheSettingIsOn) {
    CountingDevice device;
    Device::setBackend(&device);
    build("Player");
    chest->changeHealth(1);
    EXPECT_EQ(device.vibrations, 0);
    eng->destroy(*root);
    eng->frame();
    BadLogic::isVibration = true;
    build("Player");
    chest->changeHealth(1);
    EXPECT_EQ(device.vibrations, 1);
    eng->destroy(*root);
    eng->frame();
    build("Enemy");
    chest->changeHealth(1);
    EXPECT_EQ(device.vibrations, 1);
    // The device is a local, so the global pointer to it is cleared before it goes out of scope.
    Device::setBackend(nullptr);
}

// With timedelay 0.3 the first colour lasts 0.3 / 1.5 = 0.2 s and the second about 0.3 s more, so
// the flash ends near 0.5 s. The samples at 0.18, 0.22, 0.48 and 0.55 s sit on either side of
// those two changes.
TEST_F(Parts, TheFlashRunsThroughBothColoursAndBackSparingBlockColourSprites) {
    build("Player");
    // Every wait is measured from this one start, so a frame that overshoots one sample does not
    // shift the later ones.
    const double t0 = Time::realtimeSinceStartup;
    limb->changeColorOnHit();
    EXPECT_EQ(limbSprite->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(limbSprite->sortingOrder, 1);
    while (Time::realtimeSinceStartup - t0 < 0.18)
        eng->frame();
    EXPECT_EQ(limbSprite->color, (Color{1, 0, 0, 1}));
    while (Time::realtimeSinceStartup - t0 < 0.22)
        eng->frame();
    EXPECT_EQ(limbSprite->color, (Color{1, 1, 0, 1})) << "second colour after timedelay / 1.5";
    EXPECT_EQ(limbSprite->sortingOrder, 1);
    while (Time::realtimeSinceStartup - t0 < 0.48)
        eng->frame();
    EXPECT_EQ(limbSprite->color, (Color{1, 1, 0, 1}));
    while (Time::realtimeSinceStartup - t0 < 0.55)
        eng->frame();
    EXPECT_EQ(limbSprite->color, (Color{0.1f, 0.1f, 0.1f, 1}));
    EXPECT_EQ(limbSprite->sortingOrder, 0);
    EXPECT_EQ(blockSprite->color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(blockSprite->sortingOrder, 7);
}

TEST_F(Parts, TheContactLockIsNotExtendedAndTheDeathLockHoldsUntilRevival) {
    build("Player");
    const double t0 = Time::realtimeSinceStartup;
    limb->BlockDame_();
    while (Time::realtimeSinceStartup - t0 < 0.2)
        eng->frame();
    // Called while the first lock still runs. Had it restarted the wait, the part would still be
    // locked at 0.27 s.
    limb->BlockDame_();
    EXPECT_TRUE(limb->blockdame);
    while (Time::realtimeSinceStartup - t0 < 0.27)
        eng->frame();
    EXPECT_FALSE(limb->blockdame) << "the second lock did not extend the first";

    // The ordinary lock is started first on purpose: its release falls due within the second that
    // follows and must not undo the death lock.
    chest->BlockDame_();
    chest->BlockDame_Death();
    eng->stepRealSeconds(1);
    EXPECT_TRUE(chest->blockdame) << "a dead fighter's part stays locked";
    // Set by hand so that the revival has all four flags to clear.
    chest->shield = chest->death = true;
    chest->revivePlayer();
    EXPECT_FALSE(chest->blockdame);
    EXPECT_FALSE(chest->blockdame_death);
    EXPECT_FALSE(chest->shield);
    EXPECT_FALSE(chest->death);
}

TEST_F(Parts, TheDeathImpulseMirrorsTorsoPartsAndSparesLimbs) {
    build("Enemy");
    chest->add_froceOnDeath();
    limb->add_froceOnDeath();
    eng->frame();
    EXPECT_TRUE(chest->death);
    EXPECT_TRUE(limb->death);
    // The torso sits at (1, 1) from the root: thrown along (-1, 1) with power × 2.
    const float speed = 100 * 2 / 60.f;
    // The speed is 100 × 2 / 60 = 3.33, split evenly over the diagonal: about 2.36 on each axis.
    EXPECT_NEAR(vel(chest).x, -speed / std::sqrt(2.f), 1e-3f);
    EXPECT_NEAR(vel(chest).y, speed / std::sqrt(2.f), 1e-3f);
    // The limb is marked dead like the torso but gets no throw.
    EXPECT_NEAR(vel(limb).x, 0, 1e-5f);
    EXPECT_NEAR(vel(limb).y, 0, 1e-5f);

    // With no gravity the chest keeps its first speed, so a second impulse would show as roughly
    // double, -4.71 instead of -2.36.
    chest->transform().detach();
    chest->add_froceOnDeath(); // no parent: the impulse is skipped quietly
    eng->frame();
    EXPECT_NEAR(vel(chest).x, -speed / std::sqrt(2.f), 1e-3f);
}

TEST_F(Parts, TheDeathThrowIsAsStrongInSlowMotion) {
    // A death starts a slow motion: at speed 0.05 the physics step is a twentieth as long, and
    // the throw must still send the part off as fast as at normal speed.
    build("Enemy");
    // Both values shrink together, as in a real slow motion. A force not corrected for the shorter
    // step would give a twentieth of the speed, about 0.12 per axis instead of 2.36.
    Time::timeScale = 0.05f;
    Time::fixedDeltaTime = 0.05f / 60.f;
    chest->add_froceOnDeath();
    eng->frame();
    const float speed = 100 * 2 / 60.f;
    EXPECT_NEAR(vel(chest).x, -speed / std::sqrt(2.f), 1e-3f);
    EXPECT_NEAR(vel(chest).y, speed / std::sqrt(2.f), 1e-2f);
    // These are globals, so normal speed is put back for whatever runs next.
    Time::timeScale = 1;
    Time::fixedDeltaTime = 1 / 60.f;
}

TEST_F(Parts, DestroythisgoCountsGameSeconds) {
    build("Enemy");
    // The Ref turns false once the part is destroyed, which the raw chest pointer cannot show.
    Ref<SwapColorOnHit> part = chest;
    // At half speed one game second takes two real ones: after 1.9 s only 0.95 has passed and the
    // part lives, after 2.1 s it is 1.05 and the part is gone.
    Time::timeScale = 0.5f;
    chest->Destroythisgo(1);
    eng->stepRealSeconds(1.9);
    EXPECT_TRUE(part);
    eng->stepRealSeconds(0.2);
    EXPECT_FALSE(part);
}

} // namespace
