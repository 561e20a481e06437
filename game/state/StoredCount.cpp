/*
 * Keeps stored counts from going negative or wrapping, on reading and on adding.
 */
#include "game/state/StoredCount.h"

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"

#include <algorithm>
#include <climits>

namespace StoredCount {

int read(const std::string& key, int fallback) {
    engine::SettingsStore& store = engine::SettingsStore::instance();
    const int v = store.getInt(key, fallback);
    if (v >= 0) return v;
    engine::log::info("Stored count {} is {}, below 0; it is set to 0", key, v);
    store.setInt(key, 0);
    return 0;
}

int add(int count, long long delta) {
    // The sum is made in 64 bits before clamping: INT_MAX + 1 stays INT_MAX, and 3 - 5 gives 0.
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(count) + delta, 0, INT_MAX));
}

} // namespace StoredCount
