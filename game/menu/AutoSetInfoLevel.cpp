/*
 * Fills the labels once, at start, from the mode and level that RAMMode holds, so both must be set
 * before the scene starts; with nameLevel "7" the second list reads "Level 7".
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
    const std::string name = RAMMode::_MODEINFO(RAMMode::nameMode).nameUI;
    for (auto& t : txtMode)
        if (engine::Text* label = t.get()) label->text = name + " " + RAMMode::nameLevel;
    for (auto& t : txtLevel)
        if (engine::Text* label = t.get()) label->text = "Level " + RAMMode::nameLevel;
}
