#include "game/weapons/PickUpWeapon.h"

#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/fighter/HealthScript.h"
#include "game/fighter/SetupScript.h"
#include "game/fighter/SwapColorOnHit.h"
#include "game/movement/MovementScript.h"
#include "game/weapons/StickWeaponScript.h"

ENGINE_REGISTER_COMPONENT(PickUpWeapon)

void PickUpWeapon::reflect(engine::Fields& f) {
    f("pointWeapon", pointWeapon);
    f("isLeft", isLeft);
}

void PickUpWeapon::start() {
    rg2d = getComponent<engine::Rigidbody2D>();
    picked = false;
    if (const SetupScript* setup = getComponentInParent<SetupScript>()) {
        layerName = setup->fix_nameOfLayer;
        ofPlayer = setup->nameLayer_body == "Player";
    }
    movement = getComponentInParent<MovementScript>();
    health = getComponentInParent<HealthScript>();
    swapColor = getComponent<SwapColorOnHit>();

    if (engine::GameObject* templ = engine::Resources::load("TriggerFixWeapon")) {
        engine::GameObject& copy = engine::instantiate(*templ, &transform());
        copy.setTag(gameObject().tag());
        const engine::Transform* at = pointWeapon.get();
        copy.transform().setPosition(at ? at->position() : transform().position());
        copy.setActive(false);
        triggerFixWeapon = &copy;
    }
}

void PickUpWeapon::onCollisionEnter(const engine::Collision2D& collision) {
    tryPickUp(collision);
}

void PickUpWeapon::onCollisionStay(const engine::Collision2D& collision) {
    // A weapon resting against the hand is taken as soon as the hand is free again.
    tryPickUp(collision);
}

void PickUpWeapon::tryPickUp(const engine::Collision2D& collision) {
    if (picked || (health && health->deathed)) return;
    engine::GameObject* o = collision.gameObject;
    if (!o || !o->compareTag("Weapon_Stick")) return;
    StickWeaponScript* touched = o->getComponent<StickWeaponScript>();
    if (!touched || touched->used) return;
    // Touching a nunchaku's loose segment takes the whole nunchaku by its first segment.
    StickWeaponScript* target = touched->isNunchakeChil ? touched->stickParent.get() : touched;
    if (!target || target->used || !target->canBeHeld()) return;
    engine::Rigidbody2D* hand = rg2d.get();
    if (!hand) return;
    const engine::Transform* at = pointWeapon.get();
    if (!target->SetupStick(hand, at ? at->position() : transform().position(), layerName, ofPlayer,
                            movement.get(), this, swapColor.get(), isLeft))
        return;
    // The hand keeps the weapon it actually holds (the first segment of a nunchaku, not the
    // segment it touched), so it watches, frees and drops the right one.
    stickWeapon = target;
    picked = true;
    wakeHook(kLateUpdate);
    ++m_holdCount;
    check_();
}

void PickUpWeapon::check_() {
    engine::GameObject* t = triggerFixWeapon.get();
    if (!t) return;
    t->setActive(true);
    startRoutine(delayCheck());
}

engine::Routine PickUpWeapon::delayCheck() {
    co_await engine::waitRealSeconds(0.5f);
    if (engine::GameObject* t = triggerFixWeapon.get()) t->setActive(false);
}

void PickUpWeapon::lateUpdate() {
    // An empty hand (or one already being freed) has nothing to watch until it takes a weapon.
    if (!picked || delayOff) {
        sleepHook(kLateUpdate);
        return;
    }
    const StickWeaponScript* w = stickWeapon.get();
    if (w && w->transform().parent() == &transform()) return;
    // The weapon has left the hand in some way: free the hand later.
    startRoutine(delay_resetPickUp());
    delayOff = true;
}

void PickUpWeapon::resetPickUp() {
    if (picked) startRoutine(delay_resetPickUp());
}

engine::Routine PickUpWeapon::delay_resetPickUp() {
    const uint32_t hold = m_holdCount;
    co_await engine::waitRealSeconds(2.f);
    if (hold != m_holdCount) co_return;
    picked = false;
    stickWeapon.reset();
    delayOff = false;
}

void PickUpWeapon::_freeWeapon() {
    if (StickWeaponScript* w = stickWeapon.get()) w->resetStick();
    resetPickUp();
}
