/*
 * Orders UTF-8 texts by ICU's zh_CN rules, ignoring letter case and comparing digit runs as
 * numbers. Texts can be compared directly or turned into sort keys, whose plain byte order gives
 * the same result and is cheaper when many are sorted. Both sorting functions work on such keys;
 * the larger one spreads making them over several threads, each with its own collator. If ICU
 * gives no collator, everything falls back to the order of the raw bytes.
 */
#include "util/Collation.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "util/RadixSort.h"

namespace foldrune {

namespace {

// Below this many texts the keys are made on the calling thread alone.
constexpr std::size_t kTextsPerThread = 25000;

// Answers null on failure, and the caller owns the collator otherwise.
UCollator* openCollator() {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open("zh_CN", &status);
    if (U_FAILURE(status))
        return nullptr;
    // ICU calls do nothing once status holds an error, so one check after the last attribute
    // covers all four.
    ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(collator, UCOL_STRENGTH, UCOL_SECONDARY, &status);  // letter case ignored
    // Digit runs compare by value, so "file2" comes before "file10".
    ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    if (U_FAILURE(status)) {
        ucol_close(collator);
        return nullptr;
    }
    return collator;
}

// The text in UTF-16, malformed bytes replaced by U+FFFD.
void toUtf16(std::string_view text, std::u16string& out) {
    // UTF-16 never needs more units than UTF-8 has bytes: a three-byte Chinese character takes one
    // unit, a four-byte one takes two. The extra unit leaves room for a terminating NUL.
    out.resize(text.size() + 1);
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &length,
                         text.data(), static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    // Cuts off the spare units; a failed conversion leaves an empty text.
    out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
}

}  // namespace

Collation::Collation() : collator_(openCollator()) {}

// The copy gets a cloned collator, which its own destructor closes, and does not take over the
// scratch buffer.
Collation::Collation(const Collation& other) {
    if (other.collator_) {
        UErrorCode status = U_ZERO_ERROR;
        collator_ = ucol_clone(other.collator_, &status);
        if (U_FAILURE(status))
            collator_ = nullptr;
    }
}

Collation::~Collation() {
    if (collator_)
        ucol_close(collator_);
}

// Only the sign of the answer counts, since the byte comparison may return values other than -1, 0
// and 1.
int Collation::compare(std::string_view a, std::string_view b) const {
    if (!collator_)
        return a.compare(b);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = ucol_strcollUTF8(collator_, a.data(), static_cast<int32_t>(a.size()),
                                                     b.data(), static_cast<int32_t>(b.size()), &status);
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

// Appends one key that ends in a NUL and holds none inside, so many keys can lie one after another
// in a buffer. Although const, it writes to scratch_, so two threads must not share one object.
void Collation::appendKey(std::string_view text, std::string& out) const {
    const std::size_t start = out.size();
    if (!collator_) {
        // The bytes themselves, without the NULs a key may not hold.
        for (const char c : text) {
            if (c != '\0')
                out.push_back(c);
        }
        out.push_back('\0');
        return;
    }
    toUtf16(text, scratch_);
    const auto* chars = reinterpret_cast<const UChar*>(scratch_.data());
    const auto length = static_cast<int32_t>(scratch_.size());
    // A first guess at the key's size. A text of 10 units gets 46 bytes; if ICU then reports 60,
    // the loop runs again with exactly 60.
    std::size_t room = 3 * scratch_.size() + 16;
    for (;;) {
        out.resize(start + room);
        const int32_t needed =
            ucol_getSortKey(collator_, chars, length, reinterpret_cast<uint8_t*>(out.data() + start),
                            static_cast<int32_t>(room));
        // On failure the key is just its NUL, which sorts before the others.
        if (needed <= 0) {
            out.resize(start);
            out.push_back('\0');
            return;
        }
        if (static_cast<std::size_t>(needed) <= room) {
            out.resize(start + static_cast<std::size_t>(needed));  // the key's own NUL included
            return;
        }
        room = static_cast<std::size_t>(needed);
    }
}

const Collation& threadCollation() {
    // One object per thread, because appendKey() writes to the object's scratch buffer.
    thread_local const Collation collation;
    return collation;
}

std::vector<std::uint32_t> collatedOrder(std::size_t n, bool descending, const TextAt& textOf) {
    // The keys of texts first to last, in one buffer per thread; offsets first, pointers once
    // the buffers have stopped growing.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // One part per 25000 texts, at least 1 and at most 4 or the number of cores: 60000 texts make
    // 2 parts, 49999 only 1. With several parts textOf is called from several threads at once and
    // must allow that.
    const std::size_t parts = std::clamp<std::size_t>(n / kTextsPerThread, 1, std::min(cores, 4u));
    std::vector<std::string> buffers(parts);
    std::vector<std::size_t> offsets(n);
    const auto makeKeys = [&](std::size_t part, const Collation& collation) {
        // Neighbouring parts share their border, so no text is missed or taken twice: 75001 texts
        // in 3 parts split at 25000 and 50000. The loop that fills in the pointers must use the
        // same formula.
        const std::size_t first = n * part / parts, last = n * (part + 1) / parts;
        std::string& keys = buffers[part];
        keys.reserve((last - first) * 24);
        std::string text;
        for (std::size_t i = first; i < last; ++i) {
            // Threads write to separate ranges of offsets and to separate buffers, so no lock is
            // needed.
            offsets[i] = keys.size();
            textOf(i, text);
            collation.appendKey(text, keys);
        }
    };
    const Collation& own = threadCollation();
    std::vector<std::thread> helpers;
    // Each clone is made on the calling thread, before own is put to work on part 0 below.
    for (std::size_t part = 1; part < parts; ++part)
        helpers.emplace_back([&makeKeys, part, clone = Collation(own)] { makeKeys(part, clone); });
    makeKeys(0, own);
    for (std::thread& helper : helpers)
        helper.join();

    // Taken only after the joins, because a growing buffer may move. The buffers must then live
    // until the sort is done.
    std::vector<const char*> keys(n);
    for (std::size_t part = 0; part < parts; ++part) {
        for (std::size_t i = n * part / parts; i < n * (part + 1) / parts; ++i)
            keys[i] = buffers[part].data() + offsets[i];
    }
    return orderByBytes(keys, descending);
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
        // The rank rises only when the key changes, so equal texts share a rank and no number is
        // skipped: keys c, a, a get ranks 1, 0, 0.
        if (i > 0 && keys[order[i - 1]] != keys[order[i]])
            ++r;
        rank[order[i]] = r;
    }
    return rank;
}

}  // namespace foldrune
