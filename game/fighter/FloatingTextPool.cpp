#include "game/fighter/FloatingTextPool.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/WorldText.h"
#include "game/fighter/TitleSkillEffect.h"

#include <algorithm>
#include <cmath>

namespace FloatingTextPool {
namespace {

/// Rough width of a line of `chars` characters of a text `height` high (bold capitals).
float lineWidth(size_t chars, float height) {
    return 0.62f * height * static_cast<float>(chars);
}

/// Where the label of a copy shows, and its size.
struct Box {
    float x = 0, y = 0, w = 0, h = 0;
};

bool labelBox(engine::GameObject& go, Box& out) {
    auto* t = go.getComponent<TitleSkillEffect>();
    const engine::WorldText* label = t ? t->txtTitle.get() : nullptr;
    if (!label) return false;
    const engine::Vec3 p = label->transform().position();
    out = {p.x, p.y, lineWidth(label->text.size(), label->height), label->height};
    return true;
}

} // namespace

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
        engine::Vec3 at{pos.x, pos.y - spacing * static_cast<float>(i), 0.f};

        // A text from another blow close by would print over this one: go on down, a line at a
        // time, past every showing text this line would cover.
        auto* effect = go->getComponent<TitleSkillEffect>();
        const engine::WorldText* label = effect ? effect->txtTitle.get() : nullptr;
        if (label && spacing > 0.f) {
            const float rise = label->transform().localPosition().y; // where the label starts
            const float w = lineWidth(effect->prefix.size() + txt.size(), label->height);
            for (size_t tries = 0; tries < n; ++tries) {
                bool covered = false;
                for (size_t k = 0; k < n && !covered; ++k) {
                    engine::GameObject* other = gos[k].get();
                    Box b;
                    if (!other || other == go || !other->activeSelf() || !labelBox(*other, b)) continue;
                    covered = std::fabs(b.x - at.x) < (b.w + w) * 0.5f &&
                              std::fabs(b.y - (at.y + rise)) < std::max(b.h, label->height) * 1.05f;
                }
                if (!covered) break;
                at.y -= spacing;
            }
        }
        go->transform().setPosition(at);
        go->setActive(true);
        if (effect) effect->SetText(txt);
        return;
    }
}

} // namespace FloatingTextPool

void FloatingTextPoolComponent::reflect(engine::Fields& f) {
    f("pref", pref);
    f("maxNum", maxNum);
    f("spacing", spacing);
}

void FloatingTextPoolComponent::start() {
    FloatingTextPool::fill(*this, pref, maxNum, Gos);
}
