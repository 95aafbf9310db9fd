// SPDX-License-Identifier: GPL-3.0-or-later
#include "walk/ExclusionRules.h"

#include <mutex>

#include "fs/Paths.h"
#include "text/Trim.h"
#include "text/Wildcard.h"

namespace foldrune {

namespace {

constexpr std::string_view kHeading =
    "# Foldrune 排除规则：一行目录，其下每个以 Tab 开头的行是一个排除的名称（可用 * 和 ?）\n";

std::mutex& tableLock() {
    static std::mutex lock;
    return lock;
}

// Starts as an empty table, so the slot holds a table before any rules are set. Access it only
// with tableLock held.
std::shared_ptr<const ExclusionTable>& tableSlot() {
    static std::shared_ptr<const ExclusionTable> table = std::make_shared<const ExclusionTable>();
    return table;
}

// A folder as the table keys it: without trailing slashes (the catalogue writes one), "/" kept.
std::string_view folderKey(std::string_view path) {
    return fs::withoutTrailingSlash(path);
}

}  // namespace

ExclusionPatterns::ExclusionPatterns(std::vector<std::string> patterns) : patterns_(std::move(patterns)) {}

bool ExclusionPatterns::leavesOut(std::string_view name) const {
    for (const std::string& pattern : patterns_) {
        if (wildcardMatches(pattern, name, LetterCase::Exact))
            return true;
    }
    return false;
}

// Climbs one folder at a time: "/a/b/c" is looked up as itself, then "/a/b", "/a" and "/". The
// first hit wins whole, so a folder's own patterns replace those set above it rather than adding
// to them.
std::shared_ptr<const ExclusionPatterns> ExclusionTable::rulesFor(std::string_view path) const {
    path = folderKey(path);
    // The longest folder first: path itself, then each folder above it.
    for (std::string_view folder = path; !folder.empty();) {
        if (const auto it = rows_.find(folder); it != rows_.end())
            return it->second;
        const std::size_t slash = folder.rfind('/');
        // "/" is its own parent here, so without the size test the loop would never end.
        if (slash == std::string_view::npos || folder.size() == 1)
            break;
        // A slash at 0 is kept: "/a" becomes "/", not an empty string, so rules set on the root
        // folder are still found.
        folder = folder.substr(0, slash == 0 ? 1 : slash);
    }
    return nullptr;
}

std::vector<std::string> ExclusionTable::patternsOf(const std::string& folder) const {
    const auto it = rows_.find(folderKey(folder));
    return it == rows_.end() ? std::vector<std::string>() : it->second->patterns();
}

void ExclusionTable::set(const std::string& folder, const std::vector<std::string>& patterns) {
    std::vector<std::string> kept;
    for (const std::string& pattern : patterns) {
        const std::string trimmed(trimSpaces(pattern));
        if (!trimmed.empty() && trimmed.find('/') == std::string::npos)
            kept.push_back(trimmed);
    }
    const std::string key(folderKey(folder));
    // An emptied row is erased, not stored blank: a blank row would hide the rules of the folders
    // above from rulesFor.
    if (kept.empty())
        rows_.erase(key);
    else
        rows_[key] = std::make_shared<const ExclusionPatterns>(std::move(kept));
}

std::string ExclusionTable::text() const {
    std::string out(kHeading);
    for (const auto& [folder, patterns] : rows_) {
        out += folder + "\n";
        for (const std::string& pattern : patterns->patterns())
            out += "\t" + pattern + "\n";
    }
    return out;
}

bool ExclusionTable::read(std::string_view text) {
    rows_.clear();
    std::string folder;
    std::vector<std::string> patterns;
    // Stores the patterns gathered for the folder read last. Since set replaces a row, a folder
    // listed twice keeps only its later patterns.
    const auto flush = [&] {
        if (!folder.empty())
            set(folder, patterns);
        patterns.clear();
    };
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline takes all that remains, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        // Only the first character decides, so a pattern beginning with "#" survives behind its
        // tab.
        if (line.front() == '\t') {
            if (folder.empty()) {
                rows_.clear();
                return false;
            }
            patterns.emplace_back(line.substr(1));
            continue;
        }
        if (line.front() != '/') {
            rows_.clear();
            return false;
        }
        flush();
        folder.assign(line);
    }
    // No folder line follows the last folder, so its patterns are stored here.
    flush();
    return true;
}

// Hands out shared ownership, so a walk can go on using its table after another replaces it.
std::shared_ptr<const ExclusionTable> currentExclusions() {
    const std::lock_guard guard(tableLock());
    return tableSlot();
}

void setCurrentExclusions(std::shared_ptr<const ExclusionTable> table) {
    const std::lock_guard guard(tableLock());
    // Null becomes an empty table, so callers may use currentExclusions() without a check.
    tableSlot() = table ? std::move(table) : std::make_shared<const ExclusionTable>();
}

}  // namespace foldrune
