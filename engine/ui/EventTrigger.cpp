/*
 * Publishes the six pointer events under names without the Event suffix of their fields; content
 * bindings have to use these names.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

void EventTrigger::reflect(Fields& f) {
    f("onPointerDown", onPointerDownEvent);
    f("onPointerUp", onPointerUpEvent);
    f("onPointerClick", onPointerClickEvent);
    f("onBeginDrag", onBeginDragEvent);
    f("onDrag", onDragEvent);
    f("onEndDrag", onEndDragEvent);
}

} // namespace engine

ENGINE_REGISTER_COMPONENT(engine::EventTrigger)
