// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/AsciiSortKeys.h"

#include <unicode/ucol.h>

#include <vector>

namespace foldrune {

namespace {

// Builds sort keys for ASCII text from a table of weights and some arithmetic, so that making a
// key needs no call into the collator. The constructor fills the table from the collator's keys of
// single characters, then compares keys built here with the collator's own over a set of probe
// texts, and one difference turns the object off. After that, append walks a text once, writing
// primary weights and counting elements, and closes the key with the compressed count. A refused
// text leaves the output as it was, so the caller can fall back to the collator.
constexpr std::uint8_t levelSeparator = 0x01;
constexpr std::uint8_t commonLow = 0x05;     // a run of n common secondaries ends in commonLow + n - 1
constexpr std::uint8_t commonMiddle = 0x25;  // and stands for each full stretch of runStretch before
constexpr std::size_t runStretch = 33;
constexpr std::size_t longestNumber = 254;  // digits the collator reads as one numeric segment

// The collator's key of an ASCII text.
std::string collatorKey(const UCollator* collator, std::string_view text) {
    // Widens byte by byte, which is right only because the texts passed here are ASCII.
    std::u16string chars(text.begin(), text.end());
    std::string key(16 + 4 * text.size(), '\0');
    const int32_t length = ucol_getSortKey(
        collator, reinterpret_cast<const UChar*>(chars.data()), static_cast<int32_t>(chars.size()),
        reinterpret_cast<std::uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
    // The returned length includes the final NUL. A failure gives an empty key, which can't equal
    // a key built here, since even an empty text yields 01 00.
    key.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return key;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

void appendSecondaries(std::size_t elements, std::string& out) {
    out.push_back(static_cast<char>(levelSeparator));
    if (elements > 0) {
        // The last byte carries 1 to 33 elements, so one is set aside first: 33 elements give 25,
        // 34 give 25 05, and 68 give 25 25 06 (hex).
        std::size_t rest = elements - 1;
        for (; rest >= runStretch; rest -= runStretch)
            out.push_back(static_cast<char>(commonMiddle));
        out.push_back(static_cast<char>(commonLow + rest));
    }
    out.push_back('\0');
}

// Texts whose keys show every rule relied on: each character beside others, numbers at the
// bounds of each of their encodings, trailing zero pairs, long runs of secondaries.
std::vector<std::string> probes(const std::string& keyed) {
    std::vector<std::string> texts{"",
                                   "0",
                                   "007",
                                   "73",
                                   "74",
                                   "10233",
                                   "10234",
                                   "1042489",
                                   "1042490",
                                   "12345678",
                                   "123456789",
                                   "1234567890123",
                                   "100000000000000",
                                   "1000000000000001",
                                   "IMG_0001.jpg",
                                   "photo 12.3 a-b",
                                   std::string(longestNumber, '9'),
                                   std::string(34, 'a'),
                                   std::string(67, 'z') + "1",
                                   std::string(255, 'M')};
    for (const char a : keyed) {
        for (const char b : keyed)
            texts.push_back(std::string{a, b});
        texts.push_back(std::string{'x', a, '1', a});
    }
    return texts;
}

}  // namespace

AsciiSortKeys::AsciiSortKeys(const UCollator* collator) {
    // The order matters: the probes are built from the weights just read, and a null collator
    // stops before either step.
    usable_ = collator && readWeights(collator) && agreesWithCollator(collator);
}

bool AsciiSortKeys::readWeights(const UCollator* collator) {
    const std::string zero = collatorKey(collator, "0");
    // The view needs its explicit length because the pattern ends in a NUL. The second byte must
    // be 02, the value appendNumber writes for zero.
    if (zero.size() != 5 || zero[1] != 0x02 || zero.compare(2, 3, std::string_view("\x01\x05\0", 3)) != 0)
        return false;
    numericLead_ = static_cast<std::uint8_t>(zero[0]);
    for (char c = ' '; c <= '~'; ++c) {
        if (isDigit(c))
            continue;
        // One element of common secondary weight: primary bytes, 01, 05, 00.
        const std::string key = collatorKey(collator, std::string_view(&c, 1));
        // A character whose key has another form keeps length 0; texts containing it are refused
        // while the others can still be keyed.
        if (key.size() < 4 || key.size() > 7 ||
            key.compare(key.size() - 3, 3, std::string_view("\x01\x05\0", 3)) != 0)
            continue;
        Primary& primary = primaries_[static_cast<unsigned char>(c)];
        primary.length = static_cast<std::uint8_t>(key.size() - 3);
        for (std::size_t i = 0; i < primary.length; ++i) {
            primary.bytes[i] = static_cast<std::uint8_t>(key[i]);
            // Setting the length to 0 also ends this loop.
            if (primary.bytes[i] <= 0x02)
                primary.length = 0;  // a separator byte: not a plain weight
        }
    }
    return true;
}

bool AsciiSortKeys::agreesWithCollator(const UCollator* collator) const {
    // The 0 stands for the digits, which have no entry in the table.
    std::string keyed = "0";
    for (char c = ' '; c <= '~'; ++c) {
        if (primaries_[static_cast<unsigned char>(c)].length > 0)
            keyed.push_back(c);
    }
    std::string ours;
    for (const std::string& text : probes(keyed)) {
        ours.clear();
        // Calls the unchecked form because usable_ is still false while the constructor runs.
        if (!appendUnchecked(text, ours) || ours != collatorKey(collator, text))
            return false;
    }
    return true;
}

bool AsciiSortKeys::append(std::string_view text, std::string& out) const {
    return usable_ && appendUnchecked(text, out);
}

bool AsciiSortKeys::appendUnchecked(std::string_view text, std::string& out) const {
    // Remembered so that a refusal halfway through cuts off the weights already written and keeps
    // whatever the caller had in out.
    const std::size_t start = out.size();
    std::size_t elements = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (isDigit(static_cast<char>(c))) {
            std::size_t end = i;
            while (end < text.size() && isDigit(text[end]))
                ++end;
            // Leading zeros count towards this limit. 254 digits make 127 pairs, and 128 + 127 =
            // 255 is the largest count byte that fits; one more pair would spill into the lead
            // byte.
            if (end - i > longestNumber) {
                out.resize(start);
                return false;
            }
            // A long number can add more than one element, and the secondary count must include
            // them all.
            elements += appendNumber(text.substr(i, end - i), out);
            i = end;
            continue;
        }
        // Bytes from 128 up fall outside the table, and control characters have length 0 in it;
        // both are refused.
        if (c >= primaries_.size() || primaries_[c].length == 0) {
            out.resize(start);
            return false;
        }
        const Primary& primary = primaries_[c];
        out.push_back(static_cast<char>(primary.bytes[0]));
        if (primary.length > 1)
            out.append(reinterpret_cast<const char*>(primary.bytes.data()) + 1, primary.length - 1u);
        ++elements;
        ++i;
    }
    appendSecondaries(elements, out);
    return true;
}

// The collator's numeric primaries: after the lead byte, a number below 74 is one byte, below
// 10,234 two, below 1,042,490 three (each in steps of 254 from 2), and a larger one is its count of
// digit pairs and the pairs themselves, three to an element after the first's two, trailing 00
// pairs left out and the last pair lowered by one.
std::size_t AsciiSortKeys::appendNumber(std::string_view digits, std::string& out) const {
    const std::size_t first = digits.find_first_not_of('0');
    // Keeps one digit of an all-zero run, so 000 is keyed as 0, and 007 gets the same key as 7.
    digits.remove_prefix(first == std::string_view::npos ? digits.size() - 1 : first);
    const auto digit = [&digits](std::size_t i) { return static_cast<std::uint32_t>(digits[i] - '0'); };
    const std::uint32_t lead = std::uint32_t{numericLead_} << 24;
    // Writes the high byte first and stops at the first zero byte, so unused low bytes vanish.
    // This relies on every used byte being nonzero, which the offsets added below ensure.
    const auto put = [&out](std::uint32_t primary) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            const auto byte = static_cast<std::uint8_t>(primary >> shift);
            if (byte == 0)
                break;
            out.push_back(static_cast<char>(byte));
        }
    };
    // Seven digits are enough to hold every value of the short forms; larger seven-digit values
    // fall through to the pairs.
    if (digits.size() <= 7) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < digits.size(); ++i)
            value = value * 10 + digit(i);
        if (value < 74) {
            put(lead | (2 + value) << 16);
            return 1;
        }
        value -= 74;
        if (value < 40 * 254) {
            // 10233 leaves 10159 = 39 * 254 + 253, giving bytes 115 and 255. The next number,
            // 10234, starts the three-byte form at 116, so byte order follows numeric order.
            put(lead | (76 + value / 254) << 16 | (2 + value % 254) << 8);
            return 1;
        }
        value -= 40 * 254;
        if (value < 16 * 254 * 254) {
            std::uint32_t primary = lead | (2 + value % 254);
            value /= 254;
            primary |= (2 + value % 254) << 8;
            value /= 254;
            primary |= (116 + value) << 16;
            put(primary);
            return 1;
        }
    }
    // Counted before trailing zeros are dropped, so the magnitude survives the trimming. The
    // smallest number here has 4 pairs and gets 132, just above the 131 that ends the three-byte
    // form.
    const std::size_t pairs = (digits.size() + 1) / 2;
    std::uint32_t primary = lead | static_cast<std::uint32_t>(128 + pairs) << 16;
    std::size_t end = digits.size();
    // Stops at the latest at the first digit, which isn't zero here, so the index can't run below
    // the start.
    while (digits[end - 1] == '0' && digits[end - 2] == '0')
        end -= 2;
    // Trimming by twos keeps the parity, so an odd length still means that the first pair is a
    // single digit.
    std::size_t pos = (end % 2 == 1) ? 1 : 2;
    std::uint32_t pair = 11 + 2 * (pos == 1 ? digit(0) : digit(0) * 10 + digit(1));
    int shift = 8;
    std::size_t elements = 1;
    // Each pass stores the pair read before and fetches the next, leaving the last one for the
    // lowered write after the loop. 1042490 has pairs 1, 04, 24, 90: the first element is the
    // lead, 132, 13, 19, the second the lead, 59, 190.
    for (; pos < end; pos += 2) {
        if (shift == 0) {
            put(primary | pair);
            ++elements;
            primary = lead;
            shift = 16;
        } else {
            primary |= pair << shift;
            shift -= 8;
        }
        pair = 11 + 2 * (digit(pos) * 10 + digit(pos + 1));
    }
    // The lowered last pair sorts a number before a longer one that continues it: 100000000000000
    // ends in 12, while 100000000000001 has 13 there and goes on.
    put(primary | (pair - 1) << shift);
    return elements;
}

}  // namespace foldrune
