#pragma once

// The C library's heap, tuned for a program that builds and frees lists of millions of rows.
namespace foldrune {

// Makes every thread allocate from the one main heap. Left to itself, the C library gives each
// thread that allocates a heap of its own; a walk's reading threads fill theirs with listings the
// walk frees later, and the free space at the top of such a heap is never handed back by trimHeap,
// so the memory a scan leaves behind would depend on which threads read what. The walks allocate a
// few blocks per folder, so sharing one heap costs them no measurable time. Call it once at
// start-up, before any thread starts.
void useOneHeap();

// Hands the pages freed in bulk back to the system. Takes milliseconds after a large scan.
void trimHeap();

}  // namespace foldrune
