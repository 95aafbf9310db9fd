#include "copymove/FileNames.h"

#include <algorithm>
#include <cstdio>

#include "util/Trim.h"

namespace foldrune {

namespace {

// Characters of a UTF-8 text: bytes that do not continue a sequence.
std::size_t characterCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

constexpr std::size_t kMaxExtensionChars = 6;

}  // namespace

SplitPath SplitFilePath(std::string_view path) {
    const std::string_view s = trimSpaces(path);
    SplitPath out;
    std::string_view name = s;
    if (const std::size_t k = s.rfind('/'); k != std::string_view::npos) {
        out.folder = std::string(s.substr(0, k + 1));
        name = s.substr(k + 1);
    }
    std::string_view base = name;
    std::string_view ext;
    if (const std::size_t j = name.rfind('.'); j != std::string_view::npos) {
        base = name.substr(0, j);
        ext = name.substr(j + 1);
        if (characterCount(ext) > kMaxExtensionChars) {
            base = name;
            ext = {};
        }
    }
    base = trimSpaces(base);
    ext = trimSpaces(ext);
    if (base.empty()) {
        base = name;
        ext = {};
    }
    out.base = std::string(base);
    out.ext = std::string(ext);
    return out;
}

std::string StripNumberSuffix(std::string_view base) {
    const std::size_t p = base.rfind('[');
    const std::size_t q = base.rfind(']');
    if (p == std::string_view::npos || p == 0 || q != base.size() - 1 || p > q)
        return std::string(base);
    const std::string_view number = trimSpaces(base.substr(p + 1, q - p - 1));
    const bool numeric = !number.empty() && std::all_of(number.begin(), number.end(),
                                                        [](char c) { return c >= '0' && c <= '9'; });
    return numeric ? std::string(base.substr(0, p)) : std::string(base);
}

std::string JoinName(std::string_view base, std::string_view ext) {
    std::string name(base);
    if (!ext.empty()) {
        name += '.';
        name += ext;
    }
    return name;
}

std::string NumberedName(std::string_view base, std::string_view ext, unsigned n) {
    char number[16];
    std::snprintf(number, sizeof number, "[%03u]", n);
    return JoinName(std::string(base) + number, ext);
}

}  // namespace foldrune
