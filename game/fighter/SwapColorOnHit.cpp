/*
 * Sets up one body part of a fighter and carries out its pushes, damage calls, hit flash, locks
 * and death throw. awake() settles role, tag, layer and tuning; start() then exempts the extra box
 * from hitting its neighbour and paints the resting look. The contact rules read and set the same
 * flags (shield, blockdame, delayAddForce), so a change to one here alters which contacts count
 * there. Timed steps are routines that wait in real seconds and then clear their flag or repaint.
 */
#include "game/fighter/SwapColorOnHit.h"

#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Device.h"
#include "engine/render/SpriteRenderer.h"
#include "game/camera/SlowMotionScript.h"
#include "game/fighter/HealthScript.h"
#include "game/fighter/SetupScript.h"
#include "game/match/GUIManager.h"
#include "game/menu/SoundManager.h"
#include "game/movement/FixLegContact.h"
#include "game/movement/MovementScript.h"
#include "game/state/BadLogic.h"
#include "game/weapons/PickUpWeapon.h"

using engine::Rigidbody2D;
using engine::SpriteRenderer;
using engine::Transform;
using engine::Vec2;

ENGINE_REGISTER_COMPONENT(SwapColorOnHit)

void SwapColorOnHit::reflect(engine::Fields& f) {
    f("nameTag", nameTag);
    f("nameTagAttack", nameTagAttack);
    f("goTrigger", goTrigger);
    f("isLeg", isLeg);
    f("LegLess", LegLess);
    f("isColorLocal", isColorLocal);
    f("ColorLocal", ColorLocal);
    f("modeBoxer_Fix", modeBoxer_Fix);
    f("isHeadFirst", isHeadFirst);
}

void SwapColorOnHit::childPaths(engine::ChildPaths& out) const {
    // Keep in step with awake, tuneByName, setUpShin and addLegSpacing.
    if (nameTag.empty()) out.own("PointForce", "the point its strike pushes from");
    const std::string& name = gameObject().name();
    const char* body = "1Quad_Nect (1)_2_bot";
    if (name == "2Quad_Hand_Left") {
        out.sibling("2Quad_Hand_Left (1)", "the forearm its extra box keeps clear of");
    } else if (name == "2Quad_Hand_Right") {
        // The right forearm's name has no space before "(1)", unlike the left one's. The lookup
        // needs that exact spelling.
        out.sibling("2Quad_Hand_Right(1)", "the forearm its extra box keeps clear of");
    } else if (name == "2Quad_NECT (2)_1_top") {
        out.sibling(body, "the lower body its extra box keeps clear of");
    } else if (name == "3Quad_Leg_Right" || name == "3Quad_Leg_Left") {
        const bool left = name == "3Quad_Leg_Left";
        out.sibling(body, "the lower body the thigh keeps clear of");
        out.sibling(left ? "3Quad_Leg_Left (1)" : "3Quad_Leg_Right (1)", "the shin the thigh keeps clear of");
        if (left) {
            out.own("PointForce", "the knee point of the leg spacing");
            out.sibling("3Quad_Leg_Right", "the other thigh, for the leg spacing");
            out.sibling("3Quad_Leg_Right/PointForce", "the other knee point of the leg spacing");
        }
    } else if (name == "3Quad_Leg_Left (1)" || name == "3Quad_Leg_Right (1)") {
        out.sibling(name == "3Quad_Leg_Left (1)" ? "3Quad_Leg_Left" : "3Quad_Leg_Right",
                    "the thigh its knee hinge hangs on");
    }
}

// ---------------------------------------------------------------- creation

