// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace foldrune {

// A folder a size command measured whole, and when (milliseconds since 1970-01-01 UTC).
struct MeasuredSize {
    std::string path;
    double bytes = 0;
    std::int64_t takenAtMs = 0;
};

}  // namespace foldrune
