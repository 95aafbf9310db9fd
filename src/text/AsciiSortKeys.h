// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct UCollator;

namespace foldrune {

// Sort keys of plain-ASCII texts made without ICU's general machinery, byte for byte the keys the
// collator makes for them. Under the list's collation (zh_CN, letter case ignored, digits as
// numbers, nothing ignorable) a printable ASCII character is one collation element of common
// secondary weight, and a run of digits is one or more numeric elements; the key is the primary
// weights, a 01, the count of elements as the collator compresses common secondaries, and a 00.
// The weights are the collator's own, read from its keys of each character; the form is checked
// against the collator's keys of probing texts, and when it does not hold (another ICU, another
// collation) nothing is keyed here.
class AsciiSortKeys {
  public:
    explicit AsciiSortKeys(const UCollator* collator);

    bool usable() const { return usable_; }
    // Appends text's key to out and answers true; answers false and appends nothing for a text
    // with a character other than printable ASCII or a run of more digits than one numeric segment.
    bool append(std::string_view text, std::string& out) const;

  private:
    struct Primary {
        std::array<std::uint8_t, 4> bytes{};
        std::uint8_t length = 0;  // 0: the character is not keyed here
    };
    bool appendUnchecked(std::string_view text, std::string& out) const;
    // Appends the primary weights of a run of digits; answers its count of collation elements.
    std::size_t appendNumber(std::string_view digits, std::string& out) const;
    bool readWeights(const UCollator* collator);
    bool agreesWithCollator(const UCollator* collator) const;

    std::array<Primary, 128> primaries_{};
    std::uint8_t numericLead_ = 0;
    bool usable_ = false;
};

}  // namespace foldrune
