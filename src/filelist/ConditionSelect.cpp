// SPDX-License-Identifier: GPL-3.0-or-later
#include "filelist/ConditionSelect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "text/Wildcard.h"

namespace foldrune {

namespace {

// Bytes outside A to Z pass unchanged, so multi-byte UTF-8 characters, whose bytes lie above 127,
// are not altered.
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool containsIgnoringCase(std::string_view text, std::string_view part) {
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [](char a, char b) { return lowerAscii(a) == lowerAscii(b); }) != text.end();
}

// Whether each folder text of the list holds part, by folder number.
std::vector<char> foldersContaining(const FileList& lv1, std::string_view part) {
    // Many rows can share a folder, so each folder text is searched once here and
    // selectByConditions then needs one look-up per row.
    std::vector<char> holds(lv1.folderTextCount(), 0);
    for (std::uint32_t folder = 0; folder < holds.size(); ++folder)
        holds[folder] = containsIgnoringCase(lv1.folderText(folder), part);
    return holds;
}

}  // namespace

std::uint64_t sizeInBytes(double amount, SizeUnit unit) {
    const double scale = unit == SizeUnit::KB   ? 1024.0
                         : unit == SizeUnit::MB ? 1024.0 * 1024
                                                : 1024.0 * 1024 * 1024;
    const double bytes = std::floor(amount * scale);
    // Written as a negated comparison so that NaN, which fails bytes > 0, also gives 0.
    if (!(bytes > 0))
        return 0;
    // As a double this literal becomes 2^64, the first value that does not fit; converting it or
    // anything larger to the integer type would be undefined.
    if (bytes >= 18446744073709551615.0)
        return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(bytes);
}

bool wildcardMatches(std::string_view pattern, std::string_view name) {
    // The third argument picks the three-parameter overload; without it this function would call
    // itself.
    return foldrune::wildcardMatches(pattern, name, LetterCase::IgnoreAscii);
}

TypeSelection selectByConditions(FileList& lv1, const SelectConditions& conditions) {
    const std::vector<char> folderHolds = conditions.folderContains.empty()
                                              ? std::vector<char>()
                                              : foldersContaining(lv1, conditions.folderContains);
    // The comparison below is strict: 2 days give 2880 minutes, so a row aged 2880 stays
    // unselected and one aged 2881 passes.
    const std::int64_t olderMinutes = conditions.olderThanDays.value_or(0) * 24 * 60;
    TypeSelection result;
    for (std::size_t pos = 1; pos <= lv1.count(); ++pos) {
        const std::uint64_t size = lv1.size(pos);
        // The number comparisons come first and the wildcard match last, so names are matched only
        // for rows that passed the other conditions.
        const bool on =
            (!conditions.olderThanDays || lv1.ageMinutes(pos) > olderMinutes) &&
            (!conditions.largerThan || size > *conditions.largerThan) &&
            (!conditions.smallerThan || size < *conditions.smallerThan) &&
            (folderHolds.empty() || folderHolds[lv1.folderNumber(pos)]) &&
            (conditions.namePattern.empty() || wildcardMatches(conditions.namePattern, lv1.name(pos)));
        lv1.setSelected(pos, on);
        if (on) {
            ++result.count;
            result.last = pos;
        }
    }
    return result;
}

}  // namespace foldrune
