/*
 * Turns a byte count into short text, changing unit at 1000 rather than 1024 of the smaller one,
 * so 1000 is already divided by 1024 and shown in KB.
 */
#include "filelist/FileSize.h"

#include <cmath>
#include <cstdio>

#include "util/Format.h"

namespace foldrune {

std::string 格式化文件大小(double dsize) {
    // NaN and infinities end as "0 Byte".
    if (!std::isfinite(dsize))
        dsize = 0;
    if (dsize >= 1048576000.0)
        return formatNumber(dsize / 1073741824.0, 2, true) + " GB";
    if (dsize >= 1024000.0)
        return formatNumber(dsize / 1048576.0, 2, true) + " MB";
    if (dsize >= 1000.0)
        return formatNumber(dsize / 1024.0, 2, true) + " KB";
    if (dsize == 0)
        return "0 Byte";  // also -0
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", dsize);
    return std::string(text) + " Byte";
}

}  // namespace foldrune
