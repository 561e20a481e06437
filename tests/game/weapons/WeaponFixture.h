#pragma once
// Fighters with hands that hold weapons, and weapons built in code: a body, a box collider and a
// hand joint each, as the weapon templates have them. Gravity is off so that the tests see the
// pushes alone.
#include "../fighter/CombatFixture.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/weapons/PickUpWeapon.h"
#include "game/weapons/StickWeaponScript.h"

#include <string>

struct WeaponFixture : CombatFixture {
    struct Hand {
        SwapColorOnHit* part = nullptr;
        PickUpWeapon* pick = nullptr;
        engine::Rigidbody2D* body = nullptr;
    };

    void SetUp() override {
        CombatFixture::SetUp();
        engine::Physics2D::setGravity({0, 0});
    }

    /// A hand part (a limb that holds weapons) with its weapon point 0.6 below its centre.
    Hand hand(Fighter& f, const std::string& name, bool left, engine::Vec3 local = {}) {
        Hand h;
        h.part = &part(f, name, "ARM", TYPE_ATTACK::PUNCH, local);
        h.part->isLeg = true;
        engine::GameObject& go = h.part->gameObject();
        h.body = &go.addComponent<engine::Rigidbody2D>();
        go.addComponent<engine::BoxCollider2D>().setSize({0.3f, 1.1f});
        engine::GameObject& point = scene().createObject("PointWeapon", &go.transform());
        point.transform().setLocalPosition({0, -0.6f, 0});
        h.pick = &go.addComponent<PickUpWeapon>();
        h.pick->isLeft = left;
        h.pick->pointWeapon = &point.transform();
        return h;
    }

    /// A free weapon lying at `at`. `setUp` runs before the weapon wakes (kind flags); with
    /// `wake` false the weapon stays inactive for the test to finish (nunchaku segments).
    template <class F = void (*)(StickWeaponScript&)>
    StickWeaponScript& weapon(
        const std::string& name, TYPE_ATTACK kind, engine::Vec3 at = {}, F setUp = [](StickWeaponScript&) {},
        bool wake = true) {
        engine::GameObject& go = scene().createObject(name);
        go.setActive(false);
        go.setTag("Weapon_Stick");
        go.transform().setPosition(at);
        go.addComponent<engine::Rigidbody2D>();
        go.addComponent<engine::BoxCollider2D>().setSize({1.5f, 0.2f});
        go.addComponent<engine::FixedJoint2D>();
        go.addComponent<TypeAttack>().typeAttack = kind;
        StickWeaponScript& w = go.addComponent<StickWeaponScript>();
        setUp(w);
        go.setActive(wake);
        return w;
    }

    /// The hand touches `o`, as the physics dispatch reports a contact beginning.
    static void grab(Hand& h, engine::GameObject& o) {
        engine::Collision2D c;
        c.gameObject = &o;
        c.transform = &o.transform();
        c.contactCount = 1;
        c.contacts[0].point = o.transform().position().xy();
        h.pick->onCollisionEnter(c);
    }

    /// A contact of the weapon with `o` at `point` beginning (stay = false) or continuing.
    static void strike(StickWeaponScript& w, engine::GameObject& o, engine::Vec2 point, bool stay = false) {
        engine::Collision2D c;
        c.gameObject = &o;
        c.transform = &o.transform();
        c.contactCount = 1;
        c.contacts[0].point = point;
        if (stay)
            w.onCollisionStay(c);
        else
            w.onCollisionEnter(c);
    }

    static int layer(const char* name) { return engine::Physics2D::nameToLayer(name); }
    static bool ignored(const char* a, const char* b) {
        return engine::Physics2D::getIgnoreLayerCollision(layer(a), layer(b));
    }
};
