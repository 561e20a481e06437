#pragma once
// The stored keys the game shares across components, the first-launch defaults and the star sums.
#include "game/state/MODEINFO.h"

#include <string>
#include <vector>

namespace SavedProgress {

/// True for a key the game itself keeps in the save (the balance, the stocks, the options, the
/// daily reward's clock...): a key that content names (a character's ownership key, the keys a
/// mode's key makes) must not be one of them, or buying or unlocking it would overwrite it.
bool isReservedKey(const std::string& key);

/// Runs the first-launch set-up unless "FirstTimePlayGame" is already 1, then loads the coins.
/// `day` and `month` are today's local date. Returns true when this was the first launch.
bool firstLaunchSetup(int day, int month);

/// The star key of a level: "<mode key><level>".
std::string levelKey(const std::string& modeKey, int level);

/// Stars a level contributes to the totals: the stored value, with 4 (open, not won) counting 0.
int starsOf(int storedValue);

/// Sum of the stars of levels 1..maxLevel of a mode.
int modeStars(const MODEINFO& mode);

/// Sum over the catalogue; stores it in CoinManager::totalStar and under "TOTALSTAR".
int updateTotalStars(const std::vector<MODEINFO>& modes);

} // namespace SavedProgress
