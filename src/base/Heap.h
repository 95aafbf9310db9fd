// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The C library's heap, tuned for a program that builds and frees lists of millions of rows.
namespace foldrune {

// Keeps the heap's thresholds at their starting values. Left to itself, the C library raises them
// each time a large block is freed, until each thread's heap may keep 64 MiB free at its top; the
// heap trim never hands that back for the heaps of threads other than the first, so the memory a
// scan left behind depended on which of the walk's threads had freed what last. Call it once at
// start-up, before any thread starts.
void fixHeapThresholds();

// Hands the pages freed in bulk back to the system. Takes milliseconds after a large scan.
void trimHeap();

}  // namespace foldrune
