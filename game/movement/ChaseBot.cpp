/*
 * Each update turns the offset to the closest live target into a stick vector and writes it as two
 * axis overrides. Targets come from a cached list that is rebuilt when the engine's lists version
 * changes, while being active or dead is tested again on every query. With no target left, the
 * stick is centred.
 */
#include "game/movement/ChaseBot.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/fighter/HealthScript.h"
#include "game/movement/PlayerTwoBot.h"

using engine::Vec2;

ENGINE_REGISTER_COMPONENT(ChaseBot)

void ChaseBot::reflect(engine::Fields& f) {
    f("horizontalAxis", horizontalAxis);
    f("verticalAxis", verticalAxis);
    f("targetTag", targetTag);
}

void ChaseBot::addForPlayerTwo(engine::Engine& engine) {
    addBotForPlayerTwo<ChaseBot>(engine);
}

Vec2 ChaseBot::steer(Vec2 me, Vec2 head) {
    const Vec2 d = head - me;
    // Offsets shorter than 1e-4 give zero instead of a division by almost nothing; an offset of
    // (3, 4) gives (0.6, 0.8).
    return d.length() < 1e-4f ? Vec2{} : d.normalized();
}

void ChaseBot::refreshView() const {
    // The cached raw pointers are used only while this version holds. A changed targetTag alone
    // triggers no rebuild.
    if (m_viewKnown && m_viewVersion == engine::GameObject::listsVersion()) return;
    m_targets.clear();
    engine::Engine::current().forEachWithTag(targetTag, [&](engine::GameObject& go) {
        const engine::Transform* head = go.transform().find("HeadPlayer");
        m_targets.push_back({&go, go.getComponent<HealthScript>(), head ? head : &go.transform()});
    });
    m_viewVersion = engine::GameObject::listsVersion();
    m_viewKnown = true;
}

std::optional<Vec2> ChaseBot::nearestHead(Vec2 me) const {
    refreshView();
    std::optional<Vec2> best;
    float bestDist = 0;
    for (const Seen& t : m_targets) {
        if (!t.go->activeInHierarchy() || t.go->isDestroyRequested()) continue;
        // A cached health that is null or being destroyed is looked up afresh; a target with none
        // counts as living.
        const HealthScript* h =
            t.health && !t.health->isBeingDestroyed() ? t.health : t.go->getComponent<HealthScript>();
        if (h && h->deathed) continue;
        const Vec2 head = t.head->position().xy();
        const float dist = Vec2::distance(me, head);
        if (!best || dist < bestDist) {
            best = head;
            bestDist = dist;
        }
    }
    return best;
}

void ChaseBot::write(Vec2 s) {
    engine::Input& in = engine::Input::instance();
    in.setAxisOverride(horizontalAxis, s.x);
    in.setAxisOverride(verticalAxis, s.y);
}

void ChaseBot::update() {
    const Vec2 me = transform().position().xy();
    const std::optional<Vec2> head = nearestHead(me);
    write(head ? steer(me, *head) : Vec2{});
}

void ChaseBot::onDisable() {
    // Centres both axes so that the last tilt is not the final value written.
    write({});
}
