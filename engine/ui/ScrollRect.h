#pragma once
// A scroll view: dragging inside the viewport moves `content` (horizontally and/or vertically);
// on release it glides on with its velocity, slowing by decelerationRate per second (inertia).
// Elastic movement lets the content be pulled past its bounds and springs it back; Clamped
// keeps it inside; Unrestricted does neither.
//
// Drag notifications go to the onBeginDragEvent/onDragEvent/onEndDragEvent events (content bindings and code
// listeners) and to every other PointerHandler component on this object (snapping helpers).
// Motion runs on real time, so scroll views work while the game is paused.
#include "engine/core/Event.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RuntimeState.h"

#include "engine/core/Component.h"

namespace engine {

class RectTransform;

enum class ScrollMovementType { Unrestricted, Elastic, Clamped };
template <> const EnumInfo& enumInfo<ScrollMovementType>();

class ScrollRect : public Component, public PointerHandler {
    ENGINE_COMPONENT(ScrollRect)
public:
    void reflect(Fields& f) override;

    Ref<RectTransform> content;
    /// The visible window; this object's RectTransform when not set.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    ScrollMovementType movementType = ScrollMovementType::Elastic;
    /// Seconds the elastic spring takes to pull content back (roughly).
    float elasticity = 0.1f;
    bool inertia = true;
    /// Fraction of the velocity kept after one second of gliding.
    float decelerationRate = 0.135f;
    /// Drag notifications for content bindings and code listeners (fields "onBeginDrag",
    /// "onDrag", "onEndDrag" in content).
    Event onBeginDragEvent;
    Event onDragEvent;
    Event onEndDragEvent;

    /// Content velocity in canvas units per second.
    Vec2 velocity() const { return m_run->velocity; }
    void setVelocity(Vec2 v) { m_run->velocity = v; }
    void stopMovement() { m_run->velocity = {}; }
    bool isDragging() const { return m_run->dragging; }

    bool handlesDrag() const override { return true; }
    void onBeginDrag(const PointerEventData&) override;
    void onDrag(const PointerEventData&) override;
    void onEndDrag(const PointerEventData&) override;
    void lateUpdate() override;
    void onDisable() override;

private:
    RectTransform* viewRect() const;
    /// How far content must move to be back inside its bounds (canvas units).
    Vec2 boundsOffset(Vec2 delta) const;
    struct Run {
        Vec2 pointerTravel; ///< pointer travel since the drag began, in the content's parent units
        Vec2 contentStart;
        Vec2 prevPosition;
        Vec2 velocity;
        bool dragging = false;
        bool hasPrev = false;
    };
    RuntimeState<Run> m_run;
};

} // namespace engine
