/*
 * Copies the coin balance and star total between static fields and the settings store. Each Get
 * method overwrites its field, so a change not yet stored is lost.
 */
#include "game/state/CoinManager.h"

#include "engine/storage/SettingsStore.h"
#include "game/state/StoredCount.h"

using engine::SettingsStore;

void CoinManager::GetCoin() {
    coin = StoredCount::read("COIN");
}

void CoinManager::UpCoin() {
    SettingsStore::instance().setInt("COIN", coin);
    SettingsStore::instance().save();
}

void CoinManager::GetToltalStar() {
    totalStar = StoredCount::read("TOTALSTAR");
}

void CoinManager::UpTotalStar() {
    SettingsStore::instance().setInt("TOTALSTAR", totalStar);
    SettingsStore::instance().save();
}
