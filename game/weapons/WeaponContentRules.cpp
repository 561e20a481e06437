// What `ragfight check` asks of weapon, firearm and bullet-pool content beyond the engine's own
// checks: the things without which a weapon could not be held or a gun could not fire. At run
// time the same gaps leave the weapon a loose object, with one log line.
#include "engine/assets/ContentRules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/fighter/TypeAttack.h"
#include "game/weapons/BulletPistol.h"
#include "game/weapons/BulletPoolingManager.h"
#include "game/weapons/PistolWeaponScript.h"
#include "game/weapons/StickWeaponScript.h"

namespace {

// Each test adds its own problem and none returns early, so one run lists all the gaps of a
// weapon. Conditions on the two nunchaku flags match the way StickWeaponScript::awake decides
// whether a weapon can be held.
void checkWeapon(const engine::GameObject& root, const engine::GameObject& go, const StickWeaponScript& w,
                 const engine::ContentPlace& at, engine::ContentProblems& out) {
    const std::string here = at.of(root, go, "/components/StickWeaponScript");
    if (!go.getComponent<engine::Rigidbody2D>())
        out.add(at.file, here, "a weapon needs a Rigidbody2D on the same object");
    if (!w.isNunchakeChil && !go.getComponent<engine::FixedJoint2D>())
        out.add(at.file, here, "a weapon needs a FixedJoint2D on the same object: its hand anchor");
    // PickUpWeapon::tryPickUp and StickWeaponScript::clash recognise a weapon by this tag alone,
    // so an object with another tag would be neither taken by a hand nor clashed with.
    if (!go.compareTag("Weapon_Stick"))
        out.add(at.file, here,
                "a weapon's object must be tagged \"Weapon_Stick\" (got \"" + go.tag() + "\")");
    if (w.isNunchake && !w.stickChil)
        out.add(at.file, here + "/stickChil", "a first nunchaku segment needs its second segment");
    if (w.isNunchakeChil && !w.stickParent)
        out.add(at.file, here + "/stickParent", "a second nunchaku segment needs its first segment");
    const TypeAttack* kind = go.getComponent<TypeAttack>();
    if (!kind)
        out.add(at.file, here, "a weapon needs a TypeAttack (the word of its hit texts)");
    else if (kind->typeAttack == TYPE_ATTACK::AXE && !w.isNunchakeChil && !go.transform().find("AxeCollider"))
        out.add(at.file, here, "an axe needs its blade child named \"AxeCollider\"");
}

// Without Stick the gun's timer never runs, and without posStart or posEnd launch returns before
// asking the pool for a bullet.
void checkGun(const engine::GameObject& root, const engine::GameObject& go, const PistolWeaponScript& g,
              const engine::ContentPlace& at, engine::ContentProblems& out) {
    const std::string here = at.of(root, go, "/components/PistolWeaponScript");
    if (!g.Stick) out.add(at.file, here + "/Stick", "a firearm needs its StickWeaponScript");
    if (!g.posStart) out.add(at.file, here + "/posStart", "a firearm needs its muzzle point");
    if (!g.posEnd) out.add(at.file, here + "/posEnd", "a firearm needs a point ahead of its muzzle");
    if (!g.posDirectionAdForce)
        out.add(at.file, here + "/posDirectionAdForce", "a firearm needs its kick point");
}

void checkPool(const engine::GameObject& root, const engine::GameObject& go, const BulletPoolingManager& p,
               const engine::ContentPlace& at, engine::ContentProblems& out) {
    const std::string here = at.of(root, go, "/components/BulletPoolingManager");
    if (p.numberBullet < 1)
        out.add(at.file, here + "/numberBullet",
                "the pool needs at least 1 bullet (got " + std::to_string(p.numberBullet) + ")");
    // The template is tested for presence first, since the next branch looks inside it for its
    // BulletPistol.
    if (!p.prefBullet)
        out.add(at.file, here + "/prefBullet", "the pool needs its bullet template");
    else if (!p.prefBullet->getComponent<BulletPistol>())
        out.add(at.file, here + "/prefBullet",
                "the bullet template \"" + p.prefBullet.path() + "\" has no BulletPistol");
}

// Visits the object, then its children depth first. The three tests are independent because one
// object can carry several of these components, as a firearm may hold both its weapon and its gun
// script. root is passed down unchanged so that a problem deep in the tree is still located from
// the top object.
void checkTree(const engine::GameObject& root, const engine::GameObject& go, const engine::ContentPlace& at,
               engine::ContentProblems& out) {
    if (const auto* w = go.getComponent<StickWeaponScript>()) checkWeapon(root, go, *w, at, out);
    if (const auto* g = go.getComponent<PistolWeaponScript>()) checkGun(root, go, *g, at, out);
    if (const auto* p = go.getComponent<BulletPoolingManager>()) checkPool(root, go, *p, at, out);
    for (const engine::Transform* child : go.transform().children())
        checkTree(root, child->gameObject(), at, out);
}

// Gives the recursive walk the signature used for registration, with the root serving as the first
// object visited.
void checkWeapons(const engine::GameObject& root, const engine::ContentPlace& at,
                  engine::ContentProblems& out) {
    checkTree(root, root, at, out);
}

} // namespace

// The rule sits in an unnamed namespace, so this registration is what makes it reachable from
// outside.
ENGINE_REGISTER_CONTENT_RULE(checkWeapons)
