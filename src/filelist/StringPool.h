// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

#include "filelist/PodBuffer.h"

namespace foldrune {

// Many short strings in one buffer, each ended by a NUL and named by its 32-bit offset. File and
// folder names hold no NUL, so a string's length is where its terminator stands. Nothing is freed
// before clear().
class StringPool {
  public:
    static constexpr std::uint32_t kFull = 0xFFFFFFFFu;

    // Stores a copy and returns its offset, or kFull when the pool cannot hold it.
    std::uint32_t add(std::string_view s) {
        const std::size_t at = data_.size();
        if (at + s.size() + 1 >= kFull)
            return kFull;
        data_.append(s.data(), s.size());
        data_.push_back('\0');
        return static_cast<std::uint32_t>(at);
    }
    std::string_view at(std::uint32_t offset) const { return std::string_view(data_.data() + offset); }
    const char* c_str(std::uint32_t offset) const { return data_.data() + offset; }
    // Drops everything stored from this offset on (the strings added last).
    void truncate(std::uint32_t offset) { data_.resize(offset); }

    std::size_t bytes() const { return data_.size(); }
    std::size_t capacity() const { return data_.capacity(); }
    void reserve(std::size_t more) { data_.reserve(data_.size() + more); }
    void clear() { data_.clear(); }
    void shrink() { data_.shrinkToFit(); }

  private:
    PodBuffer<char> data_;
};

}  // namespace foldrune
