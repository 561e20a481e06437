#pragma once
// Numbers written as text for the player to read, the same on every build (desktop and browser).
#include <string>

namespace engine {

/// The fewest digits that read back as the same value, in fixed or scientific notation
/// whichever is shorter: 60 -> "60", 12.5f -> "12.5", 0.1f -> "0.1", 1e9f -> "1e+09".
/// "inf", "-inf", "nan" for what is no number.
std::string shortestText(float value);
std::string shortestText(double value);

} // namespace engine
