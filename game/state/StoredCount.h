#pragma once
// Counts the save keeps (coins, booster stocks, best kills): read into 0..INT_MAX, and added to
// without wrapping. A damaged or edited save can hold any integer; a negative count is repaired
// (stored back as 0) when it is read, and a count at the 32-bit maximum stays there when it grows.
#include <string>

namespace StoredCount {

/// The stored count under `key` (missing: `fallback`), within 0..INT_MAX. A negative stored
/// value is written back as 0 with a log line.
int read(const std::string& key, int fallback = 0);

/// `count + delta` within 0..INT_MAX.
int add(int count, long long delta);

} // namespace StoredCount
