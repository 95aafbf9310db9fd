// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

namespace foldrune {

// Asks the system to back the whole 2 MiB stretches of a large buffer that nothing has touched yet
// with pages of 2 MiB where it offers them (transparent huge pages in "madvise" or "always" mode).
// A buffer of tens of megabytes, as a sort of a million rows takes, is then faulted in a few dozen
// times instead of thousands, which on some virtual machines costs more than the sort itself.
// Buffers below a few megabytes are left as they are.
void adviseLargePages(const void* data, std::size_t bytes);

// Reserves room for count elements in a vector or string and advises large pages for it, before
// anything is written there.
template <class Buffer>
void reserveLarge(Buffer& buffer, std::size_t count) {
    buffer.reserve(count);
    adviseLargePages(buffer.data(), buffer.capacity() * sizeof(*buffer.data()));
}

// A vector of count value-initialised elements in such memory.
template <class T>
std::vector<T> largeVector(std::size_t count) {
    std::vector<T> buffer;
    reserveLarge(buffer, count);
    buffer.resize(count);
    return buffer;
}

}  // namespace foldrune
