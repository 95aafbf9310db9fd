// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace foldrune {

namespace {

// magnitude × 10^decimals (magnitude >= 0, decimals 0..3) rounded half away from zero, as decimal
// digits. The double is m × 2^e with a whole m below 2^53, so the rounding is done on integers.
std::string roundedDigits(double magnitude, int decimals) {
    static constexpr std::uint64_t kPow10[] = {1, 10, 100, 1000};
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);  // in [0.5, 1), or 0
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int shift = exponent - 53;
    if (shift >= 0) {
        // A whole number: printed exactly, with zero decimals.
        char digits[400];
        std::snprintf(digits, sizeof digits, "%.0f", magnitude);
        return digits + std::string(static_cast<std::size_t>(decimals), '0');
    }
    const std::uint64_t scaled = mantissa * kPow10[decimals];  // below 2^63
    const int bits = -shift;
    if (bits >= 64)
        return "0";  // below half of 2^bits
    const std::uint64_t whole = scaled >> bits;
    const std::uint64_t rest = scaled & ((std::uint64_t{1} << bits) - 1);
    const std::uint64_t half = std::uint64_t{1} << (bits - 1);
    return std::to_string(whole + (rest >= half ? 1 : 0));
}

}  // namespace

std::string formatNumber(double value, int decimals, bool grouping) {
    if (!std::isfinite(value))
        return "0";
    decimals = std::clamp(decimals, 0, 3);
    std::string all = roundedDigits(std::fabs(value), decimals);
    const bool negative = value < 0 && all.find_first_not_of('0') != std::string::npos;

    if (static_cast<int>(all.size()) <= decimals)
        all.insert(0, static_cast<std::size_t>(decimals) + 1 - all.size(), '0');
    std::string whole = all.substr(0, all.size() - static_cast<std::size_t>(decimals));
    std::string fraction = all.substr(all.size() - static_cast<std::size_t>(decimals));

    std::string out;
    if (negative)
        out += '-';
    if (grouping) {
        const std::size_t n = whole.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0)
                out += ',';
            out += whole[i];
        }
    } else {
        out += whole;
    }
    if (decimals > 0) {
        out += '.';
        out += fraction;
    }
    return out;
}

}  // namespace foldrune