void SwapColorOnHit::awake() {
    ratioAddForceHit = 0.6f;
    ratioAddForceDame = 7;

    healthScript = getComponentInParent<HealthScript>();
    blockdame = isHead = shield = isHit = false;

    spr.clear();
    // With isHeadFirst, paint() reaches only the renderers on this object; otherwise the search
    // goes down into the children.
    if (isHeadFirst)
        for (SpriteRenderer* s : gameObject().getComponents<SpriteRenderer>())
            spr.emplace_back(s);
    else
        for (SpriteRenderer* s : getComponentsInChildren<SpriteRenderer>())
            spr.emplace_back(s);

    setup = getComponentInParent<SetupScript>();
    rg2d = getComponent<Rigidbody2D>();
    movement = getComponentInParent<MovementScript>();
    // A copy per part, so halving it in boxer mode below leaves the MovementScript's value alone.
    // Without a MovementScript it is 0 and the scaled pushes come to nothing.
    power = movement ? movement->power : 0.f;
    fixedJoint2D = getComponent<engine::FixedJoint2D>();

    const std::string side = setup ? setup->nameLayer_body : std::string();
    if (setup) {
        const int layer = engine::Physics2D::nameToLayer(setup->fix_nameOfLayer);
        if (layer >= 0)
            gameObject().setLayer(layer);
        else
            engine::log::info("{}: no physics layer named \"{}\"", gameObject().name(),
                              setup->fix_nameOfLayer);
        tagName = side;
        timedelay = setup->timedelay;
    }

    // A part with a nameTag can be hurt. Otherwise nameTagAttack makes it a striking part, tagged
    // side plus suffix: "Player" and "Attack" give "PlayerAttack", the tag an enemy part stores in
    // tagHit. With both empty, isHit stays false from the reset above.
    if (!nameTag.empty()) {
        gameObject().setTag(nameTag);
        isHit = true;
        tagHit = side == "Player" ? "EnemyAttack" : "PlayerAttack";
    } else if (!nameTagAttack.empty()) {
        isHit = false;
        const std::string tag = side + nameTagAttack;
        if (engine::Physics2D::isTagDefined(tag))
            gameObject().setTag(tag);
        else
            engine::log::info("{}", gameObject().name());
    }

    isPlayer = side == "Player";
    isHead = nameTag == "HEAD";
    blockdame_death = false;
    isBody = nameTag == "BODY";
    isHand = nameTag == "ARM";

    // This comes after the role, isHead, isBody and isHand were read from nameTag. A limb without
    // a nameTag therefore stays a striking part, and an "ARM" limb with isLeg set keeps isHand
    // although its name becomes "LEG".
    if (isLeg) {
        pickUp = getComponent<PickUpWeapon>();
        nameTag = "LEG";
    }

    death = false;
    // Tag of the zones that draw a lunge in onTriggerEnter.
    tagTriggerCheckAttack = isPlayer ? "SLOWTRIGGER" : "SLOW_PLAYER";

    // Needs isHit, so it follows the role choice. While this is null, add_forceFix_Leg() and
    // addForce_Attack() apply no force.
    if (!isHit) trans_pointAT = transform().find("PointForce");

    if (setup) {
        autoAttack = setup->autoAttack;
        ratioAttack = setup->ratioAttack;
    }
    // bolbox must be known before tuneByName(), which adds the leg spacing only outside boxer
    // mode.
    GUIManager* match = engine::findObjectOfType<GUIManager>();
    bolbox = match && match->modeBoxer;

    tuneByName();

    // Boxer mode halves power but raises the lunge ratio a little. With a power of 100 a lunge
    // scales by 50 × 0.3 = 15, against 100 × 0.26 = 26 in other matches.
    if (bolbox) {
        ratioPowerAttack = 0.3f;
        power *= 0.5f;
        ratioAddForceDame = 6;
    } else {
        ratioPowerAttack = 0.26f;
    }

    if (Rigidbody2D* rb = rg2d.get()) rb->setInertia(0.31f);

    // Shins come after the match-mode values, so their ratioAddForceDame of 4 replaces the 7 or 6
    // set before, in either mode.
    const std::string& name = gameObject().name();
    if (name == "3Quad_Leg_Left (1)")
        setUpShin(true);
    else if (name == "3Quad_Leg_Right (1)")
        setUpShin(false);

    isVibration = BadLogic::isVibration;
    // pickUp was looked up only for parts with isLeg, so other parts normally get false and skip
    // the armed-limb push in onTriggerStay.
    fixWeapon = static_cast<bool>(pickUp);

    if (engine::FixedJoint2D* j = fixedJoint2D.get()) j->setDampingRatio(1);
}

