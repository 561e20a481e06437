/*
 * Fills a fixed set of level buttons from one mode's entry and hides those past its last level, so
 * one list serves modes of different lengths.
 */
#include "game/menu/LevelManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/menu/ButtonLevel.h"

ENGINE_REGISTER_COMPONENT(LevelManager)

void LevelManager::reflect(engine::Fields& f) {
    f("key", key);
    f("btnLevels", btnLevels);
    f("Title", Title);
}

void LevelManager::awake() {
    Instance = engine::Ref<LevelManager>(this);
}

void LevelManager::_setInfo(const MODEINFO& entry) {
    key = entry.keyMode;
    maxLevel = entry.maxLevel;
    nameUI = entry.nameUI;
    for (size_t i = 0; i < btnLevels.size(); ++i) {
        ButtonLevel* b = btnLevels[i].get();
        if (!b) continue;
        // Index 0 is level 1: with maxLevel 10, indexes 0 to 9 are shown and index 10 is hidden.
        b->_LoadInfo(static_cast<int>(i) + 1, key);
        b->gameObject().setActive(static_cast<int>(i) < maxLevel);
    }
    if (engine::Text* t = Title.get()) t->text = nameUI;
}
