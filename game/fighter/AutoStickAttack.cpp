/*
 * Turns a trigger contact into a weapon lunge: start finds the weapon, and onTriggerEnter filters
 * contacts by the owner's side and passes on direction and origin.
 */
#include "game/fighter/AutoStickAttack.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collider2D.h"
#include "game/weapons/StickWeaponScript.h"

ENGINE_REGISTER_COMPONENT(AutoStickAttack)

void AutoStickAttack::reflect(engine::Fields& f) {
    f("stick", stick);
    f("tagg", tagg);
}

void AutoStickAttack::start() {
    stick = getComponentInParent<StickWeaponScript>();
}

void AutoStickAttack::onTriggerEnter(engine::Collider2D& other) {
    StickWeaponScript* w = stick.get();
    if (!w || w->attacked) return;
    // The zones differ by side: the player's weapons go for the enemies' zones and back.
    tagg = w->ofPlayer ? "SLOWTRIGGER" : "SLOW_PLAYER";
    if (!other.gameObject().compareTag(tagg)) return;
    const engine::Vec2 from = transform().position().xy();
    // The direction keeps its length: from (1, 0) to a zone at (3, 1) it is (2, 1).
    w->attack_Stick(other.transform().position().xy() - from, from);
}
