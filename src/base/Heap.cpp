// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Heap.h"

#include <cstdlib>  // defines __GLIBC__ with the GNU C library

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace foldrune {

namespace {

// The C library's starting values: blocks this large get a mapping of their own, and free space
// this large at the top of a heap is handed back when a large block is freed.
constexpr int kMapAbove = 128 * 1024;
constexpr int kTrimAbove = 128 * 1024;

}  // namespace

void fixHeapThresholds() {
#ifdef __GLIBC__
    ::mallopt(M_MMAP_THRESHOLD, kMapAbove);
    ::mallopt(M_TRIM_THRESHOLD, kTrimAbove);
#endif
}

void trimHeap() {
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
}

}  // namespace foldrune
