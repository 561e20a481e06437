#pragma once
// The one random generator of the game. Seeded once; everything random goes through it,
// so a seed reproduces a match.
#include <cstdint>
#include <random>
#include <vector>

namespace engine {

class Random {
public:
    /// Reseeds the shared generator.
    static void seed(uint64_t s);
    /// Seeds from the clock; returns the seed used so it can be printed and replayed.
    static uint64_t seedFromTime();
    static uint64_t currentSeed();
    /// Integer in [lo, hi] (top included).
    static int rangeInclusive(int lo, int hi);
    /// Integer in [lo, hi) (top excluded); returns lo when the range is empty.
    static int rangeExclusive(int lo, int hi);
    /// Float in [lo, hi].
    static float range(float lo, float hi);
    /// Float in [0, 1).
    static float value();
    static std::mt19937_64& generator();

    /// The words of a generator's state (a replay keeps them); empty when `g` is exactly as
    /// freshly seeded with `seed`.
    static std::vector<uint64_t> stateWords(const std::mt19937_64& g, uint64_t seed);
    /// Sets the shared generator to `seed` and then, when `words` is not empty, to that state.
    /// False (the generator left freshly seeded) when the words are not a state this build reads.
    static bool restore(uint64_t seed, const std::vector<uint64_t>& words);
};

} // namespace engine
