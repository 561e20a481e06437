/*
 * The functions choose, on each call, which component holds an object's alpha or position. Each
 * pair tests the components in the same order, so that a tween reads its start value from the
 * place it will write to.
 */
#include "engine/ui/UiTargets.h"

#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// When both components exist only the group changes; with neither, the call does nothing.
void setUiAlpha(GameObject& go, float a) {
    if (auto* g = go.getComponent<CanvasGroup>())
        g->alpha = a;
    else if (auto* gr = go.getComponent<Graphic>())
        gr->setAlpha(a);
}

float uiAlpha(const GameObject& go) {
    if (auto* g = go.getComponent<CanvasGroup>()) return g->alpha;
    if (auto* gr = go.getComponent<Graphic>()) return gr->color.a;
    return 1.f;
}

Vec2 uiPosition(const GameObject& go) {
    if (auto* rt = go.getComponent<RectTransform>()) return rt->anchoredPosition;
    return go.transform().localPosition().xy();
}

void setUiPosition(GameObject& go, Vec2 p) {
    if (auto* rt = go.getComponent<RectTransform>()) {
        rt->anchoredPosition = p;
        return;
    }
    // Keeps the local z, because p carries only x and y.
    const Vec3 lp = go.transform().localPosition();
    go.transform().setLocalPosition({p.x, p.y, lp.z});
}

} // namespace engine
