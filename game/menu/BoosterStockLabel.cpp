/*
 * Writes the stored stock on every enable, so a count changed while the label was hidden is
 * current when it shows again; an empty key reads as 0.
 */
#include "game/menu/BoosterStockLabel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Text.h"

#include <string>

ENGINE_REGISTER_COMPONENT(BoosterStockLabel)

void BoosterStockLabel::reflect(engine::Fields& f) {
    f("key_Booster", key_Booster);
    f("txtValue", txtValue);
}

void BoosterStockLabel::onEnable() {
    const int stock = key_Booster.empty() ? 0 : engine::SettingsStore::instance().getInt(key_Booster);
    if (engine::Text* t = txtValue.get()) t->text = "X " + std::to_string(stock);
}
