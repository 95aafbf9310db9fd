// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/LargePages.h"

#include <sys/mman.h>

#include <cstdint>

namespace foldrune {

namespace {

constexpr std::uintptr_t largePage = std::uintptr_t{2} << 20;
constexpr std::size_t worthAdvising = std::size_t{4} << 20;

}  // namespace

void adviseLargePages(const void* data, std::size_t bytes) {
    if (bytes < worthAdvising)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + largePage - 1) & ~(largePage - 1);
    const std::uintptr_t last = (start + bytes) & ~(largePage - 1);
    // Only a hint: where the system has no large pages the call fails and nothing changes.
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace foldrune
