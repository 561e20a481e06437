/*
 * Runs a melee weapon or gun body from loose object to held weapon and back. SetupStick places it
 * in the hand, connects the joint and switches off layer collisions; resetStick undoes this on a
 * drop or when the joint breaks. A nunchaku is two of these objects: the first segment owns the
 * joint and passes pick-up and release on to the second. While held, contacts with the arena or
 * other weapons cause pushes, each limited by a flag that a timed routine clears.
 */
#include "game/weapons/StickWeaponScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fighter/SwapColorOnHit.h"
#include "game/fighter/TypeAttack.h"
#include "game/movement/MovementScript.h"
#include "game/state/BadLogic.h"
#include "game/weapons/PickUpWeapon.h"

#include <algorithm>
#include <cmath>

using engine::Rigidbody2D;
using engine::Vec2;
using engine::Vec3;

ENGINE_REGISTER_COMPONENT(StickWeaponScript)

void StickWeaponScript::reflect(engine::Fields& f) {
    f("colorNormal", colorNormal);
    f("colorBlock", colorBlock);
    f("isDagger", isDagger);
    f("isBaton", isBaton);
    f("isNunchake", isNunchake);
    f("stickParent", stickParent);
    f("isNunchakeChil", isNunchakeChil);
    f("stickChil", stickChil);
}

// ---------------------------------------------------------------- creation

void StickWeaponScript::fitJoint(engine::FixedJoint2D& joint) const {
    joint.setFrequency(frequencyFj);
    joint.setBreakForce(breakForce);
}

void StickWeaponScript::awake() {
    // Paired with the decrement in onDestroy, so the counter follows the weapons that have woken
    // and not yet been destroyed.
    ++s_woken;
    frequencyFj = 16;
    breakForce = 3000;
    power = BadLogic::powerOfStick;
    rg2d = getComponent<Rigidbody2D>();
    fixedJoint2D = getComponent<engine::FixedJoint2D>();
    // A second segment has no hand joint to prepare; it follows the first one. The hand joint
    // stays disabled until SetupStick has a hand to connect it to.
    if (!isNunchakeChil)
        if (engine::FixedJoint2D* j = fixedJoint2D.get()) {
            fitJoint(*j);
            j->setEnabled(false);
        }
    used = false;

    sprs.clear();
    for (engine::SpriteRenderer* s : getComponentsInChildren<engine::SpriteRenderer>(true)) {
        sprs.emplace_back(s);
        const bool block = s->gameObject().compareTag("BLOCKCOLOR");
        s->color = block ? colorBlock : colorNormal;
        s->sortingOrder = block ? -1 : -2;
    }
    ofPlayer = false;
    blockdame = false;
    wp_maskOfEnemy = engine::Physics2D::nameToLayer("WeaponEnemy");
    wp_maskOfPlayer = engine::Physics2D::nameToLayer("WeaponPlayer");
    MaskLimit = engine::Physics2D::nameToLayer("LIMIT");

    if (Rigidbody2D* rb = rg2d.get()) {
        rb->setInertia(0.1f);
        rb->setCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
    }
    transAxe = transform().find("AxeCollider");
    // A loose axe blade carries no tag that marks it as dangerous. SetupStick sets "SPIKES" and
    // resetStick takes it away again.
    if (engine::Transform* axe = transAxe.get()) axe->gameObject().setTag("Untagged");

    // A template that cannot be held is left as a loose object, with one line saying why.
    const TypeAttack* kind = getComponent<TypeAttack>();
    // The first missing part decides the message. The body is checked first because every kind of
    // weapon needs one, then the parts that depend on the kind.
    const char* why = nullptr;
    if (!rg2d)
        why = "has no Rigidbody2D";
    else if (!isNunchakeChil && !fixedJoint2D)
        why = "has no FixedJoint2D to hold it by (its hand anchor)";
    else if (isNunchakeChil && !stickParent)
        why = "is a second nunchaku segment without its first segment (stickParent)";
    else if (isNunchake && !stickChil)
        why = "is a nunchaku without its second segment (stickChil)";
    else if (kind && kind->typeAttack == TYPE_ATTACK::AXE && !transAxe)
        why = "is an axe without its blade child \"AxeCollider\"";
    if (why) {
        // SetupStick refuses such a weapon from now on, and update does not add a joint to it.
        m_usable = false;
        engine::log::info("weapon '{}' {}; it stays a loose object", gameObject().name(), why);
    }
}

// ---------------------------------------------------------------- holding

