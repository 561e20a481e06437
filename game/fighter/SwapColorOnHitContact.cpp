// What a body part does when something touches it: the contact rules, tried in order (hazard,
// weapon, clash, blow, head to head, body contact, same-side crowding), the frame shield, and the
// lunges of striking parts at opponents in reach.
#include "game/fighter/SwapColorOnHit.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/fighter/HiAManScript.h"
#include "game/fighter/HitCircleManager.h"
#include "game/fighter/HitSmokeManager.h"
#include "game/fighter/SkillTextManager.h"
#include "game/fighter/TypeAttack.h"
#include "game/match/GUIManager.h"
#include "game/match/MatchStats.h"
#include "game/movement/MovementScript.h"
#include "game/fighter/AxeColliderFix.h"
#include "game/weapons/BulletPistol.h"
#include "game/weapons/PickUpWeapon.h"
#include "game/weapons/StickWeaponScript.h"

#include <string>

using engine::GameObject;
using engine::Vec2;

namespace {

Vec2 pos(const engine::Component& c) {
    return c.transform().position().xy();
}
Vec2 pos(const GameObject& go) {
    return go.transform().position().xy();
}

/// Position of the fighter root (the part's parent); the part's own position when it has none.
Vec2 parentPos(const SwapColorOnHit& x) {
    const engine::Transform* p = x.transform().parent();
    return p ? p->position().xy() : pos(x);
}

/// The word of the hit text: the attack kind carried by `o` ("" when it carries none).
std::string kind(const GameObject& o) {
    const TypeAttack* t = o.getComponent<TypeAttack>();
    return t ? t->name() : std::string();
}

void normalPush(SwapColorOnHit& x, Vec2 d) {
    if (MovementScript* m = x.movement.get()) m->add_force(d);
}

void lightPush(SwapColorOnHit& x, Vec2 d) {
    if (MovementScript* m = x.movement.get()) m->add_force_FixAI(d);
}

void countBlow(const SwapColorOnHit& x) {
    if (x.isPlayer)
        ++MatchStats::blowsTaken;
    else
        ++MatchStats::blowsDealt;
}

void hurt(SwapColorOnHit& x, int n) {
    countBlow(x);
    x.changeHealth(n);
}

void quietHurt(SwapColorOnHit& x, int n) {
    countBlow(x);
    x.changeHealthNotSlow(n);
}

/// Counts a hurt dealt by a weapon, under the weapon's kind (a bullet under its gun's).
void countWeaponBlow(const GameObject& o) {
    if (const BulletPistol* b = o.getComponent<BulletPistol>()) {
        ++MatchStats::weaponBlows[b->firedBy.empty() ? "BULLET" : b->firedBy];
    } else if (o.getComponent<AxeColliderFix>() || o.getComponent<StickWeaponScript>()) {
        if (const TypeAttack* t = o.getComponent<TypeAttack>()) ++MatchStats::weaponBlows[t->name()];
    }
}

void sparks(Vec2 c) {
    if (HiAManScript::Instance) HiAManScript::Instance->play(c);
    if (HitCircleManager::Instance) HitCircleManager::Instance->playHit(c);
}

void smoke(Vec2 c) {
    if (HitSmokeManager::Instance) HitSmokeManager::Instance->playEffect(c);
}

/// Shows "<part name> <word>" at the end of the frame (after the frame's other hits settled).
engine::Routine showHitText(Vec2 c, std::string text) {
    co_await engine::endOfFrame();
    if (SkillTextManager::Instance) SkillTextManager::Instance->playEffect(c, std::move(text));
}

void hitText(SwapColorOnHit& p, Vec2 c, const std::string& word) {
    p.startRoutine(showHitText(c, p.nameTag + " " + word));
}

/// The contact lock, remembering the frame it began in.
void lock(SwapColorOnHit& x) {
    if (!x.blockdame) x.lockFrame = engine::Time::frameCount;
    x.BlockDame_();
}

/// A fighter push `d` for `x` in a contact with `other`'s part, made sure to part the two
/// fighters. The rules push along the line from the contact point to a part or root, which parts
/// them while the fighters meet side by side. Lying across each other they overlap, and then the
/// contact point can lie beyond x's part as seen from the other fighter: that direction would
/// push x into the other fighter, and with every such push renewing both steering locks, two
/// fighters stay pressed together for minutes. Such a push goes straight away from the other
/// fighter's root instead.
Vec2 apart(const SwapColorOnHit& x, const SwapColorOnHit& other, Vec2 d) {
    const Vec2 rootToRoot = parentPos(x) - parentPos(other);
    return Vec2::dot(d, rootToRoot) < 0 ? rootToRoot : d;
}

bool boxerMatch() {
    return GUIManager::Instance && GUIManager::Instance->modeBoxer;
}

} // namespace

