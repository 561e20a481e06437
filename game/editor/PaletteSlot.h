#pragma once
// One button of the level editor's palette, dragged: out onto the arena it places a new piece of
// its entry where it is let go (let go over a panel, nothing). A tap is the slot's Button's own,
// which places one in the middle of the view.
#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

class LevelEditor;

class PaletteSlot : public engine::Component, public engine::PointerHandler {
    ENGINE_COMPONENT(PaletteSlot)
public:
    void reflect(engine::Fields& f) override;

    bool handlesDrag() const override { return true; }
    void onBeginDrag(const engine::PointerEventData& e) override;
    void onDrag(const engine::PointerEventData& e) override;
    void onEndDrag(const engine::PointerEventData& e) override;

    int index = 0;                     ///< the palette entry
    engine::Ref<LevelEditor> editor;
};
