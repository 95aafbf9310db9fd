// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/SizeFormat.h"

#include <cmath>
#include <cstdio>

#include "text/NumberFormat.h"

namespace foldrune {

std::string 格式化文件大小(double dsize) {
    if (!std::isfinite(dsize))
        dsize = 0;
    // The first threshold is 1000 MB, not 1 GB: 1,048,576,000 bytes already read as GB.
    static constexpr struct {
        double from;
        double unit;
        const char* name;
    } kUnits[] = {
        {1048576000.0, 1073741824.0, " GB"}, {1024000.0, 1048576.0, " MB"}, {1000.0, 1024.0, " KB"}};
    for (const auto& u : kUnits) {
        if (dsize >= u.from)
            return formatNumber(dsize / u.unit, 2, true) + u.name;
    }
    if (dsize == 0)
        return "0 Byte";  // also -0
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", dsize);
    return std::string(text) + " Byte";
}

}  // namespace foldrune
