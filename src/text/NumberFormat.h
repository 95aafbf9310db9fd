// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace foldrune {

// Number patterns of the interface, with "," grouping and "." decimals. The value is rounded as it
// is stored, exactly, halves away from zero: no bias that would grow with the value, so a byte count
// ÷ 1024 (exact in binary) always shows its true hundredths. A negative value that rounds to zero
// keeps no minus sign. decimals is 0 to 3.
//   formatNumber(v, 2, true)  -> "#,##0.00"   (1,234.57)
//   formatNumber(v, 2, false) -> "#0.00"
//   formatNumber(v, 1, false) -> "#0.0"
//   formatNumber(v, 0, false) -> "#0"
std::string formatNumber(double value, int decimals, bool grouping);

// A byte count shown in kilobytes with the pattern "#,##0.00": 1536 -> "1.50".
inline std::string formatKB(double bytes) {
    return formatNumber(bytes / 1024.0, 2, true);
}

// The hundredths of a kilobyte formatKB shows for a byte count, as an integer (to order rows by).
constexpr std::uint64_t kbHundredths(std::uint64_t bytes) {
    return bytes / 1024 * 100 + (bytes % 1024 * 100 + 512) / 1024;
}

}  // namespace foldrune
