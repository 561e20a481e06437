// The game's number text against a table, and the browser build's own float conversions
// (web/compat/float_chars.h, which stand in for <charconv> there) against this library's
// std::to_chars and std::from_chars: over the table, every power of two and its neighbours, and a
// seeded sweep of bit patterns and of the short decimals content is written in.
#include "engine/core/NumberText.h"
#include "engine/core/NumberTextCases.h"
#include "web/compat/float_chars.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

template <class T> std::string desktopText(T value) {
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return r.ec == std::errc{} ? std::string(buf, r.ptr) : std::string("<error>");
}

template <class T> std::string browserText(T value) {
    char buf[400];
    const auto r = ragfight_compat::printFloat(buf, buf + sizeof buf, value);
    return r.ec == std::errc{} ? std::string(buf, r.ptr) : std::string("<error>");
}

template <class T> std::vector<T> powersOfTwoAndNeighbours() {
    std::vector<T> values;
    for (T v = std::numeric_limits<T>::denorm_min(); std::isfinite(v); v *= 2)
        for (T w : {std::nextafter(v, T(0)), v, std::nextafter(v, std::numeric_limits<T>::infinity())})
            if (w > 0 && std::isfinite(w)) values.push_back(w);
    return values;
}

template <class T, class Bits> std::vector<T> randomBitPatterns(int count, uint32_t seed) {
    std::mt19937_64 rng(seed);
    std::vector<T> values;
    while (static_cast<int>(values.size()) < count) {
        const T v = std::bit_cast<T>(static_cast<Bits>(rng()));
        if (std::isfinite(v)) values.push_back(v);
    }
    return values;
}

/// The first value (if any) whose browser text differs from the desktop text.
template <class T> std::string firstDifference(const std::vector<T>& values) {
    for (T v : values) {
        const std::string want = desktopText(v);
        const std::string got = browserText(v);
        if (got != want) return "value " + desktopText(v) + ": browser \"" + got + "\", desktop \"" + want + "\"";
    }
    return "";
}

} // namespace

TEST(NumberText, TheTableOfFloats) {
    for (const auto& c : number_text_cases::kFloats) {
        EXPECT_EQ(engine::shortestText(c.value), c.text) << "float " << c.text;
        EXPECT_EQ(browserText(c.value), c.text) << "the browser build's to_chars, float " << c.text;
    }
}

TEST(NumberText, TheTableOfDoubles) {
    for (const auto& c : number_text_cases::kDoubles) {
        EXPECT_EQ(engine::shortestText(c.value), c.text) << "double " << c.text;
        EXPECT_EQ(browserText(c.value), c.text) << "the browser build's to_chars, double " << c.text;
    }
}

TEST(NumberText, TheBrowserConversionWritesWhatTheDesktopOneWrites) {
    // Powers of two are where the nearest short digits can miss: the gap below is half the gap above.
    EXPECT_EQ(firstDifference(powersOfTwoAndNeighbours<float>()), "");
    EXPECT_EQ(firstDifference(powersOfTwoAndNeighbours<double>()), "");
    EXPECT_EQ((firstDifference(randomBitPatterns<float, uint32_t>(20000, 7))), "");
    EXPECT_EQ((firstDifference(randomBitPatterns<double, uint64_t>(20000, 8))), "");
    // What content is written in: hundredths and thousandths, and their negatives.
    std::vector<float> shortF;
    std::vector<double> shortD;
    for (int k = -20000; k <= 20000; ++k) {
        shortF.push_back(static_cast<float>(k) / 100.f);
        shortF.push_back(static_cast<float>(k) / 1000.f);
        shortD.push_back(k / 100.0);
    }
    EXPECT_EQ(firstDifference(shortF), "");
    EXPECT_EQ(firstDifference(shortD), "");
}

TEST(NumberText, TooSmallABufferIsRefusedAsOnTheDesktop) {
    char buf[4];
    const auto desktop = std::to_chars(buf, buf + sizeof buf, 12.345f);
    const auto browser = ragfight_compat::printFloat(buf, buf + sizeof buf, 12.345f);
    EXPECT_EQ(desktop.ec, std::errc::value_too_large);
    EXPECT_EQ(browser.ec, std::errc::value_too_large);
    EXPECT_EQ(browser.ptr, buf + sizeof buf);
}

TEST(NumberText, TheBrowserReaderReadsWhatTheDesktopOneReads) {
    const char* inputs[] = {"60",    "12.5",  "-0.25", "1e-04", "3.4028235e+38", "0.1", "1e",    "1.5e+", ".5",
                            "5.",    "-",     "",      " 1",    "+1",            "abc", "0x10",  "-0x1p3",
                            "inf",   "-inf",  "nan",   "1e400", "4e38",          "12px", "1,5", "0.30000000000000004",
                            "16777217", "9007199254740993",
                            // below the normal range: subnormal values, and what rounds to 0
                            "9.894452e-39", "1e-45", "7e-46", "1e-310", "3e-324", "2e-324", "1e-400"};
    for (const char* in : inputs) {
        const char* end = in + std::char_traits<char>::length(in);
        {
            float want = -7, got = -7;
            const auto d = std::from_chars(in, end, want);
            const auto b = ragfight_compat::parseFloat(in, end, got);
            EXPECT_EQ(b.ec, d.ec) << "float \"" << in << "\"";
            EXPECT_EQ(b.ptr - in, d.ptr - in) << "float \"" << in << "\"";
            if (d.ec == std::errc{} && !std::isnan(want)) {
                EXPECT_EQ(got, want) << "float \"" << in << "\"";
            }
        }
        {
            double want = -7, got = -7;
            const auto d = std::from_chars(in, end, want);
            const auto b = ragfight_compat::parseFloat(in, end, got);
            EXPECT_EQ(b.ec, d.ec) << "double \"" << in << "\"";
            EXPECT_EQ(b.ptr - in, d.ptr - in) << "double \"" << in << "\"";
            if (d.ec == std::errc{} && !std::isnan(want)) {
                EXPECT_EQ(got, want) << "double \"" << in << "\"";
            }
        }
    }
}