// Matches whole object names, odd spaces included. A renamed part falls through without a message:
// it keeps its joint's frequency and gets no extra box, and childPaths has to be changed along
// with it.
void SwapColorOnHit::tuneByName() {
    const std::string& name = gameObject().name();
    if (name == "2Quad_Hand_Left (1)" || name == "2Quad_Hand_Right(1)") {
        // Changes the name shown in hit texts. Role and object tag were already settled in awake()
        // from the earlier value.
        nameTag = "HAND";
        setFrequency(9);
    } else if (name == "2Quad_Hand_Left") {
        makeExtraCollider("Fixleg/BoxCollider_HandLeft", "2Quad_Hand_Left (1)");
        setFrequency(4);
    } else if (name == "2Quad_Hand_Right") {
        setFrequency(4);
        makeExtraCollider("Fixleg/BoxCollider_HandRight", "2Quad_Hand_Right(1)");
    } else if (name == "3Quad_Leg_Right") {
        setFrequency(8);
        // Exempts the thigh's own box only. The extra box made on the next line gets its exemption
        // from the shin in start().
        ignoreSiblingBoxes({"1Quad_Nect (1)_2_bot", "3Quad_Leg_Right (1)"});
        makeExtraCollider("Fixleg/BoxCollider", "3Quad_Leg_Right (1)");
    } else if (name == "1Quad_Nect (1)_2_bot") {
        setFrequency(9);
    } else if (name == "2Quad_NECT (2)_1_top") {
        setFrequency(9);
        makeExtraCollider("Fixleg/BoxCollider_Body", "1Quad_Nect (1)_2_bot");
    } else if (name == "1Quad_Nect ") {
        setFrequency(18); // only when the part has a fixed joint
    } else if (name == "3Quad_Leg_Left") {
        makeExtraCollider("Fixleg/BoxCollider", "3Quad_Leg_Left (1)");
        ignoreSiblingBoxes({"1Quad_Nect (1)_2_bot", "3Quad_Leg_Left (1)"});
        setFrequency(8);
        // One FixLegContact holds both legs, so the left thigh adds it and the right one doesn't.
        if (!bolbox) addLegSpacing();
    }
}

void SwapColorOnHit::setFrequency(float hz) {
    if (engine::FixedJoint2D* j = fixedJoint2D.get()) j->setFrequency(hz);
}

// A part without a parent gets null, which the callers here treat like a neighbour that doesn't
// exist.
Transform* SwapColorOnHit::sibling(const std::string& name) const {
    Transform* parent = transform().parent();
    return parent ? parent->find(name) : nullptr;
}

// Hangs a copy of the template on this part, at its origin and unrotated. The sibling is kept by
// name only, for start() to look up. If the template doesn't load, boxBoxCollider stays as it was
// and the name has no effect.
void SwapColorOnHit::makeExtraCollider(const char* resource, const char* siblingName) {
    engine::GameObject* templ = engine::Resources::load(resource);
    if (templ) {
        engine::GameObject& copy = engine::instantiate(*templ, &transform());
        copy.transform().setLocalPosition({0, 0, 0});
        copy.transform().setLocalRotation(0);
        if (setup) {
            const int layer = engine::Physics2D::nameToLayer(setup->fix_nameOfLayer);
            if (layer >= 0) copy.setLayer(layer);
        }
        boxBoxCollider = &copy;
    }
    nameboxBoxColl = siblingName;
}

// Works pair by pair; a neighbour that is absent or has no box is passed over.
void SwapColorOnHit::ignoreSiblingBoxes(std::initializer_list<const char*> siblings) {
    auto* own = getComponent<engine::BoxCollider2D>();
    if (!own) return;
    for (const char* name : siblings)
        if (Transform* t = sibling(name))
            if (auto* other = t->gameObject().getComponent<engine::BoxCollider2D>())
                engine::Physics2D::ignoreCollision(*own, *other, true);
}

// Hangs the shin on its thigh by a hinge, reusing one the object already has so that it doesn't
// end up with two.
void SwapColorOnHit::setUpShin(bool left) {
    setFrequency(6);
    ratioAddForceHit = 0.2f;
    ratioAddForceDame = 4;
    auto* hinge = getComponent<engine::HingeJoint2D>();
    if (!hinge) hinge = &gameObject().addComponent<engine::HingeJoint2D>();
    hinge->setAutoConfigureConnectedAnchor(true);
    hinge->setAnchor({0, 0.9678017f});
    // The right range mirrors the left: -10 to 43 becomes -43 to 10, so both knees bend equally
    // far in opposite turning directions.
    hinge->setLimits(left ? engine::JointAngleLimits2D{-10, 43} : engine::JointAngleLimits2D{-43, 10});
    hinge->setEnableCollision(false);
    hinge->setUseLimits(true);
    Transform* thigh = sibling(left ? "3Quad_Leg_Left" : "3Quad_Leg_Right");
    hinge->setConnectedBody(thigh ? thigh->gameObject().getComponent<Rigidbody2D>() : nullptr);
}

