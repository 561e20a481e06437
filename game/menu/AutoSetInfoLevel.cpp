/*
 * Fills the mode and level labels once, at start, from what RAMMode holds at that moment.
 */
#include "game/menu/AutoSetInfoLevel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/state/RAMMode.h"

ENGINE_REGISTER_COMPONENT(AutoSetInfoLevel)

void AutoSetInfoLevel::reflect(engine::Fields& f) {
    f("txtMode", txtMode);
    f("txtLevel", txtLevel);
}

void AutoSetInfoLevel::start() {
    // The catalogue's display name; a level started without the menu shows its mode's key.
    std::string name = RAMMode::nameUI;
    // The search runs on after a match, so among entries with the same key the last one with a
    // name counts.
    for (const MODEINFO& info : RAMMode::MODEINFOS)
        if (info.keyMode == RAMMode::nameMode && !info.nameUI.empty()) name = info.nameUI;
    if (name.empty()) name = RAMMode::nameMode;
    // "Arena" and "3" give "Arena 3"; without a level the name stands alone, with no trailing
    // space.
    const std::string shown = RAMMode::nameLevel.empty() ? name : name + " " + RAMMode::nameLevel;
    for (auto& t : txtMode)
        if (engine::Text* label = t.get()) label->text = shown;
    for (auto& t : txtLevel)
        if (engine::Text* label = t.get()) label->text = "Level " + RAMMode::nameLevel;
}
