/*
 * Draws all values from one shared generator, so every call, whatever its type, advances the same
 * sequence. The seed is stored separately because the generator cannot report it. Until reseeded,
 * each run starts from the same fixed seed.
 */
#include "engine/core/Random.h"

#include <chrono>

namespace engine {
namespace {
std::mt19937_64 g_gen{12345};
uint64_t g_seed = 12345;
} // namespace

void Random::seed(uint64_t s) {
    g_seed = s;
    g_gen.seed(s);
}

uint64_t Random::seedFromTime() {
    auto s = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    seed(s);
    return s;
}

uint64_t Random::currentSeed() { return g_seed; }

int Random::rangeInclusive(int lo, int hi) {
    // The distribution requires lo <= hi.
    if (hi < lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi)(g_gen);
}

int Random::rangeExclusive(int lo, int hi) {
    if (hi <= lo) return lo;
    // The guard above keeps hi - 1 from underflowing; (0, 3) yields 0, 1 or 2.
    return std::uniform_int_distribution<int>(lo, hi - 1)(g_gen);
}

float Random::range(float lo, float hi) {
    if (hi <= lo) return lo;
    // For (2, 6), a draw of 0.25 gives 3.
    return lo + (hi - lo) * static_cast<float>(std::uniform_real_distribution<double>(0.0, 1.0)(g_gen));
}

float Random::value() { return static_cast<float>(std::uniform_real_distribution<double>(0.0, 1.0)(g_gen)); }

std::mt19937_64& Random::generator() { return g_gen; }

} // namespace engine