// Hands over both thighs and their points before SetOnStart() and before checking is switched on,
// so the check begins with its references in place. The right-hand ones are null if that thigh
// isn't found.
void SwapColorOnHit::addLegSpacing() {
    Transform* right = sibling("3Quad_Leg_Right");
    auto& legs = gameObject().addComponent<FixLegContact>();
    legs.swapMain = this;
    legs.swapDual = right ? right->gameObject().getComponent<SwapColorOnHit>() : nullptr;
    legs.pointMain = transform().find("PointForce");
    legs.pointDual = right ? right->find("PointForce") : nullptr;
    legs.SetOnStart();
    legs.checking = true;
}

// ---------------------------------------------------------------- start

void SwapColorOnHit::start() {
    if (!callStart) {
        // Without this exemption the extra box could push against the neighbouring part of the
        // same fighter.
        if (engine::GameObject* extra = boxBoxCollider.get()) {
            auto* own = extra->getComponent<engine::BoxCollider2D>();
            Transform* t = sibling(nameboxBoxColl);
            auto* other = t ? t->gameObject().getComponent<engine::BoxCollider2D>() : nullptr;
            if (own && other) engine::Physics2D::ignoreCollision(*own, *other, true);
        }
        // Resting order is 1 with a local colour and 0 without, plus 1 for a head: a head with a
        // local colour rests at 2.
        if (isColorLocal) {
            colorNormal = ColorLocal;
            orderLayerNormal = 1;
        } else {
            colorNormal = setup ? setup->colorNormal : colorNormal;
            orderLayerNormal = 0;
        }
        if (isHead) orderLayerNormal += 1;
        if (setup) {
            colorHit = setup->colorHit;
            colorHitA = setup->coloHitA;
        }
        paint(colorNormal, orderLayerNormal);
        modeBoxer = GUIManager::Instance && GUIManager::Instance->modeBoxer;
    }
    callStart = true;
}

// Skips renderers that no longer exist and those tagged BLOCKCOLOR, which keep their own colour
// and order.
void SwapColorOnHit::paint(engine::Color c, int order) {
    for (auto& ref : spr) {
        SpriteRenderer* s = ref.get();
        if (!s || s->gameObject().compareTag("BLOCKCOLOR")) continue;
        s->color = c;
        s->sortingOrder = order;
    }
}

// ---------------------------------------------------------------- pushes

void SwapColorOnHit::add_force(Vec2 direction, float ratio) {
    // A push during the cool-down is dropped, not queued, so of several contacts in one frame only
    // the first moves the part through here.
    if (delayAddForce) return;
    const Vec2 d = direction.normalized();
    if (Rigidbody2D* rb = rg2d.get()) rb->addForce(d * (BadLogic::ranger * power * ratio));
    // The linked part takes the negated ratio and swings against the push, unless isHand is set: a
    // ratio of 7 arrives as -7. It gets the normalised d because add_forceFix_Leg() doesn't
    // normalise.
    if (isLeg)
        if (SwapColorOnHit* linked = LegLess.get()) linked->add_forceFix_Leg(d, isHand ? ratio : -ratio);
    delayAddForce = true;
    startRoutine(DelayAddForce());
}

void SwapColorOnHit::add_forceFix_Leg(Vec2 direction, float ratio) {
    Rigidbody2D* rb = rg2d.get();
    Transform* at = trans_pointAT.get();
    if (!rb || !at) return;
    // With a ratio of -7 and a power of 10 this gives 21 × ranger against the direction. Acting at
    // a point, it can turn the part as well as move it.
    rb->addForceAtPosition(direction * (BadLogic::ranger * ratio) * power * 0.3f, at->position().xy());
}

void SwapColorOnHit::add_froce_fixStay(Vec2 direction, float ratio) {
    if (Rigidbody2D* rb = rg2d.get()) rb->addForce(direction.normalized() * BadLogic::ranger * power * ratio);
}

// The same flag holds back addForce_Attack(), which applies no force until it clears.
engine::Routine SwapColorOnHit::DelayAddForce() {
    co_await engine::waitRealSeconds(0.1f);
    delayAddForce = false;
}

// ---------------------------------------------------------------- damage and flash

