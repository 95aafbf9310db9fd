// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/SizeAxis.h"

#include <algorithm>

namespace foldrune {

// Picks the unit and padded range of a size chart's value axis from the smallest and largest
// figures, whatever order the points come in; with no points it answers bytes from 0 to 1.
SizeScale sizeScaleFor(const std::vector<SizePoint>& points) {
    SizeScale scale{1, "Byte"};
    if (points.empty())
        return scale;
    const auto [least, most] =
        std::minmax_element(points.begin(), points.end(),
                            [](const SizePoint& a, const SizePoint& b) { return a.bytes < b.bytes; });
    // The thresholds of 格式化文件大小: 1000 MB already reads as GB.
    static constexpr struct {
        double from, unit;
        const char* name;
    } kUnits[] = {{1048576000.0, 1073741824.0, "GB"}, {1024000.0, 1048576.0, "MB"}, {1000.0, 1024.0, "KB"}};
    const double largest = static_cast<double>(most->bytes);
    // The highest threshold comes first, so the first match is the largest unit that applies;
    // below 1000 bytes none matches and Byte stays.
    for (const auto& u : kUnits) {
        if (largest >= u.from) {
            scale.unitBytes = u.unit;
            scale.unitName = u.name;
            break;
        }
    }
    const double low = static_cast<double>(least->bytes) / scale.unitBytes;
    const double high = largest / scale.unitBytes;
    // Figures of 2 and 4 GB give a pad of max(0.2, 0.08, 1) = 1 and an axis from 1 to 5. The
    // minimum of 1 keeps the range open when all figures are equal.
    const double pad = std::max((high - low) * 0.1, std::max(high * 0.02, 1.0));
    scale.low = std::max(0.0, low - pad);
    scale.high = high + pad;
    return scale;
}

}  // namespace foldrune
