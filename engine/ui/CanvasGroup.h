#pragma once
// Fades and locks a whole UI subtree: the alpha multiplies every graphic below (groups nest
// by multiplying), interactable false makes every control below ignore pointers, and
// blocksRaycasts false lets pointers pass through the subtree's graphics.
#include "engine/core/Component.h"

#include <vector>

namespace engine {

class CanvasGroup : public Component {
    ENGINE_COMPONENT(CanvasGroup)
public:
    void reflect(Fields& f) override;

    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;

    /// Product of the alphas of every enabled group on `go` and above it.
    static float alphaFor(const GameObject& go);
    /// False if an enabled group on `go` or above it is not interactable.
    static bool interactableFor(const GameObject& go);
    /// The groups on `go` and above it, nearest first, enabled or not (into `out`, cleared first).
    static void groupsFor(const GameObject& go, std::vector<CanvasGroup*>& out);
    /// False if one of these groups is enabled and not interactable.
    static bool interactableAmong(const std::vector<CanvasGroup*>& groups);
    /// False if an enabled group on `go` or above it does not block raycasts.
    static bool blocksRaycastsFor(const GameObject& go);
};

} // namespace engine