void SwapColorOnHit::changeHealth(int value) {
    if (SlowMotionScript::Instance) SlowMotionScript::Instance->_SlowOnHit();
    // With the booster on, a value of 2 reaches an enemy's HealthScript as 4; the player's parts
    // pass it on unscaled.
    const int m = (!isPlayer && BadLogic::boosterStengh) ? 2 : 1;
    if (HealthScript* hs = healthScript.get()) hs->changeHealth(value * m);
    if (SoundManager::Instance) SoundManager::Instance->playClipDame();
    if (isPlayer && isVibration) engine::Device::vibrate();
}

void SwapColorOnHit::changeHealthNotSlow(int value) {
    if (HealthScript* hs = healthScript.get()) hs->changeHealth(value);
}

void SwapColorOnHit::changeColorOnHit() {
    // One step above the resting order, so the flash draws over parts that share that order.
    paint(colorHit, orderLayerNormal + 1);
    startRoutine(delayHit());
}

// With a timedelay of 0.15 the first colour lasts 0.1 seconds and the second 0.15. The middle step
// changes the colour alone; the raised order stays until the last paint().
engine::Routine SwapColorOnHit::delayHit() {
    co_await engine::waitRealSeconds(timedelay / 1.5f);
    for (auto& ref : spr)
        if (SpriteRenderer* s = ref.get(); s && !s->gameObject().compareTag("BLOCKCOLOR"))
            s->color = colorHitA;
    co_await engine::waitRealSeconds(timedelay);
    paint(colorNormal, orderLayerNormal);
}

// ---------------------------------------------------------------- locks

void SwapColorOnHit::BlockDame_() {
    if (blockdame) return;
    blockdame = true;
    startRoutine(delayBlockDame());
}

engine::Routine SwapColorOnHit::delayBlockDame() {
    co_await engine::waitRealSeconds(0.25f);
    // The fighter may die while this waits. The test keeps the timer from opening the permanent
    // lock.
    if (!blockdame_death) blockdame = false;
}

void SwapColorOnHit::BlockDame_Death() {
    // Unlike an ordinary lock, this flag makes onCollisionEnter ignore even contacts of the frame
    // in which it was set. No timer is started; revivePlayer() clears it.
    blockdame_death = true;
    blockdame = true;
}

// Resets flags only: goTrigger and a dropped weapon stay as add_froceOnDeath() left them.
void SwapColorOnHit::revivePlayer() {
    blockdame = false;
    death = false;
    blockdame_death = false;
    shield = false;
}

// ---------------------------------------------------------------- death

void SwapColorOnHit::add_froceOnDeath() {
    // Comes before the early return, so a detached part is also marked dead, drops its weapon and
    // loses its trigger. The contact rules read the flag to stop light pushes between fighters of
    // one side.
    death = true;
    if (PickUpWeapon* holder = pickUp.get(); holder && holder->picked) holder->_freeWeapon();
    if (engine::GameObject* t = goTrigger.get()) t->setActive(false);

    // A part without a parent (already detached) gets no impulse.
    Transform* parent = transform().parent();
    Rigidbody2D* rb = rg2d.get();
    if (!parent || !rb) return;
    Vec2 d = transform().position().xy() - parent->position().xy();
    // The body is thrown with its sideways part mirrored: a unit offset of (0.6, 0.8) from the
    // root becomes (-0.6, 0.8).
    if (isBody) {
        d = d.normalized();
        d = {-d.x, d.y};
    }
    // Legs get no throw. The isFinite() test below also keeps a direction that can't be
    // normalised, such as a part lying exactly on its root, from reaching the body.
    if (isLeg) d = {0, 0};
    const Vec2 force = d.normalized() * power * 2;
    // The throw is the push of one physics step at the normal game speed, given as an impulse:
    // a death starts a slow motion whose steps are a small fraction of that length, and a force
    // held for one of them would barely move the parts.
    const float ts = engine::Time::timeScale;
    // Dividing by the time scale restores the normal step: 0.002 at a scale of 0.1 gives 0.02. A
    // scale of 0 takes fixedDeltaTime as it is, to avoid dividing by zero.
    const float step = ts > 0 ? engine::Time::fixedDeltaTime / ts : engine::Time::fixedDeltaTime;
    if (force.isFinite()) rb->addForce(force * step, engine::ForceMode2D::Impulse);
}

void SwapColorOnHit::Destroythisgo(float time) {
    engine::destroy(gameObject(), time);
}
