#pragma once
// Forwards pointer notifications on its object to content bindings and code listeners: a way to
// bind a drag or a press of any raycast target (a swipe on a tutorial page) to a handler.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class EventTrigger : public Component, public PointerHandler {
    ENGINE_COMPONENT(EventTrigger)
public:
    void reflect(Fields& f) override;

    Event onPointerDownEvent;
    Event onPointerUpEvent;
    Event onPointerClickEvent;
    Event onBeginDragEvent;
    Event onDragEvent;
    Event onEndDragEvent;

    bool handlesPress() const override { return true; }
    bool handlesDrag() const override { return true; }
    void onPointerDown(const PointerEventData&) override { onPointerDownEvent.invoke(); }
    void onPointerUp(const PointerEventData&) override { onPointerUpEvent.invoke(); }
    void onPointerClick(const PointerEventData&) override { onPointerClickEvent.invoke(); }
    void onBeginDrag(const PointerEventData&) override { onBeginDragEvent.invoke(); }
    void onDrag(const PointerEventData&) override { onDragEvent.invoke(); }
    void onEndDrag(const PointerEventData&) override { onEndDragEvent.invoke(); }
};

} // namespace engine
