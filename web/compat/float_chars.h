// The floating-point text conversions behind web/compat/charconv, on the C library's snprintf and
// strtod/strtof, kept apart from the std overloads so that the desktop tests can hold them
// against the desktop library's own std::to_chars and std::from_chars.
//
// printFloat writes what the plain std::to_chars(first, last, value) writes: the fewest
// significant digits that read back to the same value (the nearest such digits when there are
// several), laid out in fixed or scientific notation, whichever is shorter (fixed on a tie); a
// whole number in fixed notation is written with all its digits. parseFloat reads what
// std::from_chars in its general format reads: no leading space, no '+', no "0x" prefix.
#pragma once
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace ragfight_compat {

template <class T> T readBack(const char* text) {
    if constexpr (sizeof(T) < sizeof(double))
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

/// A positive decimal d1.d2d3... x 10^exponent with `count` significant digits.
struct Decimal {
    char digits[24] = {};
    int count = 0;
    int exponent = 0;
};

/// The digits and exponent of snprintf's "%.*e" text ("6.0e+01").
inline Decimal fromScientific(const char* text) {
    Decimal d;
    const char* p = text;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9' && d.count < 23) d.digits[d.count++] = *p;
    if (*p == 'e') d.exponent = std::atoi(p + 1);
    return d;
}

/// "d.ddde+X": a text the C library reads back exactly as the decimal.
inline void writeScientific(const Decimal& d, char* out, size_t size) {
    char mantissa[32];
    int m = 0;
    mantissa[m++] = d.digits[0];
    if (d.count > 1) {
        mantissa[m++] = '.';
        for (int i = 1; i < d.count; ++i)
            mantissa[m++] = d.digits[i];
    }
    mantissa[m] = '\0';
    std::snprintf(out, size, "%se%d", mantissa, d.exponent);
}

template <class T> bool readsBackAs(const Decimal& d, T value) {
    char text[48];
    writeScientific(d, text, sizeof text);
    return readBack<T>(text) == value;
}

/// The decimal one unit of its last digit above (+1) or below (-1), with as many digits.
inline Decimal neighbour(Decimal d, int step) {
    int i = d.count - 1;
    if (step > 0) {
        while (i >= 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else { // 99 -> 100: one digit more in front, the same count
            d.digits[0] = '1';
            for (int k = 1; k < d.count; ++k)
                d.digits[k] = '0';
            ++d.exponent;
        }
    } else {
        while (i >= 0 && d.digits[i] == '0')
            d.digits[i--] = '9';
        if (i >= 0) --d.digits[i];
        if (d.digits[0] == '0') { // 10 -> 09: the nines one place lower
            for (int k = 0; k < d.count; ++k)
                d.digits[k] = '9';
            --d.exponent;
        }
    }
    return d;
}

/// The shortest decimal that reads back as `value` (finite, above 0), the nearest of them when
/// there are several.
template <class T> Decimal shortestDecimal(T value) {
    constexpr int maxDigits = sizeof(T) < sizeof(double) ? 9 : 17;
    char text[48];
    Decimal d;
    for (int precision = 1; precision <= maxDigits; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(value));
        d = fromScientific(text);
        if (readsBackAs(d, value)) break;
        // Just above a power of two the gap below a value is half the gap above it: the nearest
        // digits may read back as the value below, while the next ones up still read back right.
        const Decimal up = neighbour(d, +1);
        if (readsBackAs(up, value)) {
            d = up;
            break;
        }
        const Decimal down = neighbour(d, -1);
        if (readsBackAs(down, value)) {
            d = down;
            break;
        }
    }
    while (d.count > 1 && d.digits[d.count - 1] == '0')
        --d.count;
    return d;
}

template <class T> std::to_chars_result printFloat(char* first, char* last, T value) {
    char buf[400]; // the longest whole number in fixed notation has 309 digits
    int n = 0;
    if (std::isnan(value)) {
        n = std::snprintf(buf, sizeof buf, "%s", std::signbit(value) ? "-nan" : "nan");
    } else if (std::isinf(value)) {
        n = std::snprintf(buf, sizeof buf, "%s", value < 0 ? "-inf" : "inf");
    } else if (value == 0) {
        n = std::snprintf(buf, sizeof buf, "%s", std::signbit(value) ? "-0" : "0");
    } else {
        const bool negative = value < 0;
        const T magnitude = negative ? -value : value;
        const Decimal d = shortestDecimal(magnitude);
        const int e = d.exponent;
        const int sciLength = d.count + (d.count > 1 ? 1 : 0) + 2 + (e >= 100 || e <= -100 ? 3 : 2);
        const int fixedLength = e >= 0 ? (e + 1 >= d.count ? e + 1 : d.count + 1) : d.count + 1 - e;
        if (negative) buf[n++] = '-';
        if (fixedLength <= sciLength && e + 1 >= d.count) {
            // A whole number: all its digits, as "%.0f" gives them.
            n += std::snprintf(buf + n, sizeof buf - n, "%.0f", static_cast<double>(magnitude));
        } else if (fixedLength <= sciLength) {
            if (e >= 0) {
                std::memcpy(buf + n, d.digits, e + 1);
                n += e + 1;
                buf[n++] = '.';
                std::memcpy(buf + n, d.digits + e + 1, d.count - e - 1);
                n += d.count - e - 1;
            } else {
                buf[n++] = '0';
                buf[n++] = '.';
                for (int i = 0; i < -e - 1; ++i)
                    buf[n++] = '0';
                std::memcpy(buf + n, d.digits, d.count);
                n += d.count;
            }
        } else {
            buf[n++] = d.digits[0];
            if (d.count > 1) {
                buf[n++] = '.';
                std::memcpy(buf + n, d.digits + 1, d.count - 1);
                n += d.count - 1;
            }
            n += std::snprintf(buf + n, sizeof buf - n, "e%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
        }
    }
    if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, buf, static_cast<size_t>(n));
    return {first + n, std::errc{}};
}

template <class T> std::from_chars_result parseFloat(const char* first, const char* last, T& value) {
    if (first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '+')
        return {first, std::errc::invalid_argument};
    std::string text(first, last);
    // No hexadecimal in the general format: "0x1p3" is the number 0 followed by "x1p3".
    const size_t sign = text[0] == '-' ? 1 : 0;
    if (text.size() > sign + 1 && text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X'))
        text.resize(sign + 1);
    char* end = nullptr;
    errno = 0;
    // A float is read as a float: through a double it could be rounded twice.
    T d;
    if constexpr (sizeof(T) < sizeof(double))
        d = std::strtof(text.c_str(), &end);
    else
        d = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    // The C library says ERANGE for every result below the normal range too; only one that
    // became 0 or infinite is out of range (a subnormal value is a value).
    if (errno == ERANGE && (d == 0 || std::isinf(d))) return {stop, std::errc::result_out_of_range};
    value = d;
    return {stop, std::errc{}};
}

} // namespace ragfight_compat
