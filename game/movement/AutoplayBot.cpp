#include "game/movement/AutoplayBot.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/fighter/HealthScript.h"
#include "game/movement/PlayerNumberTwoMovement.h"
#include "game/movement/PlayerTwoBot.h"

#include <algorithm>
#include <cmath>

using engine::Vec2;

ENGINE_REGISTER_COMPONENT(AutoplayBot)

namespace {

/// The direction away from the floor a fighter at height y lies on: the arena's two halves fall
/// in opposite directions (towards the ground below y = 0, towards the ceiling above it).
float upFor(float y) {
    return y > 0 ? -1.f : 1.f;
}
} // namespace

const engine::Transform* AutoplayBot::pointOf(const engine::GameObject& fighter) {
    // A target is where its head is: the tracking points sit where the enemies' steering wants
    // them (an enemy's at its feet, the player's over the head), not on the body.
    for (const char* name : {"HeadPlayer", "CenterPoint", "FollowPoint"})
        if (const engine::Transform* t = fighter.transform().find(name)) return t;
    return &fighter.transform();
}

Vec2 AutoplayBot::centreOf(const engine::GameObject& fighter) const {
    refreshView();
    if (&fighter == &gameObject()) return transform().position().xy();
    for (const Seen& t : m_targets)
        if (t.go == &fighter) return t.point->position().xy();
    return pointOf(fighter)->position().xy();
}

void AutoplayBot::refreshView() const {
    // The tagged fighters and hazards, each with what the bot reads of it, are looked up once and
    // remembered until an object, a component or a parent changes.
    if (m_viewKnown && m_viewVersion == engine::GameObject::listsVersion()) return;
    m_targets.clear();
    m_hazards.clear();
    const engine::Engine& e = engine::Engine::current();
    e.forEachWithTag(targetTag, [&](engine::GameObject& go) {
        m_targets.push_back({&go, go.getComponent<HealthScript>(), nullptr, pointOf(go)});
    });
    e.forEachWithTag("SPIKES", [&](engine::GameObject& go) {
        m_hazards.push_back({&go, nullptr, go.getComponent<engine::BoxCollider2D>(), nullptr});
    });
    m_viewVersion = engine::GameObject::listsVersion();
    m_viewKnown = true;
}

void AutoplayBot::reflect(engine::Fields& f) {
    f("horizontalAxis", horizontalAxis);
    f("verticalAxis", verticalAxis);
    f("targetTag", targetTag);
    f("holdDistance", holdDistance);
    f("hazardMargin", hazardMargin);
    f("stuckSeconds", stuckSeconds);
    f("escapeSeconds", escapeSeconds);
}

void AutoplayBot::addForPlayerTwo(engine::Engine& engine) {
    addBotForPlayerTwo<AutoplayBot>(engine);
    // Two fighters steered by people: neither comes to the other by itself, so neither bot lets
    // go of the stick short of the other.
    if (!engine.findObjectsOfType<PlayerNumberTwoMovement>().empty())
        for (AutoplayBot* bot : engine.findObjectsOfType<AutoplayBot>())
            bot->holdDistance = twoPlayerHoldDistance;
}

Vec2 AutoplayBot::engage(Vec2 me, Vec2 enemy) const {
    if (Vec2::distance(me, enemy) <= holdDistance) return {};
    return (enemy - me).normalized();
}

engine::GameObject* AutoplayBot::chooseTarget(Vec2 from) const {
    refreshView();
    engine::GameObject* best = nullptr;
    float bestDist = 0;
    for (const Seen& t : m_targets) {
        engine::GameObject& e = *t.go;
        if (!e.activeInHierarchy() || e.isDestroyRequested()) continue;
        // A remembered component on its way out is not the one a lookup would give now.
        const HealthScript* h =
            t.health && !t.health->isBeingDestroyed() ? t.health : e.getComponent<HealthScript>();
        if (h && h->deathed) continue;
        const float dist = Vec2::distance(from, t.point->position().xy());
        if (!best || dist < bestDist) {
            best = &e;
            bestDist = dist;
        }
    }
    return best;
}

Vec2 AutoplayBot::hazardAvoidance(Vec2 me) const {
    refreshView();
    Vec2 push;
    for (const Seen& seen : m_hazards) {
        const engine::GameObject& h = *seen.go;
        if (!h.activeInHierarchy()) continue;
        const engine::BoxCollider2D* box =
            seen.box && !seen.box->isBeingDestroyed() ? seen.box : h.getComponent<engine::BoxCollider2D>();
        if (!box || box->isTrigger()) continue;
        // Nearest point of the hazard's box; a turned box (the saw spins) counts by its largest
        // half side all round.
        const Vec2 c = h.transform().position().xy();
        const Vec2 half = box->size() * 0.5f;
        const float r = std::max(half.x, half.y);
        const Vec2 ext = std::fabs(h.transform().rotation()) > 0.01f ? Vec2{r, r} : half;
        const Vec2 near{engine::clampf(me.x, c.x - ext.x, c.x + ext.x),
                        engine::clampf(me.y, c.y - ext.y, c.y + ext.y)};
        Vec2 away = me - near;
        float d = away.length();
        if (d < 1e-4f) {
            away = me - c;
            d = 0;
        }
        if (d < hazardMargin) push = push + away.normalized() * (1.f - d / hazardMargin);
    }
    return push;
}

void AutoplayBot::start() {
    m_anchor = centreOf(gameObject());
    m_anchorTime = engine::Time::playRealtime;
}

void AutoplayBot::write(Vec2 s) {
    engine::Input& in = engine::Input::instance();
    in.setAxisOverride(horizontalAxis, engine::clampf(s.x, -1, 1));
    in.setAxisOverride(verticalAxis, engine::clampf(s.y, -1, 1));
}

void AutoplayBot::update() {
    if (engine::Time::held) return; // nothing to steer under a full-screen advert
    const double now = engine::Time::playRealtime;
    if (engine::Time::deltaTime <= 0.f) {
        // Game time stands still (the count before a fight): no one can move, so standing in
        // one place there is not being stuck.
        m_anchorTime = now;
        return;
    }
    const Vec2 me = centreOf(gameObject());
    engine::GameObject* target = chooseTarget(me);
    if (!target) {
        write({});
        return;
    }

    Vec2 hand, weapon;
    Vec2 s = m_weapons.steer(gameObject(), hand, weapon) ? BotWeaponSeek::approach(hand, weapon)
                                                         : engage(me, centreOf(*target));
    const Vec2 avoid = hazardAvoidance(me);
    if (avoid.length() > 0) s = (s + avoid * 2.f).normalized();

    // Staying in one place (a run caught on a wall, or holding still next to the target with
    // both lying in a heap, where neither would ever get up): break free, away from the floor
    // and from the target, for a moment.
    if (Vec2::distance(me, m_anchor) > 1.f) {
        m_anchor = me;
        m_anchorTime = now;
    } else if (now - m_anchorTime > stuckSeconds && now >= m_escapeUntil) {
        const float side = me.x < centreOf(*target).x ? -1.f : 1.f;
        m_escape = Vec2{side * 0.5f, upFor(me.y)}.normalized();
        m_escapeUntil = now + escapeSeconds;
        m_anchor = me;
        m_anchorTime = now;
    }
    write(now < m_escapeUntil ? m_escape : s);
}

void AutoplayBot::onDisable() {
    write({});
}
