/*
 * Works out how the groups on an object and its ancestors combine, walking up the parents on each
 * call. Alphas multiply, while one enabled group with a false flag is enough to turn the answer
 * false. A caller that asks often can collect the chain with groupsFor() and test it with
 * interactableAmong().
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/ComponentRegistry.h"

#include "engine/core/Transform.h"

namespace engine {

void CanvasGroup::reflect(Fields& f) {
    f("alpha", alpha);
    f("interactable", interactable);
    f("blocksRaycasts", blocksRaycasts);
}

namespace {
template <class F> void forGroupsUp(const GameObject& go, F&& f) {
    // Walks the components in place: buttons ask this every frame.
    for (const Transform* t = &go.transform(); t; t = t->parent())
        t->gameObject().forEachComponentOf<CanvasGroup>([&](CanvasGroup& g) {
            if (g.enabled()) f(g);
        });
}
} // namespace

float CanvasGroup::alphaFor(const GameObject& go) {
    float a = 1.f;
    // Clamped per group, so an alpha of 2 cannot undo a 0.5 above it.
    forGroupsUp(go, [&](CanvasGroup& g) { a *= clampf(g.alpha, 0.f, 1.f); });
    return a;
}

bool CanvasGroup::interactableFor(const GameObject& go) {
    bool ok = true;
    forGroupsUp(go, [&](CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

void CanvasGroup::groupsFor(const GameObject& go, std::vector<CanvasGroup*>& out) {
    out.clear();
    // Disabled groups are kept because interactableAmong() checks enabled() when asked. The raw
    // pointers must not outlive the groups.
    for (const Transform* t = &go.transform(); t; t = t->parent())
        t->gameObject().forEachComponentOf<CanvasGroup>([&](CanvasGroup& g) { out.push_back(&g); });
}

bool CanvasGroup::interactableAmong(const std::vector<CanvasGroup*>& groups) {
    for (const CanvasGroup* g : groups)
        if (g->enabled() && !g->isBeingDestroyed() && !g->interactable) return false;
    return true;
}

bool CanvasGroup::blocksRaycastsFor(const GameObject& go) {
    bool ok = true;
    forGroupsUp(go, [&](CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

} // namespace engine

ENGINE_REGISTER_COMPONENT(engine::CanvasGroup)
