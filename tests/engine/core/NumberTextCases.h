#pragma once
// Numbers and the text every build writes for them. Shared by the desktop test
// (NumberTextTest.cpp) and the browser build's test program (web/test/number_text_test.cpp),
// so that both hold their formatter to the same table.
#include <cfloat>
#include <limits>

namespace number_text_cases {

struct FloatCase {
    float value;
    const char* text;
};
struct DoubleCase {
    double value;
    const char* text;
};

constexpr float kInfF = std::numeric_limits<float>::infinity();

// The values the game shows (mission thresholds: a health share, seconds), then the edges of the
// notation: where scientific becomes shorter, whole numbers past the float's 24 bits, the
// smallest and largest floats.
inline const FloatCase kFloats[] = {
    {60.f, "60"},
    {30.f, "30"},
    {75.f, "75"},
    {100.f, "100"},
    {12.5f, "12.5"},
    {35.5f, "35.5"},
    {0.5f, "0.5"},
    {0.1f, "0.1"},
    {0.3f, "0.3"},
    {1.f / 3, "0.33333334"},
    {2.f / 3, "0.6666667"},
    {99.9f, "99.9"},
    {-2.5f, "-2.5"},
    {1.f, "1"},
    {0.f, "0"},
    {-0.f, "-0"},
    {0.001f, "0.001"},
    {0.0001f, "1e-04"},
    {2.5e-7f, "2.5e-07"},
    {123456.f, "123456"},
    {1e5f, "1e+05"},
    {1e6f, "1e+06"},
    {1.5e6f, "1500000"},
    {1e9f, "1e+09"},
    {16777216.f, "16777216"},
    {123456792.f, "123456792"},
    {3.4e10f, "3.4e+10"},
    {FLT_MAX, "3.4028235e+38"},
    {FLT_MIN, "1.1754944e-38"},
    {FLT_TRUE_MIN, "1e-45"},
    {8.589973e9f, "8589973504"},
    {kInfF, "inf"},
    {-kInfF, "-inf"},
    {std::numeric_limits<float>::quiet_NaN(), "nan"},
};

inline const DoubleCase kDoubles[] = {
    {60.0, "60"},
    {12.5, "12.5"},
    {0.1, "0.1"},
    {0.1 + 0.2, "0.30000000000000004"},
    {-1234.5678, "-1234.5678"},
    {1e15, "1e+15"},
    {123456789012345680.0, "123456789012345680"},
    {9007199254740993.0, "9007199254740992"},
    {1e21, "1e+21"},
    {1e100, "1e+100"},
    {1e-100, "1e-100"},
    {DBL_MAX, "1.7976931348623157e+308"},
    {DBL_MIN, "2.2250738585072014e-308"},
    {DBL_TRUE_MIN, "5e-324"},
    {5e-5, "5e-05"},
    {0.0005, "5e-04"},
    {std::numeric_limits<double>::infinity(), "inf"},
};

} // namespace number_text_cases
