// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "history/SizeHistory.h"

namespace foldrune {

// How a size chart shows its figures: the unit of its value axis (the one the file list's
// folder-size label would use for the largest figure) and the axis range, padded so the line does
// not run along the chart's edges and never below zero.
struct SizeScale {
    double unitBytes = 1;      // 1, 1024, 1048576 or 1073741824
    const char* unitName;      // "Byte", "KB", "MB", "GB"
    double low = 0, high = 1;  // in units
};
SizeScale sizeScaleFor(const std::vector<SizePoint>& points);

}  // namespace foldrune
