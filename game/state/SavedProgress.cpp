#include "game/state/SavedProgress.h"

#include "engine/storage/SettingsStore.h"
#include "game/state/BadLogic.h"
#include "game/state/CoinManager.h"

using engine::SettingsStore;

namespace SavedProgress {

bool firstLaunchSetup(int day, int month) {
    SettingsStore& s = SettingsStore::instance();
    bool first = s.getInt("FirstTimePlayGame", 0) != 1;
    if (first) {
        s.setInt("FirstTimePlayGame", 1);
        s.setInt("Classic1", 4);
        s.setInt("COIN", 0);
        s.setInt("MUSIC", 1);
        s.setInt("SOUND", 1);
        s.setInt("VIBRATION", 0);
        s.setInt("BOOSTER_HEALTH", 3);
        s.setInt("BOOSTER_STRENGH", 3);
        s.setInt("BOOSTER_KILL", 3);
        s.setInt("DAYLATE", day);
        s.setInt("MONTHLATE", month);
        s.setInt("DAYCOUNT", 1);
        s.setFloat("GAMESPEED", 1.0f);
        BadLogic::speedVelocity = s.getFloat("GAMESPEED", 0.f);
        s.setInt("Classicunlocked", 1);
        s.save();
    }
    CoinManager::GetCoin();
    return first;
}

std::string levelKey(const std::string& modeKey, int level) { return modeKey + std::to_string(level); }

int starsOf(int v) { return v == 4 ? 0 : v; }

int modeStars(const MODEINFO& mode) {
    int sum = 0;
    for (int l = 1; l <= mode.maxLevel; ++l)
        sum += starsOf(SettingsStore::instance().getInt(levelKey(mode.keyMode, l), 0));
    return sum;
}

int updateTotalStars(const std::vector<MODEINFO>& modes) {
    int total = 0;
    for (const MODEINFO& m : modes) total += modeStars(m);
    CoinManager::totalStar = total;
    CoinManager::UpTotalStar();
    return total;
}

} // namespace SavedProgress
