/*
 * Chooses a free weapon for an empty-handed fighter and reports which hand should go to it. steer
 * keeps its goal between calls until the weapon stops being takeable or the time runs out, then
 * draws another from those in reach. Its two output points feed approach, which turns them into
 * stick values; they are written only when steer returns true.
 */
#include "game/movement/BotWeaponSeek.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/fighter/HealthScript.h"
#include "game/weapons/PickUpWeapon.h"
#include "game/weapons/StickWeaponScript.h"

#include <limits>
#include <vector>

using engine::Vec2;

namespace {
bool takeable(const engine::GameObject& go) {
    if (!go.activeInHierarchy() || go.isDestroyRequested()) return false;
    const StickWeaponScript* w = go.getComponent<StickWeaponScript>();
    return w && !w->used && w->canBeHeld() && !w->isNunchakeChil;
}
} // namespace

Vec2 BotWeaponSeek::approach(Vec2 hand, Vec2 weapon) {
    // The axes are scaled separately: a gap of 10 gives 4, clamped to 1, while a gap of 1 gives
    // 0.4.
    const Vec2 d = (weapon - hand) * (1.f / kSlowDown);
    return {engine::clampf(d.x, -1, 1), engine::clampf(d.y, -1, 1)};
}

bool BotWeaponSeek::steer(engine::GameObject& fighter, Vec2& from, Vec2& to) {
    const HealthScript* health = fighter.getComponent<HealthScript>();
    if (health && health->deathed) return false;
    if (StickWeaponScript::wokenCount() == 0) { // none anywhere: none held, none to take
        m_goal.reset();
        return false;
    }
    std::vector<PickUpWeapon*>& hands = m_hands;
    fighter.getComponentsInChildren<PickUpWeapon>(hands);
    if (hands.empty()) return false;
    for (const PickUpWeapon* h : hands)
        if (h->picked) {
            m_goal.reset();
            return false;
        }

    const Vec2 me = fighter.transform().position().xy();
    engine::GameObject* goal = m_goal.get();
    const double now = engine::Time::playRealtime;
    // The time runs from the choice of the goal and is not renewed by progress. Reach is not
    // tested again, so a goal that moves away is still pursued.
    if (goal && (!takeable(*goal) || now - m_since > giveUpSeconds)) goal = nullptr;
    if (!goal) {
        std::vector<engine::GameObject*>& near = m_near;
        near.clear();
        // m_goal still holds a goal dropped just above, so the draw cannot return the same weapon
        // at once.
        engine::Engine::current().forEachLiveObject([&](engine::GameObject& go) {
            if (go.getComponent<StickWeaponScript>() && takeable(go) &&
                Vec2::distance(me, go.transform().position().xy()) <= reach && &go != m_goal.get())
                near.push_back(&go);
        });
        if (near.empty()) {
            m_goal.reset();
            return false;
        }
        if (!m_pickSeeded) {
            m_pick.seed(engine::Random::currentSeed());
            m_pickSeeded = true;
        }
        // The empty list has already returned, so the modulo never divides by zero.
        goal = near[static_cast<size_t>(m_pick() % near.size())];
        m_goal = goal;
        m_since = now;
    }

    to = goal->transform().position().xy();
    float best = std::numeric_limits<float>::max();
    for (const PickUpWeapon* h : hands) {
        const Vec2 p = h->transform().position().xy();
        if (const float d = Vec2::distance(p, to); d < best) {
            best = d;
            from = p;
        }
    }
    return true;
}
