#include "game/fighter/LevelHealthBar.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/fighter/HealthScript.h"

#include <algorithm>

using engine::Vec2;

ENGINE_REGISTER_COMPONENT(LevelHealthBar)

void LevelHealthBar::reflect(engine::Fields& f) {
    f("head", head);
    f("parts", parts);
    f("lift", lift);
    f("halfWidth", halfWidth);
    f("boundsMin", boundsMin);
    f("boundsMax", boundsMax);
}

void LevelHealthBar::start() {
    m_health = getComponent<HealthScript>();
    // The parts sit in the fighter's own space at the start; their x offsets from the first
    // part (the back, centred on the head) are what the bar keeps.
    m_offsets.clear();
    const float x0 = !parts.empty() && parts.front() ? parts.front()->transform().localPosition().x : 0.f;
    for (auto& p : parts)
        m_offsets.push_back(p ? p->transform().localPosition().x - x0 : 0.f);
}

Vec2 LevelHealthBar::barCentre(Vec2 headPos) const {
    const float away = headPos.y > 0 ? -1.f : 1.f;
    Vec2 c{headPos.x, headPos.y + lift * away};
    // A bar wider than the arena (or bounds the wrong way round) keeps to the middle.
    const float loX = boundsMin.x + halfWidth, hiX = boundsMax.x - halfWidth;
    c.x = loX <= hiX ? std::clamp(c.x, loX, hiX) : 0.5f * (boundsMin.x + boundsMax.x);
    const float margin = 0.2f;
    const float loY = boundsMin.y + margin, hiY = boundsMax.y - margin;
    c.y = loY <= hiY ? std::clamp(c.y, loY, hiY) : 0.5f * (boundsMin.y + boundsMax.y);
    return c;
}

void LevelHealthBar::lateUpdate() {
    const HealthScript* h = m_health.get();
    const bool show = !h || !h->deathed;
    if (show != m_shown) {
        m_shown = show;
        for (auto& p : parts)
            if (p) p->setActive(show);
    }
    const engine::Transform* at = head.get();
    if (!show || !at) return;
    const Vec2 c = barCentre(at->position().xy());
    for (size_t i = 0; i < parts.size(); ++i) {
        engine::GameObject* p = parts[i].get();
        if (!p) continue;
        const float z = p->transform().position().z;
        p->transform().setPosition({c.x + m_offsets[i], c.y, z});
        p->transform().setRotation(0);
    }
}
