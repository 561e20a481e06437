#include "game/fighter/FloatingTextPool.h"

#include "engine/core/CountLimit.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Animation.h"
#include "engine/ui/WorldText.h"
#include "game/fighter/TitleSkillEffect.h"

#include <algorithm>
#include <cmath>

namespace FloatingTextPool {
namespace {

/// The share of the smaller rectangle's area that the two have in common (0 when apart).
float overlapShare(const engine::Rect& a, const engine::Rect& b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    const float smaller = std::min(a.w * a.h, b.w * b.h);
    if (w <= 0.f || h <= 0.f || !(smaller > 0.f)) return 0.f;
    return w * h / smaller;
}

const engine::WorldText* labelOf(const engine::GameObject& go) {
    const auto* effect = go.getComponent<TitleSkillEffect>();
    return effect ? effect->txtTitle.get() : nullptr;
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
          float allowedOverlap, engine::Vec3 pos, const std::string& txt) {
    const size_t n = std::min(gos.size(), static_cast<size_t>(std::max(0, maxNum)));
    for (size_t i = 0; i < n; ++i) {
        engine::GameObject* go = gos[i].get();
        if (!go || go->activeSelf()) continue;
        engine::Vec3 at{pos.x, pos.y - spacing * static_cast<float>(i), 0.f};

        // A text from another blow close by would print over this one: go on down, a line at a
        // time, past every showing text this line would cover by more than the allowed share.
        // The texts are compared at their full size, with this one's label where its animation
        // starts; texts that all rise alike keep the places they start in.
        auto* effect = go->getComponent<TitleSkillEffect>();
        engine::WorldText* label = effect ? effect->txtTitle.get() : nullptr;
        if (label && spacing > 0.f) {
            if (engine::Animation* a = effect->anim.get()) a->rebind();
            label->text.assign(effect->prefix);
            label->text.append(txt);
            engine::Rect mine;
            if (label->worldRect(mine, false)) {
                const engine::Vec3 from = go->transform().position(); // where the copy was last
                mine.x += at.x - from.x;
                mine.y += at.y - from.y;
                for (size_t tries = 0; tries < 2 * n; ++tries) {
                    bool covered = false;
                    for (size_t k = 0; k < n && !covered; ++k) {
                        const engine::GameObject* other = gos[k].get();
                        if (!other || other == go || !other->activeSelf()) continue;
                        const engine::WorldText* theirs = labelOf(*other);
                        engine::Rect r;
                        covered = theirs && theirs->worldRect(r, false) && overlapShare(mine, r) > allowedOverlap;
                    }
                    if (!covered) break;
                    at.y -= spacing;
                    mine.y -= spacing;
                }
            }
        }
        go->transform().setPosition(at);
        go->setActive(true);
        if (effect) effect->SetText(txt);
        return;
    }
}

float largestOverlap(const std::vector<engine::Ref<engine::GameObject>>& gos) {
    // A handful of copies: the rectangles fit on the stack.
    constexpr size_t kMax = 16;
    engine::Rect rects[kMax];
    size_t n = 0;
    for (const auto& ref : gos) {
        const engine::GameObject* go = ref.get();
        if (n == kMax || !go || !go->activeInHierarchy()) continue;
        const engine::WorldText* label = labelOf(*go);
        if (!label || !label->isActiveAndEnabled() || !(label->finalColor().a > 0.f)) continue;
        engine::Rect r;
        if (label->worldRect(r) && r.w > 0.f && r.h > 0.f) rects[n++] = r;
    }
    float worst = 0.f;
    for (size_t i = 0; i < n; ++i)
        for (size_t k = i + 1; k < n; ++k)
            worst = std::max(worst, overlapShare(rects[i], rects[k]));
    return worst;
}

} // namespace FloatingTextPool

void FloatingTextPoolComponent::reflect(engine::Fields& f) {
    f("pref", pref);
    f("maxNum", maxNum);
    f.range("maxNum", 0, kMaxTexts);
    f("spacing", spacing);
    f("allowedOverlap", allowedOverlap);
}

void FloatingTextPoolComponent::start() {
    if (maxNum > 0) maxNum = engine::limitCount(*this, "maxNum", maxNum, kMaxTexts);
    FloatingTextPool::fill(*this, pref, maxNum, Gos);
}
