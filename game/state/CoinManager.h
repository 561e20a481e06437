#pragma once
// The cached coin balance and star total, and their stored keys.
#include <climits>

struct CoinManager {
    static inline int coin = 0;
    static inline int totalStar = 0;

    /// coin = stored "COIN".
    static void GetCoin();
    /// Stores coin under "COIN" and saves.
    static void UpCoin();
    static void GetToltalStar();
    static void UpTotalStar();

    /// Adds (or with a negative amount, takes) coins, saturating at the 32-bit limits
    /// instead of overflowing. Callers still call UpCoin afterwards.
    static void add(int amount) {
        long long v = static_cast<long long>(coin) + amount;
        coin = v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
    }

    static void resetForTests() { coin = totalStar = 0; }
};
