/*
 * Holds one shared Mersenne Twister and the seed last given to it. Draws advance that shared
 * state, so the order of calls decides the results as much as the seed does. stateWords() and
 * restore() carry a state out and back as numbers, through the standard library's stream text for
 * the generator.
 */
#include "engine/core/Random.h"

#include <chrono>
#include <sstream>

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
    if (hi < lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi)(g_gen);
}

int Random::rangeExclusive(int lo, int hi) {
    if (hi <= lo) return lo;
    // The distribution includes both ends, hence hi - 1: (0, 3) draws 0, 1 or 2.
    return std::uniform_int_distribution<int>(lo, hi - 1)(g_gen);
}

float Random::range(float lo, float hi) {
    if (hi <= lo) return lo;
    return lo + (hi - lo) * static_cast<float>(std::uniform_real_distribution<double>(0.0, 1.0)(g_gen));
}

float Random::value() { return static_cast<float>(std::uniform_real_distribution<double>(0.0, 1.0)(g_gen)); }

std::mt19937_64& Random::generator() { return g_gen; }

std::vector<uint64_t> Random::stateWords(const std::mt19937_64& g, uint64_t seed) {
    if (g == std::mt19937_64(seed)) return {};
    std::ostringstream out;
    out << g;
    std::istringstream in(out.str());
    std::vector<uint64_t> words;
    for (uint64_t w; in >> w;) words.push_back(w);
    return words;
}

bool Random::restore(uint64_t s, const std::vector<uint64_t>& words) {
    // Also records s, so currentSeed() reports it even when the words below replace the state.
    seed(s);
    if (words.empty()) return true;
    std::ostringstream text;
    for (size_t i = 0; i < words.size(); ++i) text << (i ? " " : "") << words[i];
    std::istringstream in(text.str());
    // Parsed into a local, so that a failed read leaves the shared generator as seeded above.
    std::mt19937_64 g;
    in >> g;
    if (in.fail()) return false;
    // Nothing may be left over: a state of another length is not one this build wrote.
    std::string rest;
    if (in >> rest) return false;
    g_gen = g;
    return true;
}

} // namespace engine
