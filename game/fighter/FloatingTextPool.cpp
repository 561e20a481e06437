#include "game/fighter/FloatingTextPool.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/fighter/TitleSkillEffect.h"

#include <algorithm>

namespace FloatingTextPool {

void fill(engine::Component& owner, const engine::Prefab& pref, int count,
          std::vector<engine::Ref<engine::GameObject>>& out) {
    out.clear();
    if (!pref || count <= 0) return;
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        engine::GameObject& copy = engine::instantiate(*pref, &owner.transform());
        copy.setName(pref->name() + std::to_string(i));
        copy.setActive(false);
        out.emplace_back(&copy);
    }
}

void show(const std::vector<engine::Ref<engine::GameObject>>& gos, int maxNum, float spacing,
          engine::Vec3 pos, const std::string& txt) {
    const size_t n = std::min(gos.size(), static_cast<size_t>(std::max(0, maxNum)));
    for (size_t i = 0; i < n; ++i) {
        engine::GameObject* go = gos[i].get();
        if (!go || go->activeSelf()) continue;
        go->transform().setPosition({pos.x, pos.y - spacing * static_cast<float>(i), 0.f});
        go->setActive(true);
        if (auto* t = go->getComponent<TitleSkillEffect>()) t->SetText(txt);
        return;
    }
}

} // namespace FloatingTextPool
