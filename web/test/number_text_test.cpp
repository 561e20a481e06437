// The browser build's number text, run under node by scripts/web-test: the game's formatter,
// compiled with the web build's own <charconv>, against the table the desktop test holds it to,
// and every text of a seeded sweep read back to the value it was written from.
#include "engine/core/NumberText.h"
#include "engine/core/NumberTextCases.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

namespace {
int failed = 0;
int passed = 0;

void check(bool ok, const char* what, const char* value, const std::string& got, const char* want) {
    if (ok) {
        ++passed;
        return;
    }
    ++failed;
    std::printf("FAIL number text %s %s: got \"%s\", want \"%s\"\n", what, value, got.c_str(), want);
}

template <class T, class Bits> void sweep(const char* what, uint32_t seed) {
    std::mt19937_64 rng(seed);
    for (int i = 0; i < 20000; ++i) {
        Bits bits = static_cast<Bits>(rng());
        T v;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) continue;
        const std::string text = engine::shortestText(v);
        T back = 0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), back);
        check(r.ec == std::errc{} && r.ptr == text.data() + text.size() && back == v, what, "sweep", text,
              "a text that reads back as the value");
    }
}
} // namespace

int main() {
    for (const auto& c : number_text_cases::kFloats) {
        const std::string got = engine::shortestText(c.value);
        check(got == c.text, "float", c.text, got, c.text);
    }
    for (const auto& c : number_text_cases::kDoubles) {
        const std::string got = engine::shortestText(c.value);
        check(got == c.text, "double", c.text, got, c.text);
    }
    sweep<float, uint32_t>("float", 7);
    sweep<double, uint64_t>("double", 8);
    std::printf("number text: %d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
