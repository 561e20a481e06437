/*
 * Copies the coins and stars between the static fields and the settings store. Load with the Get
 * function before calling its Up counterpart, or the starting 0 overwrites the stored value.
 */
#include "game/state/CoinManager.h"

#include "engine/storage/SettingsStore.h"

using engine::SettingsStore;

void CoinManager::GetCoin() {
    coin = SettingsStore::instance().getInt("COIN", 0);
}

void CoinManager::UpCoin() {
    SettingsStore::instance().setInt("COIN", coin);
    SettingsStore::instance().save();
}

void CoinManager::GetToltalStar() {
    totalStar = SettingsStore::instance().getInt("TOTALSTAR", 0);
}

void CoinManager::UpTotalStar() {
    SettingsStore::instance().setInt("TOTALSTAR", totalStar);
    SettingsStore::instance().save();
}