bool StickWeaponScript::insideArena() const {
    const std::vector<engine::GameObject*> arena = engine::findAllWithTag("platform");
    if (arena.empty()) return false;
    std::vector<const engine::Collider2D*> walls;
    // The solid arena colliders are gathered once, ahead of the grid loops, so the filters are not
    // repeated for every point.
    for (const engine::GameObject* piece : arena)
        if (piece->activeInHierarchy())
            for (const engine::Collider2D* c : piece->getComponents<engine::Collider2D>())
                if (c->enabled() && !c->isTrigger() && c->isSimulated()) walls.push_back(c);
    for (const engine::BoxCollider2D* box : getComponentsInChildren<engine::BoxCollider2D>()) {
        if (box->isTrigger() || !box->enabled()) continue;
        // A grid a quarter unit apart over the box, so that a thin ledge across a long blade
        // is found too.
        const Vec2 o = box->offset(), size = box->size();
        // A box of 2 by 0.3 gives 8 and 2 steps, so 9 x 3 = 27 points. The lower limit of 1 avoids
        // dividing by zero below; the upper limit of 64 bounds the work, and sides longer than 16
        // units get wider spacing.
        const int nx = std::clamp(static_cast<int>(std::ceil(size.x / 0.25f)), 1, 64);
        const int ny = std::clamp(static_cast<int>(std::ceil(size.y / 0.25f)), 1, 64);
        for (int ix = 0; ix <= nx; ++ix)
            for (int iy = 0; iy <= ny; ++iy) {
                // The fraction runs from -0.5 to 0.5 inclusive, so the outermost points lie on the
                // box's edges: with offset 0 and width 2, x goes from -1 to 1.
                const Vec2 local{o.x + size.x * (static_cast<float>(ix) / nx - 0.5f),
                                 o.y + size.y * (static_cast<float>(iy) / ny - 0.5f)};
                const Vec2 world = box->transform().transformPoint(local);
                for (const engine::Collider2D* wall : walls)
                    if (wall->overlapPoint(world)) return true;
            }
    }
    return false;
}

bool StickWeaponScript::SetupStick(Rigidbody2D* hand, Vec3 position, const std::string& layerName,
                                   bool stateOfP, MovementScript* movementTemp, PickUpWeapon* pickUpTemp,
                                   SwapColorOnHit* swapTemp, bool isLeft) {
    // Returns false before anything has changed, so the calling hand stays empty.
    if (!m_usable || !hand) return false;
    if (!isNunchakeChil) {
        // The grip first: the weapon goes to the hand's weapon point at its held angle. Held
        // that way inside the floor or a wall, its joint would pin the fighter there for good.
        engine::Transform& t = transform();
        // Kept for a refused grip. Position and turn are world values and are put back after
        // detaching, so the weapon lies where it was before the attempt.
        const Vec3 wasAt = t.position();
        const float wasTurned = t.rotation();
        const Vec3 wasScale = t.localScale();
        t.setPosition(position);
        t.setParent(&hand->transform());
        if (isDagger) {
            t.setLocalRotation(isLeft ? 0.f : 180.f);
        } else if (isBaton) {
            t.setLocalRotation(180);
            t.setLocalScale(isLeft ? Vec3{-1, -1, 1} : Vec3{-1, 1, 1});
        } else {
            t.setLocalRotation(-90);
        }
        if (insideArena()) {
            // A second try with the weapon pointing the other way: the default -90 becomes 90.
            // Only when both directions meet the arena is the pick-up refused, and at this point
            // no joint, layer or owner has been touched.
            t.setLocalRotation(t.localRotation() + 180.f);
            if (insideArena()) {
                t.detach();
                t.setPosition(wasAt);
                t.setRotation(wasTurned);
                t.setLocalScale(wasScale);
                return false;
            }
        }
    }
    // Being a second segment, the child skips the grip and joint steps in this same method, and
    // takes only the owner, the used flag and its own layer holds.
    if (isNunchake)
        if (StickWeaponScript* chil = stickChil.get())
            chil->SetupStick(hand, position, layerName, stateOfP, movementTemp, pickUpTemp, swapTemp, isLeft);
    swapColorOnHit = swapTemp;
    ofPlayer = stateOfP;
    pickUp = pickUpTemp;
    movement = movementTemp;

    if (!isNunchakeChil) {
        if (engine::FixedJoint2D* j = fixedJoint2D.get()) {
            // Connected before it is enabled, so the joint does not become active without its
            // hand.
            j->setConnectedBody(hand);
            j->setEnabled(true);
        }
    }
    used = true;
    // Also serves as a mark for resetStick, which skips releasing the layers while this name is
    // empty.
    layerOfBoss = layerName;

    const int weaponLayer = ofPlayer ? wp_maskOfPlayer : wp_maskOfEnemy;
    if (weaponLayer >= 0) gameObject().setLayer(weaponLayer);
    holdLayers(engine::Physics2D::nameToLayer(layerName), weaponLayer);

    if (engine::Transform* axe = transAxe.get()) {
        axe->gameObject().setTag("SPIKES");
        const int blade = engine::Physics2D::nameToLayer(ofPlayer ? "SAWofPLAYER" : "AXEofE");
        if (blade >= 0) axe->gameObject().setLayer(blade);
    }
    return true;
}

