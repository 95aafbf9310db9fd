// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct UCollator;

namespace foldrune {

class AsciiSortKeys;

// Texts in the order a Chinese reader expects: the zh_CN collation of ICU, set up as QCollator sets
// it up for QLocale("zh_CN") with numeric mode on and letter case ignored. Chinese sorts by
// pinyin (before Latin letters), a run of digits by its value ("file9" before "file10"), "Apple"
// beside "apple", a toned vowel of pinyin ("é") just before the plain one. Texts are UTF-8; bytes that are
// not read as U+FFFD. An instance serves one thread; a copy is a clone for another.
class Collation {
  public:
    Collation();
    Collation(const Collation& other);
    Collation& operator=(const Collation&) = delete;
    ~Collation();

    // Less than, equal to or greater than 0 as a orders before, with or after b.
    int compare(std::string_view a, std::string_view b) const;
    // Appends the text's sort key to out: bytes that order as the texts collate, ended by one
    // NUL and holding no other.
    void appendKey(std::string_view text, std::string& out) const;

  private:
    UCollator* collator_ = nullptr;         // none when ICU has no data: texts then order by their bytes
    const AsciiSortKeys* ascii_ = nullptr;  // the keys of plain-ASCII texts, made faster
    mutable std::u16string scratch_;
};

// The collation of the calling thread.
const Collation& threadCollation();

// The collated order of n texts, stable for texts that collate equal: the indexes 0 to n - 1 as they
// come in that order (descending: the last first, equal texts still in their order). textOf(i,
// out) writes text i into out; for a long list it is called from several threads at once, once per
// text. Each text's sort key is made once and the keys are ordered by their bytes.
using TextAt = std::function<void(std::size_t i, std::string& out)>;
std::vector<std::uint32_t> collatedOrder(std::size_t n, bool descending, const TextAt& textOf);

// Ranks of texts in collated order: texts that collate equal get the same rank, from 0.
std::vector<std::uint32_t> collatedRanks(const std::vector<std::string>& texts);

}  // namespace foldrune
