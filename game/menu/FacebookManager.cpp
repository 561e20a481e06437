/*
 * Writes 1 to both social keys and saves the settings when called with true; a call with false
 * returns before the store is touched.
 */
#include "game/menu/FacebookManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/storage/SettingsStore.h"

ENGINE_REGISTER_COMPONENT(FacebookManager)

void FacebookManager::reflect(engine::Fields& f) {
    f.handler("AddCoinOnShare", &FacebookManager::AddCoinOnShare);
    f.handler("AddCoinOnInvite", &FacebookManager::AddCoinOnInvite);
}

void FacebookManager::resetInvite_Share(bool state) {
    if (!state) return;
    engine::SettingsStore& s = engine::SettingsStore::instance();
    s.setInt("FB_INVITE", 1);
    s.setInt("FB_SHARE", 1);
    s.save();
}
