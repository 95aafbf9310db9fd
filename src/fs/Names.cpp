// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/Names.h"
#include "text/Trim.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>

#include "fs/FileSystem.h"
#include "text/Gb18030.h"

namespace foldrune {

namespace {

constexpr std::string_view kRemovedChars{"\\/:*?\"<>|\n\r\0", 12};

// The longest prefix of a UTF-8 text whose GB18030 form takes at most max bytes, ending on a
// character boundary. The encoder turns each UTF-8 character, and each byte that starts none, into
// exactly one GB18030 character, so both texts can be walked side by side.
std::string_view cutToGb18030Bytes(std::string_view utf8, std::size_t max) {
    const std::string encoded = encodeGb18030(utf8);
    if (encoded.size() <= max)
        return utf8;
    std::size_t in = 0, out = 0;
    while (in < utf8.size()) {
        const std::size_t outNext = out + gb18030CharLength(encoded, out);
        if (outNext > max)
            break;
        in += std::max<std::size_t>(1, utf8SequenceLength(utf8, in));
        out = outNext;
    }
    return utf8.substr(0, in);
}

// The longest prefix of a UTF-8 text of at most max bytes that ends on a character boundary.
std::string_view cutToBytes(std::string_view utf8, std::size_t max) {
    if (utf8.size() <= max)
        return utf8;
    std::size_t in = 0;
    while (in < utf8.size()) {
        const std::size_t next = in + std::max<std::size_t>(1, utf8SequenceLength(utf8, in));
        if (next > max)
            break;
        in = next;
    }
    return utf8.substr(0, in);
}

std::string_view removeLeadingDots(std::string_view s) {
    s.remove_prefix(std::min(s.find_first_not_of('.'), s.size()));
    return s;
}

std::string withoutRemovedChars(std::string_view name) {
    std::string kept;
    kept.reserve(name.size());
    std::copy_if(name.begin(), name.end(), std::back_inserter(kept),
                 [](char c) { return kRemovedChars.find(c) == std::string_view::npos; });
    return kept;
}

// A level that MakeFolderPath creates: cleaned as CleanFileName does, but cut to the file
// system's limit of 255 bytes of the name as it is stored.
std::string cleanNewLevel(std::string_view level) {
    const std::string kept = withoutRemovedChars(level);
    return std::string(trimSpaces(cutToBytes(removeLeadingDots(kept), kMaxStoredNameBytes)));
}

}  // namespace

std::string CleanFileName(std::string_view name) {
    const std::string kept = withoutRemovedChars(name);
    return std::string(trimSpaces(cutToGb18030Bytes(removeLeadingDots(kept), kMaxNameBytes)));
}

std::string MakeFolderPath(std::string_view path) {
    return makeFolderPathOpen(path).path;
}

MadeFolder makeFolderPathOpen(std::string_view path) {
    constexpr int kLevelFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    if (path.empty())
        return {};
    std::size_t slash = path.find('/');
    std::string built(path.substr(0, slash));
    fs::UniqueFd current(built.empty() ? ::open("/", kLevelFlags) : ::open(built.c_str(), kLevelFlags));
    while (slash != std::string_view::npos) {
        const std::size_t start = slash + 1;
        slash = path.find('/', start);
        const std::size_t len = slash == std::string_view::npos ? std::string_view::npos : slash - start;
        const std::string level(path.substr(start, len));
        built += '/';
        if (level.empty() || !current.valid())
            continue;
        // A level that exists is used as it is; only a level made here is cleaned.
        fs::UniqueFd next(::openat(current.get(), level.c_str(), kLevelFlags));
        if (next.valid()) {
            built += level;
            current = std::move(next);
            continue;
        }
        const std::string cleaned = cleanNewLevel(level);
        built += cleaned;
        if (cleaned.empty())
            continue;
        next.reset(::openat(current.get(), cleaned.c_str(), kLevelFlags));
        // A level is made only where its whole path is one the system takes, as mkdir would.
        if (!next.valid() && built.size() < PATH_MAX && ::mkdirat(current.get(), cleaned.c_str(), 0777) == 0)
            next.reset(::openat(current.get(), cleaned.c_str(), kLevelFlags | O_NOFOLLOW));
        current = std::move(next);
    }
    if (!current.valid())
        return {};
    fs::UniqueFd folder(::openat(current.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        return {};
    return MadeFolder{built, std::move(folder)};
}

}  // namespace foldrune
