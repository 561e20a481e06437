/*
 * Hands the pointer's drag on to the level editor as begin, move and end of placing one palette
 * entry; the slot keeps no drag state, and without an editor it does nothing.
 */
#include "game/editor/PaletteSlot.h"

#include "engine/core/ComponentRegistry.h"
#include "game/editor/LevelEditor.h"

ENGINE_REGISTER_COMPONENT(PaletteSlot)

void PaletteSlot::reflect(engine::Fields& f) {
    f("index", index);
    f("editor", editor);
}

void PaletteSlot::onBeginDrag(const engine::PointerEventData& e) {
    if (editor) editor->beginPlacing(index, e.position);
}

void PaletteSlot::onDrag(const engine::PointerEventData& e) {
    if (editor) editor->dragPlacing(e.position);
}

void PaletteSlot::onEndDrag(const engine::PointerEventData& e) {
    if (editor) editor->endPlacing(e.position);
}