// Stops the held weapon from colliding with its holder's body layer and with the "LIMIT" layer,
// skipping a pair whose layer number is negative.
void StickWeaponScript::holdLayers(int bodyLayer, int weaponLayer) {
    // The pairs are global; holds are counted, so a second weapon of the same side keeps them
    // switched off when this one lets go.
    releaseLayers();
    if (weaponLayer < 0) return;
    if (bodyLayer >= 0) m_heldPairs.emplace_back(bodyLayer, weaponLayer);
    if (MaskLimit >= 0) m_heldPairs.emplace_back(weaponLayer, MaskLimit);
    for (auto [a, b] : m_heldPairs)
        engine::Physics2D::holdLayerIgnore(a, b);
}

void StickWeaponScript::releaseLayers() {
    for (auto [a, b] : m_heldPairs)
        engine::Physics2D::releaseLayerIgnore(a, b);
    // Emptying the list makes a repeated call do nothing, so onDestroy after a normal drop does
    // not release a pair twice.
    m_heldPairs.clear();
}

void StickWeaponScript::resetStick() {
    PickUpWeapon* hand = pickUp.get();
    // The parting push goes from the hand towards the weapon. It comes first because it needs the
    // hand and movement references, some of which are cleared further down.
    if (hand) addFoce_(transform().position().xy() - hand->transform().position().xy());
    if (!isNunchakeChil) {
        used = false;
        if (engine::FixedJoint2D* j = fixedJoint2D.get()) {
            j->setEnabled(false);
            j->setConnectedBody(nullptr);
            // Sets the spring and break force again, so the next hold starts from the same values
            // as the first.
            fitJoint(*j);
        }
        // Starts the hand's two-second wait before it can take another weapon; the weapon itself
        // is free as soon as used is false.
        if (hand) hand->resetPickUp();
    }
    if (!layerOfBoss.empty()) releaseLayers();
    if (!isNunchakeChil) {
        gameObject().setLayer(0);
        // PickUpWeapon compares the weapon's parent with the hand, so leaving the parent also
        // tells the hand that its weapon has gone.
        transform().detach();
        swapColorOnHit.reset();
    }
    if (isNunchake)
        if (StickWeaponScript* chil = stickChil.get()) {
            chil->used = false;
            // The second segment took its own layer holds when it was attached; they end with
            // the nunchaku, or its holder's layers would stay switched off for good.
            chil->releaseLayers();
            chil->gameObject().setLayer(0);
            chil->pickUp.reset();
            chil->swapColorOnHit.reset();
            chil->movement.reset();
            chil->layerOfBoss.clear();
        }
    // With no hand stored, a second resetStick gives no further parting push.
    pickUp.reset();
    if (engine::Transform* axe = transAxe.get()) {
        const int free = engine::Physics2D::nameToLayer("Axe");
        if (free >= 0) axe->gameObject().setLayer(free);
        axe->gameObject().setTag("Untagged");
    }
    layerOfBoss.clear();
}

void StickWeaponScript::fixNunchakeChil() {
    // On a second segment this holds only until its next update, which copies the flag from the
    // first segment.
    used = false;
}

void StickWeaponScript::update() {
    // A hand joint wrenched past its break force is gone: drop the weapon and give it a fresh,
    // disabled joint for the next pick-up.
    if (m_usable && !isNunchakeChil && !fixedJoint2D) {
        engine::FixedJoint2D& j = gameObject().addComponent<engine::FixedJoint2D>();
        j.setEnabled(false);
        fitJoint(j);
        // Stored before resetStick, which then works on the new joint, and so that the next update
        // does not add another.
        fixedJoint2D = &j;
        resetStick();
    }
    // A second segment takes its state from the first each frame, so both begin and stop reacting
    // to contacts together.
    if (isNunchakeChil)
        if (StickWeaponScript* parent = stickParent.get()) used = parent->used;
}

void StickWeaponScript::onDestroy() {
    --s_woken;
    // A weapon that goes with its scene while held gives the layer pairs back.
    releaseLayers();
}

// ---------------------------------------------------------------- pushes

void StickWeaponScript::addFoce_(Vec2 direction) {
    // The hand and the movement receive the direction at its full length, while the weapon's own
    // push has a fixed strength: (3, 4) becomes (0.6, 0.8) times power.
    if (SwapColorOnHit* hand = swapColorOnHit.get()) hand->add_force(direction, 1);
    if (MovementScript* m = movement.get()) m->add_force(direction);
    if (Rigidbody2D* rb = rg2d.get()) rb->addForce(direction.normalized() * power);
}