// ---------------------------------------------------------------- contact rules

void SwapColorOnHit::onCollisionEnter(const engine::Collision2D& collision) {
    GameObject* o = collision.gameObject;
    if (!o && collision.collider) o = &collision.collider->gameObject();
    if (!o) return;
    const Vec2 c = collision.contactCount > 0 ? collision.getContact(0).point : pos(*o);

    // 0. A locked part ignores the contact completely. A lock that began during this frame's
    // contacts does not count yet: the other contacts of the same frame still push, and the
    // frame shield keeps them from hurting twice.
    tempSwap.reset();
    if (blockdame && (blockdame_death || lockFrame != engine::Time::frameCount)) return;

    GameObject& O = *o;
    SwapColorOnHit* S = O.getComponent<SwapColorOnHit>();
    tempSwap = S;
    const std::string& myTag = gameObject().tag();
    const Vec2 away = pos(*this) - c; // from the contact point towards this part

    // 1. Hazard: hurts every part it touches, whatever the side.
    if (O.compareTag("SPIKES")) {
        normalPush(*this, away);
        add_force(away, ratioAddForceDame);
        if (!shield) {
            changeColorOnHit();
            const int n = myTag == "HEAD" ? 2 : 1;
            if (isPlayer)
                hurt(*this, n);
            else
                quietHurt(*this, n);
            countWeaponBlow(O);
            sparks(c);
            const std::string word = kind(O);
            // A bullet is spent by the hit and goes back to its pool.
            if (word == "BULLET") O.setActive(false);
            hitText(*this, c, word);
            startRoutine(delayShield());
            lock(*this);
            return;
        }
    }

    // 2. A weapon held by the other side.
    if (O.compareTag("Weapon_Stick")) {
        stickWeapon = O.getComponent<StickWeaponScript>();
        StickWeaponScript* w = stickWeapon.get();
        if (w && w->used && !w->blockdame && w->ofPlayer != isPlayer) {
            if (!isHit) {
                smoke(c);
            } else if (!shield) {
                changeColorOnHit();
                hurt(*this, 1);
                countWeaponBlow(O);
                startRoutine(delayShield());
                hitText(*this, c, kind(O));
                sparks(c);
            }
            normalPush(*this, away);
            add_force(away, ratioAddForceDame);
            w->addFoce_(c - pos(*this));
            lock(*this);
            w->resetBlockDame();
            return;
        }
    }

    // 3. Clash: the player's striking part meets an enemy striking part; nobody is hurt.
    if (isPlayer && !modeBoxer && !isHit && !modeBoxer_Fix && O.compareTag("EnemyAttack") && S &&
        !S->modeBoxer_Fix && S->enabled() && !S->blockdame) {
        const Vec2 awayS = pos(*S) - c;
        S->add_force(awayS, ratioAddForceHit);
        normalPush(*S, apart(*S, *this, awayS));
        smoke(c);
        normalPush(*this, apart(*this, *S, away));
        add_force(away, ratioAddForceHit);
        startRoutine(delayShield());
        lock(*this);
        lock(*S);
        return;
    }

    // 4. Blow: an opponent's striking part hits this hurtable part (legs only get pushed).
    if (!tagHit.empty() && O.compareTag(tagHit) && isHit && S && S->enabled() && !S->modeBoxer_Fix &&
        myTag != "LEG" && !S->blockdame) {
        normalPush(*this, apart(*this, *S, away));
        add_force(away, ratioAddForceDame);
        normalPush(*S, apart(*S, *this, -away));
        S->add_force(-away, ratioAddForceDame);
        if (!shield) {
            changeColorOnHit();
            hurt(*this, myTag == "HEAD" ? 2 : 1);
            sparks(c);
            hitText(*this, c, kind(O));
            startRoutine(delayShield());
            lock(*this);
            lock(*S);
            return;
        }
    }

    // 5. Head to head: the player's head against another head; both lose 2.
    if (isHead && isPlayer && !modeBoxer_Fix && O.compareTag("HEAD") && S && S->enabled() && !S->blockdame) {
        S->add_force(-away, ratioAddForceDame);
        if (!S->shield) {
            S->changeColorOnHit();
            hurt(*S, 2);
            S->startRoutine(S->delayShield());
        }
        normalPush(*this, away);
        add_force(away, ratioAddForceDame);
        if (!shield) {
            changeColorOnHit();
            hurt(*this, 2);
            hitText(*this, c, "BOUNCE");
            sparks(c);
            startRoutine(delayShield());
        }
        lock(*this);
        lock(*S);
        return;
    }

    // 6. Body contact with a fighter of the other side: a head butts a hurtable part.
    if (isHit && !modeBoxer_Fix && !isHead && O.layer() != gameObject().layer() && S) {
        if (S->tagName != tagName && S->isHit && !S->modeBoxer_Fix && S->enabled() && !S->blockdame) {
            if (S->isHead && !shield) {
                changeColorOnHit();
                hurt(*this, 1);
                sparks(c);
                hitText(*this, c, "BUTT");
                startRoutine(delayShield());
            }
            normalPush(*this, apart(*this, *S, parentPos(*this) - c));
            normalPush(*S, apart(*S, *this, parentPos(*S) - c));
            lock(*this);
            lock(*S);
            return;
        }
    }

    // 7. Two fighters of one side bump into each other: a light push apart.
    if (!death && S && S->movement && !S->movement->addForceFixAI &&
        O.transform().parent() != transform().parent() && S->isPlayer == isPlayer) {
        lightPush(*S, c - pos(*this));
    }
}

