// SPDX-License-Identifier: GPL-3.0-or-later
#include "copymove/FileNames.h"

#include <algorithm>
#include <cstdio>

#include "text/Trim.h"

namespace foldrune {

namespace {

// Characters of a UTF-8 text: bytes that do not continue a sequence.
std::size_t characterCount(std::string_view text) {
    // Continuation bytes have the form 10xxxxxx, so the mask 0xC0 leaves 0x80 for them: 图片 is six
    // bytes and counts as two characters.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

constexpr std::size_t kMaxExtensionChars = 6;

}  // namespace

SplitPath SplitFilePath(std::string_view path) {
    SplitPath out;
    std::string_view name = path;
    if (const std::size_t k = path.rfind('/'); k != std::string_view::npos) {
        out.folder = std::string(path.substr(0, k + 1));
        name = path.substr(k + 1);
    }
    out.base = std::string(name);
    const std::size_t j = name.rfind('.');
    // The limit counts characters, not bytes. "a." passes with j = 1 and an empty extension, so
    // dot is set and joinName() can restore it; .bashrc stops at j == 0.
    if (j == std::string_view::npos || j == 0 || characterCount(name.substr(j + 1)) > kMaxExtensionChars)
        return out;
    out.base = std::string(name.substr(0, j));
    out.ext = std::string(name.substr(j + 1));
    out.dot = true;
    return out;
}

std::string StripNumberSuffix(std::string_view base) {
    const std::size_t p = base.rfind('[');
    const std::size_t q = base.rfind(']');
    // In report[007] p is 6 and q is 10, the last index of 11 characters, so 007 is tested and
    // report remains. Only the last pair goes: a[1][2] gives a[1].
    if (p == std::string_view::npos || p == 0 || q != base.size() - 1 || p > q)
        return std::string(base);
    const std::string_view number = trimSpaces(base.substr(p + 1, q - p - 1));
    const bool numeric = !number.empty() && std::all_of(number.begin(), number.end(),
                                                        [](char c) { return c >= '0' && c <= '9'; });
    return numeric ? std::string(base.substr(0, p)) : std::string(base);
}

std::string joinName(std::string_view base, std::string_view ext, bool dot) {
    std::string name(base);
    if (dot) {
        name += '.';
        name += ext;
    }
    return name;
}

std::string joinName(const SplitPath& split) {
    return joinName(split.base, split.ext, split.dot);
}

std::string numberedName(std::string_view base, std::string_view ext, bool dot, unsigned n) {
    char number[16];
    // The width is a minimum: 7 gives [007] and 1000 gives [1000]. Ten digits, two brackets and
    // the closing zero fit in the 16 bytes.
    std::snprintf(number, sizeof number, "[%03u]", n);
    return joinName(std::string(base) + number, ext, dot);
}

}  // namespace foldrune
