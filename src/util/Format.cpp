#include "util/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace foldrune {

std::string formatNumber(double value, int decimals, bool grouping) {
    if (!std::isfinite(value))
        return "0";
    const double scale = std::pow(10.0, decimals);
    // Round half away from zero on the decimal value; the small bias absorbs binary fractions such
    // as 1.005 that are stored a hair below their decimal form.
    double scaled = std::fabs(value) * scale;
    double rounded = std::floor(scaled + 0.5 + 1e-9 * std::max(1.0, scaled));
    const bool negative = value < 0 && rounded > 0;

    char digits[64];
    std::snprintf(digits, sizeof digits, "%.0f", rounded);
    std::string all = digits;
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
