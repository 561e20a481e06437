#pragma once
// How UI components receive pointers. A component that wants presses, clicks or drags also
// derives from PointerHandler and says which it handles.
//
// Dispatch (UiSystem): when a pointer goes down, the topmost raycast target under it is hit;
// from that object upwards the first object with an active press handler receives
// onPointerDown/onPointerUp/onPointerClick, and the first with a drag handler receives the
// drag notifications (every handling component on that object gets them, in component order).
// A drag begins once the pointer moved more than UiSystem::kDragThreshold pixels (at once for
// handlers that drag immediately, like sliders); a begun drag cancels the pending click unless
// the same object handles both. A click needs the release over the pressed object.
#include "engine/core/Math.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;      ///< screen pixels, y down
    Vec2 pressPosition; ///< where the pointer went down
    Vec2 delta;         ///< screen pixels moved since the previous notification
    /// Screen pixels per canvas unit of the canvas that was hit.
    float scaleFactor = 1.f;
    /// Delta in canvas units, y up (what scroll views and sliders move by).
    Vec2 canvasDelta() const { return {delta.x / scaleFactor, -delta.y / scaleFactor}; }
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    /// True if this receives onPointerDown/Up/Click (and so ends the search for a press target).
    virtual bool handlesPress() const { return false; }
    /// True if this receives drag notifications.
    virtual bool handlesDrag() const { return false; }
    /// True if a drag begins on press, without the movement threshold.
    virtual bool dragsImmediately() const { return false; }

    virtual void onPointerDown(const PointerEventData&) {}
    virtual void onPointerUp(const PointerEventData&) {}
    virtual void onPointerClick(const PointerEventData&) {}
    virtual void onBeginDrag(const PointerEventData&) {}
    virtual void onDrag(const PointerEventData&) {}
    virtual void onEndDrag(const PointerEventData&) {}
};

} // namespace engine
