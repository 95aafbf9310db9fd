// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "filelist/PodBuffer.h"

namespace foldrune {

// The folder texts of a scan, each named by its number. A walk meets folders in pre-order, so a
// folder's path mostly repeats the beginning of the text stored just before it: each text is kept
// as the length of the beginning it shares with an earlier text, that text's number, and the bytes
// after it. A text is put together again from as many pieces as the places where it departs from
// the texts before it (a few), and a deep tree costs a few bytes per folder instead of its path.
class FolderTexts {
  public:
    static constexpr std::uint32_t kFull = 0xFFFFFFFFu;

    // Stores a copy and returns its number, or kFull when no more can be held.
    std::uint32_t add(std::string_view text) {
        const std::size_t index = entries_.size();
        if (index + 1 >= kFull || tails_.size() + text.size() >= kFull)
            return kFull;
        Entry e{kNone, 0, static_cast<std::uint32_t>(tails_.size()), static_cast<std::uint32_t>(text.size())};
        const std::size_t common = static_cast<std::size_t>(
            std::mismatch(last_.begin(),
                          last_.begin() + static_cast<std::ptrdiff_t>(std::min(last_.size(), text.size())),
                          text.begin())
                .first -
            last_.begin());
        if (index > 0 && common > 0) {
            // The text the shared bytes are copied from: the one before it, or further back the
            // first whose own bytes begin inside them, so a text is never rebuilt through a chain of
            // texts that only pass the same bytes on.
            std::uint32_t base = static_cast<std::uint32_t>(index - 1);
            while (entries_[base].shared >= common)
                base = entries_[base].base;
            e.base = base;
            e.shared = static_cast<std::uint32_t>(common);
        }
        tails_.append(text.data() + e.shared, text.size() - e.shared);
        entries_.push_back(e);
        last_.assign(text);
        return static_cast<std::uint32_t>(index);
    }

    // The text of a number, into out.
    void text(std::uint32_t index, std::string& out) const {
        const Entry* e = &entries_[index];
        out.resize(e->length);
        std::size_t end = e->length;
        for (;;) {
            std::memcpy(out.data() + e->shared, tails_.data() + e->tail, end - e->shared);
            end = e->shared;
            if (end == 0)
                return;
            e = &entries_[e->base];
        }
    }
    std::string text(std::uint32_t index) const {
        std::string out;
        text(index, out);
        return out;
    }
    std::size_t length(std::uint32_t index) const { return entries_[index].length; }

    // Drops the texts from this number on (the ones added last).
    void truncate(std::uint32_t index) {
        if (index >= entries_.size())
            return;
        tails_.resize(entries_[index].tail);
        entries_.resize(index);
        if (index == 0) {
            last_.clear();
        } else {
            text(index - 1, last_);
        }
    }

    std::size_t size() const { return entries_.size(); }
    // Bytes held.
    std::size_t bytes() const { return entries_.size() * sizeof(Entry) + tails_.size(); }
    void clear() {
        entries_.clear();
        tails_.clear();
        std::string().swap(last_);
    }

  private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    struct Entry {
        std::uint32_t base;    // the text the first `shared` bytes are those of; kNone when none
        std::uint32_t shared;  // bytes taken from base
        std::uint32_t tail;    // where the bytes after them begin in tails_
        std::uint32_t length;  // the text's length
    };

    PodBuffer<Entry> entries_;
    PodBuffer<char> tails_;
    std::string last_;  // the text added last
};

}  // namespace foldrune
