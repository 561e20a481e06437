#pragma once
// Running totals of the current match, for the headless runs and benchmarks: blows that hurt
// each side, kills and coins paid. Reset when a match starts; written by the contact rules and
// the enemy roster.
#include <map>
#include <string>

struct MatchStats {
    static inline int blowsDealt = 0; ///< hurts suffered by fighters of the enemy side
    static inline int blowsTaken = 0; ///< hurts suffered by the player's side
    static inline int kills = 0;      ///< enemy deaths counted by the roster
    static inline int coinsPaid = 0;  ///< kill rewards paid

    static inline int bulletsFired = 0;    ///< bullets launched from the pool
    static inline int bulletsReturned = 0; ///< bullets back in the pool after a flight
    /// Hurts dealt by weapons, by the weapon's kind ("SWORD"; a bullet counts for its gun).
    static inline std::map<std::string, int> weaponBlows;

    static void reset() {
        blowsDealt = blowsTaken = kills = coinsPaid = 0;
        bulletsFired = bulletsReturned = 0;
        weaponBlows.clear();
    }
};