// A gun's push leaves the fighter's movement out and gives the weapon 0.7 of the usual force.
void StickWeaponScript::addFoce_Pistol(Vec2 direction) {
    if (SwapColorOnHit* hand = swapColorOnHit.get()) hand->add_force(direction, 0.4f);
    if (Rigidbody2D* rb = rg2d.get()) rb->addForce(direction.normalized() * power * 0.7f);
}

// Differs from addFoce_Pistol only in the factor passed to the hand, 0.2 in place of 0.4.
void StickWeaponScript::addFoce_Pistol_01(Vec2 direction) {
    if (SwapColorOnHit* hand = swapColorOnHit.get()) hand->add_force(direction, 0.2f);
    if (Rigidbody2D* rb = rg2d.get()) rb->addForce(direction.normalized() * power * 0.7f);
}

void StickWeaponScript::attack_Stick(Vec2 direction, Vec2 pos) {
    attacked = true;
    // Applied at the contact point and not at the centre, so a blow near the tip can turn the
    // weapon as well as push it.
    if (Rigidbody2D* rb = rg2d.get()) rb->addForceAtPosition(direction.normalized() * power, pos);
    startRoutine(delay_attack_stick());
}

engine::Routine StickWeaponScript::delay_attack_stick() {
    // For this one real second the attacked flag keeps both arena pushes and further clashes from
    // starting.
    co_await engine::waitRealSeconds(1.f);
    attacked = false;
}

// ---------------------------------------------------------------- hit lock

void StickWeaponScript::resetBlockDame() {
    // Counted even while the lock is on, because delay_BlockDame notices new hits by this number
    // changing.
    ++countBlockDame;
    if (blockdame) return;
    countBlockDameLate = countBlockDame;
    blockdame = true;
    startRoutine(delay_BlockDame());
}

engine::Routine StickWeaponScript::delay_BlockDame() {
    // Waits again while hits keep being reported, so a burst counts as one hit.
    for (;;) {
        co_await engine::waitRealSeconds(0.25f);
        // Hits at 0, 0.1 and 0.3 seconds: the check at 0.25 sees 2 against 1, the one at 0.5 sees
        // 3 against 2, and the one at 0.75 finds no change and lifts the lock.
        if (countBlockDameLate == countBlockDame) break;
        countBlockDameLate = countBlockDame;
    }
    blockdame = false;
    countBlockDame = countBlockDameLate = 0;
}

// ---------------------------------------------------------------- contacts

void StickWeaponScript::onCollisionEnter(const engine::Collision2D& collision) {
    // A loose weapon lying on the floor or being kicked about causes no pushes.
    if (!used) return;
    const engine::GameObject* o = collision.gameObject;
    if (!o) return;
    if (o->compareTag("platform")) {
        // The contact count is tested before getContact(0) is read, as a collision may be reported
        // without points. The flags limit arena pushes to one per real second.
        if (contactPlatform || attacked || collision.contactCount < 1) return;
        // Points from the touched spot to the weapon, so the fighter is pushed away from the
        // arena.
        const Vec2 d = transform().position().xy() - collision.getContact(0).point;
        if (MovementScript* m = movement.get()) m->add_force_FixAI(d);
        contactPlatform = true;
        startRoutine(delay_resetContactPlatform());
        return;
    }
    clash(collision);
}

// Weapons that stay pressed together are pushed again once the flags clear. Arena contact is left
// out here, so resting on the floor does not keep pushing the fighter.
void StickWeaponScript::onCollisionStay(const engine::Collision2D& collision) {
    if (!used) return;
    clash(collision);
}

void StickWeaponScript::clash(const engine::Collision2D& collision) {
    const engine::GameObject* o = collision.gameObject;
    if (!o || !o->compareTag("Weapon_Stick") || contactWeapon || attacked || collision.contactCount < 1)
        return;
    const Vec2 c = collision.getContact(0).point;
    // Pushes only this weapon, away from the contact point; a held weapon on the other side
    // answers through its own contact call.
    attack_Stick(transform().position().xy() - c, c);
    contactWeapon = true;
    startRoutine(delay_resetContactWeapon());
}

engine::Routine StickWeaponScript::delay_resetContactPlatform() {
    co_await engine::waitRealSeconds(1.f);
    contactPlatform = false;
}

engine::Routine StickWeaponScript::delay_resetContactWeapon() {
    // Until this wait ends, further weapon contacts are ignored, which keeps the stay calls from
    // adding force on each step.
    co_await engine::waitRealSeconds(1.f);
    contactWeapon = false;
}
