#include "game/movement/AutoplayBot.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/fighter/HealthScript.h"
#include "game/movement/PlayerNumberTwoMovement.h"

#include <cmath>
#include <limits>

using engine::Vec2;

ENGINE_REGISTER_COMPONENT(AutoplayBot)

namespace {
/// Where a fighter is: its tracking point when it has one, else its root.
Vec2 centreOf(const engine::GameObject& fighter) {
    for (const char* name : {"CenterPoint", "FollowPoint"})
        if (const engine::Transform* t = fighter.transform().find(name)) return t->position().xy();
    return fighter.transform().position().xy();
}
} // namespace

void AutoplayBot::reflect(engine::Fields& f) {
    f("wander", wander);
    f("wanderPeriod", wanderPeriod);
    f("horizontalAxis", horizontalAxis);
    f("verticalAxis", verticalAxis);
    f("targetTag", targetTag);
}

void AutoplayBot::addForPlayerTwo(engine::Engine& engine) {
    for (PlayerNumberTwoMovement* two : engine.findObjectsOfType<PlayerNumberTwoMovement>()) {
        AutoplayBot& bot = two->gameObject().addComponent<AutoplayBot>();
        bot.horizontalAxis = "Horizontal2";
        bot.verticalAxis = "Vertical2";
        bot.targetTag = "Player";
    }
}

Vec2 AutoplayBot::steerTowards(Vec2 from, Vec2 to, float angleDeg) {
    const Vec2 d = (to - from).normalized();
    const float a = angleDeg * engine::kDeg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    return {engine::clampf(d.x * c - d.y * s, -1, 1), engine::clampf(d.x * s + d.y * c, -1, 1)};
}

engine::GameObject* AutoplayBot::nearestEnemy(Vec2 from) const {
    // Walks the live objects in place: the bot runs every frame, and a list of the tagged
    // objects would be a fresh heap block each time.
    engine::GameObject* best = nullptr;
    float bestDist = std::numeric_limits<float>::max();
    engine::Engine::current().forEachLiveObject([&](engine::GameObject& e) {
        if (!e.activeInHierarchy() || e.isDestroyRequested() || !e.compareTag(targetTag)) return;
        const HealthScript* h = e.getComponent<HealthScript>();
        if (h && h->deathed) return;
        const float dist = Vec2::distance(from, centreOf(e));
        if (dist < bestDist) {
            bestDist = dist;
            best = &e;
        }
    });
    return best;
}

void AutoplayBot::update() {
    engine::Input& in = engine::Input::instance();
    const Vec2 me = centreOf(gameObject());
    engine::GameObject* target = nearestEnemy(me);
    if (!target) {
        in.setAxisOverride(horizontalAxis, 0);
        in.setAxisOverride(verticalAxis, 0);
        return;
    }
    if (engine::Time::unscaledTime >= m_nextWander) {
        m_angle = engine::Random::range(-wander, wander);
        m_nextWander = engine::Time::unscaledTime + wanderPeriod;
    }
    Vec2 hand, weapon;
    const Vec2 s = m_weapons.steer(gameObject(), hand, weapon) ? BotWeaponSeek::approach(hand, weapon)
                                                               : steerTowards(me, centreOf(*target), m_angle);
    in.setAxisOverride(horizontalAxis, s.x);
    in.setAxisOverride(verticalAxis, s.y);
}

void AutoplayBot::onDisable() {
    engine::Input& in = engine::Input::instance();
    in.setAxisOverride(horizontalAxis, 0);
    in.setAxisOverride(verticalAxis, 0);
}
