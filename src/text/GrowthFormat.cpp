// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/GrowthFormat.h"

#include "text/SizeFormat.h"

namespace foldrune {

std::string growthText(std::optional<std::int64_t> change) {
    if (!change)
        return {};
    // In floating point, so that the most negative change has a magnitude too.
    const double bytes = static_cast<double>(*change);
    if (bytes > 0)
        return "+" + 格式化文件大小(bytes);
    if (bytes < 0)
        return "-" + 格式化文件大小(-bytes);
    return 格式化文件大小(0);
}

}  // namespace foldrune