engine::Routine SwapColorOnHit::delayShield() {
    shield = true;
    co_await engine::endOfFrame();
    shield = false;
}

// ---------------------------------------------------------------- lunges

void SwapColorOnHit::onTriggerEnter(engine::Collider2D& other) {
    // Its own flags first: a striking part is usually busy, and the other side is then unread.
    if (!autoAttack || isHit || blockdame || attacked) return;
    GameObject& O = other.gameObject();
    if (!O.compareTag(tagTriggerCheckAttack)) return;
    SwapColorOnHit* Z = O.getComponentInParent<SwapColorOnHit>();
    if (!Z || Z->blockdame) return;
    const Vec2 d = pos(O) - pos(*this);
    if (boxerMatch()) {
        // In boxer mode only a zone on a hurtable part draws a lunge.
        if (!Z->isHit) return;
        attacked = true;
        const engine::Transform* parent = O.transform().parent();
        engine::log::info("{}{} @attack by @{}", parent ? parent->gameObject().name() : std::string(),
                          O.name(), gameObject().name());
        addForce_Attack(d);
        return;
    }
    attacked = true;
    addForce_Attack(d);
}

void SwapColorOnHit::onTriggerStay(engine::Collider2D& other) {
    // A striking part retries its lunge while the zone stays in reach.
    onTriggerEnter(other);

    // Armed-limb push: a limb holding a weapon keeps a little distance from the opponent's fist.
    if (bolbox || !fixWeapon || blockAddforceFixLeg) return;
    GameObject& O = other.gameObject();
    if (pickUp && pickUp->picked && !tagHit.empty() && O.compareTag(tagHit)) {
        normalPush(*this, pos(*this) - pos(O));
        blockAddforceFixLeg = true;
        startRoutine(delay_blockAddforceFixLeg());
    }
}

void SwapColorOnHit::addForce_Attack(Vec2 direction) {
    bool push = !delayAddForce;
    // The roll is uniform over 1..100 and must come below the chance.
    if (push && ratioAttack != 100.f) push = engine::Random::range(1.f, 100.f) < ratioAttack;
    if (push) {
        engine::Rigidbody2D* rb = rg2d.get();
        const engine::Transform* at = trans_pointAT.get();
        if (rb && at) rb->addForceAtPosition(direction * power * ratioPowerAttack, at->position().xy());
    }
    startRoutine(delayAttack());
}

engine::Routine SwapColorOnHit::delayAttack() {
    co_await engine::waitRealSeconds(1.f);
    attacked = false;
}

engine::Routine SwapColorOnHit::delay_blockAddforceFixLeg() {
    co_await engine::waitRealSeconds(0.5f);
    blockAddforceFixLeg = false;
}
