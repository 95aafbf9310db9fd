#pragma once

#include <string>

namespace foldrune {

// Number patterns of the interface, with "," grouping and "." decimals, halves rounded away from
// zero. A negative value that rounds to zero keeps no minus sign.
//   formatNumber(v, 2, true)  -> "#,##0.00"   (1,234.57)
//   formatNumber(v, 2, false) -> "#0.00"
//   formatNumber(v, 1, false) -> "#0.0"
//   formatNumber(v, 0, false) -> "#0"
std::string formatNumber(double value, int decimals, bool grouping);

// A byte count shown in kilobytes with the pattern "#,##0.00": 1536 -> "1.50".
inline std::string formatKB(double bytes) {
    return formatNumber(bytes / 1024.0, 2, true);
}

}  // namespace foldrune
