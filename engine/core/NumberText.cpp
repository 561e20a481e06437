#include "engine/core/NumberText.h"

#include <charconv>

namespace engine {

namespace {
template <class T> std::string shortest(T value) {
    char buf[400]; // room for the longest whole double in fixed notation
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc{} ? std::string(buf, end) : std::string("0");
}
} // namespace

std::string shortestText(float value) {
    return shortest(value);
}

std::string shortestText(double value) {
    return shortest(value);
}

} // namespace engine
