// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Collation.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "base/LargePages.h"
#include "text/AsciiSortKeys.h"
#include "text/RadixSort.h"

namespace foldrune {

namespace {

UCollator* openCollator() {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open("zh_CN", &status);
    if (U_FAILURE(status))
        return nullptr;
    ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(collator, UCOL_STRENGTH, UCOL_SECONDARY, &status);  // letter case ignored
    ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    if (U_FAILURE(status)) {
        ucol_close(collator);
        return nullptr;
    }
    return collator;
}

// The text in UTF-16 at the start of out, malformed bytes replaced by U+FFFD; answers its length.
int32_t toUtf16(std::string_view text, std::u16string& out) {
    if (out.size() < text.size() + 1)
        out.resize(text.size() + 1);
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &length,
                         text.data(), static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    return U_SUCCESS(status) ? length : 0;
}

// Made once, from the first collator: every collator here is set up alike.
const AsciiSortKeys* asciiKeysFor(const UCollator* collator) {
    static const AsciiSortKeys keys(collator);
    return keys.usable() ? &keys : nullptr;
}

}  // namespace

Collation::Collation() : collator_(openCollator()), ascii_(collator_ ? asciiKeysFor(collator_) : nullptr) {}

Collation::Collation(const Collation& other) {
    if (other.collator_) {
        UErrorCode status = U_ZERO_ERROR;
        collator_ = ucol_clone(other.collator_, &status);
        if (U_FAILURE(status))
            collator_ = nullptr;
    }
    ascii_ = collator_ ? other.ascii_ : nullptr;
}

Collation::~Collation() {
    if (collator_)
        ucol_close(collator_);
}

int Collation::compare(std::string_view a, std::string_view b) const {
    if (!collator_)
        return a.compare(b);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = ucol_strcollUTF8(collator_, a.data(), static_cast<int32_t>(a.size()),
                                                     b.data(), static_cast<int32_t>(b.size()), &status);
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

void Collation::appendKey(std::string_view text, std::string& out) const {
    if (!collator_) {
        // The bytes themselves, without the NULs a key may not hold.
        for (const char c : text) {
            if (c != '\0')
                out.push_back(c);
        }
        out.push_back('\0');
        return;
    }
    if (ascii_ && ascii_->append(text, out))
        return;
    const int32_t length = toUtf16(text, scratch_);
    const auto* chars = reinterpret_cast<const UChar*>(scratch_.data());
    // Most keys fit the buffer on the stack; a longer one is made again at its length.
    uint8_t key[256];
    const int32_t needed = ucol_getSortKey(collator_, chars, length, key, static_cast<int32_t>(sizeof key));
    if (needed <= 0) {
        out.push_back('\0');
    } else if (static_cast<std::size_t>(needed) <= sizeof key) {
        out.append(reinterpret_cast<const char*>(key), static_cast<std::size_t>(needed));  // its NUL included
    } else {
        const std::size_t start = out.size();
        out.resize(start + static_cast<std::size_t>(needed));
        ucol_getSortKey(collator_, chars, length, reinterpret_cast<uint8_t*>(out.data() + start), needed);
    }
}

const Collation& threadCollation() {
    thread_local const Collation collation;
    return collation;
}

std::vector<std::uint32_t> collatedOrder(std::size_t n, bool descending, const TextAt& textOf) {
    // Each thread makes the sort keys of its part of the texts, in a buffer of its own; the keys are
    // then ordered at once, which costs less than ordering the parts apart and merging them.
    const std::size_t parts = sortingThreads(n);
    std::vector<std::string> buffers(parts);
    auto keys = largeVector<const char*>(n);
    auto firstChunks = largeVector<std::uint64_t>(n);
    const auto keyPart = [&](std::size_t part, const Collation& collation) {
        const std::size_t first = n * part / parts, last = n * (part + 1) / parts;
        std::string& buffer = buffers[part];
        reserveLarge(buffer, (last - first) * 24);
        auto offsets = largeVector<std::size_t>(last - first);
        std::string text;
        for (std::size_t i = first; i < last; ++i) {
            offsets[i - first] = buffer.size();
            textOf(i, text);
            collation.appendKey(text, buffer);
            firstChunks[i] = textChunk(buffer.data() + offsets[i - first], 0);
        }
        // The buffer has stopped growing: its keys stay where they are.
        for (std::size_t i = first; i < last; ++i)
            keys[i] = buffer.data() + offsets[i - first];
    };
    const Collation& own = threadCollation();
    std::vector<std::thread> helpers;
    for (std::size_t part = 1; part < parts; ++part)
        helpers.emplace_back([&keyPart, part, clone = Collation(own)] { keyPart(part, clone); });
    keyPart(0, own);
    for (std::thread& helper : helpers)
        helper.join();
    return orderPartByBytes(keys, 0, n, descending, &firstChunks);
}

std::vector<std::uint32_t> collatedRanks(const std::vector<std::string>& texts) {
    std::vector<std::string> keys(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        threadCollation().appendKey(texts[i], keys[i]);
    std::vector<std::uint32_t> order(texts.size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&keys](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
    std::vector<std::uint32_t> rank(texts.size(), 0);
    std::uint32_t r = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && keys[order[i - 1]] != keys[order[i]])
            ++r;
        rank[order[i]] = r;
    }
    return rank;
}

}  // namespace foldrune
