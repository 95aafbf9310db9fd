// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "filelist/NamePatterns.h"

namespace foldrune {

// What the file list shows of a file's type: the type description of column "类型" and the theme
// icon names of its kind.
struct FileType {
    std::string comment;          // the type database's description, in Simplified Chinese
    std::string iconName;         // theme icon of the type
    std::string genericIconName;  // theme icon of its family, the fallback
};

// Type descriptions by file name alone (the type database's glob patterns; no content is read).
// Asking the database costs microseconds, so answers are cached by type key: the extension, and
// for the few names that special patterns such as "Makefile" or "*.tar.gz" match, which of those
// they match. Names with equal type keys have equal types. Safe to use from any thread.
class FileTypes {
  public:
    using TypeId = std::uint32_t;

    FileTypes();
    FileTypes(const FileTypes&) = delete;
    FileTypes& operator=(const FileTypes&) = delete;

    // The one instance of the process.
    static FileTypes& shared();

    // The type key of a file named name, whose extension (the text after its last ".") is ext:
    // the extension as written, then, when the name matches special patterns, a NUL and their
    // numbers. Asking in two steps (specialPatterns, then typeKeyOf) lets a caller keep its own
    // cache by extension for the usual names that match none.
    std::string typeKey(std::string_view name, std::string_view ext) const;
    void specialPatterns(std::string_view name, std::vector<std::uint16_t>& found) const {
        patterns_.matching(name, found);
    }
    static std::string typeKeyOf(std::string_view ext, const std::vector<std::uint16_t>& found);
    // The type of a file named name whose type key is key.
    TypeId typeFor(const std::string& key, std::string_view name);
    TypeId typeOf(std::string_view name, std::string_view ext) { return typeFor(typeKey(name, ext), name); }
    // The entry of a type; entries never move or change.
    const FileType& type(TypeId id) const;

  private:
    // Whether a name of this type key matches no pattern of the database at all: every such name
    // has the database's default type, which is asked for once.
    bool matchesNoPattern(const std::string& key) const;
    TypeId noPatternType(std::string_view name);
    TypeId lookUp(std::string_view name);

    NamePatterns patterns_;  // filled by the constructor, read-only afterwards
    mutable std::mutex mutex_;
    std::deque<FileType> types_;
    std::unordered_map<std::string, TypeId> byMime_;
    std::unordered_map<std::string, TypeId> byKey_;
    std::optional<TypeId> noPattern_;
};

// The extension in lower case: ASCII letters always, other letters when the text is valid UTF-8.
std::string lowerExtension(std::string_view ext);

// Type descriptions are read in the default locale; this makes it Simplified Chinese. Call it on
// the interface thread at start-up, before any worker runs.
void useChineseTypeNames();

}  // namespace foldrune
