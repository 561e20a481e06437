/*
 * Prepares a new save with its defaults and turns the stored level values into star totals. The
 * set-up writes keys in the same form the sums read them, mode key followed by level number, so
 * the two must change together. Totals are added per mode, then over the catalogue, and handed to
 * CoinManager.
 */
#include "game/state/SavedProgress.h"

#include "engine/storage/SettingsStore.h"
#include "game/state/BadLogic.h"
#include "game/state/CoinManager.h"

#include <climits>

using engine::SettingsStore;

namespace SavedProgress {

// Matching is exact and case-sensitive, so a new key that the game shares has to be added to this
// list by hand.
bool isReservedKey(const std::string& key) {
    static const char* const kKeys[] = {
        "BESTKILL",       "BOOSTER_HEALTH", "BOOSTER_KILL",   "BOOSTER_STRENGH", "COIN",      "COUNTVIDEO",
        "DAYCOUNT",       "DAYLATE",        "FB_INVITE",      "FB_SHARE",        "FirstTimePlayGame",
        "GAMESPEED",      "JOY_LEFT",       "KEYUSECHARECTOR", "LEVEL_CONTINUE", "MODE_CONTINUE",
        "MONTHLATE",      "MUSIC",          "NEVERSHOWAGAIN", "SOUND",           "TOTALSTAR", "ToLevel",
        "VIBRATION",      "WATCHVIDEO",     "YEARLATE"};
    for (const char* k : kKeys)
        if (key == k) return true;
    return false;
}

bool firstLaunchSetup(int day, int month) {
    SettingsStore& s = SettingsStore::instance();
    // Any value but 1, a missing one included, counts as a first launch and writes the defaults
    // again.
    bool first = s.getInt("FirstTimePlayGame", 0) != 1;
    if (first) {
        s.setInt("FirstTimePlayGame", 1);
        // The value 4 opens level 1 of Classic without giving it stars, since starsOf counts 4 as
        // 0.
        s.setInt("Classic1", 4);
        // Coins earned before the menu ever ran (a fight scene started on its own) are kept.
        if (!s.hasKey("COIN")) s.setInt("COIN", 0);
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
    // Runs on every launch, after the defaults, so that a new save already has its COIN entry.
    CoinManager::GetCoin();
    return first;
}

std::string levelKey(const std::string& modeKey, int level) {
    return modeKey + std::to_string(level);
}

int starsOf(int v) {
    return v == 4 ? 0 : v;
}

namespace {
// Sums of stored values: a damaged or edited settings file may hold any number, so the sums
// saturate at the 32-bit limits instead of overflowing.
int saturate(long long v) {
    return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
}
} // namespace

int modeStars(const MODEINFO& mode) {
    // Summed in 64 bits so that large stored values cannot wrap before saturate cuts the result.
    // Stored values 3, 4 and 2 give 3 + 0 + 2 = 5.
    long long sum = 0;
    for (int l = 1; l <= mode.maxLevel; ++l)
        sum += starsOf(SettingsStore::instance().getInt(levelKey(mode.keyMode, l), 0));
    return saturate(sum);
}

int updateTotalStars(const std::vector<MODEINFO>& modes) {
    long long sum = 0;
    for (const MODEINFO& m : modes)
        sum += modeStars(m);
    const int total = saturate(sum);
    // Set before UpTotalStar, which takes no argument and so cannot be given the new total
    // directly.
    CoinManager::totalStar = total;
    CoinManager::UpTotalStar();
    return total;
}

} // namespace SavedProgress
