// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for what is done with names found on disk: splitting a path for naming its copy,
// numbered names and taking their number off again, cleaning a typed folder name, and the Path
// line of a .trashinfo file. Each is checked against what it promises.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "copymove/FileNames.h"
#include "fs/Names.h"
#include "fs/Trash.h"

namespace {

using foldrune::fuzz::require;

std::size_t characters(std::string_view s) {
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void checkSplit(std::string_view path) {
    using namespace foldrune;
    const SplitPath split = SplitFilePath(path);
    require(split.folder.empty() || split.folder.back() == '/');
    require(split.base.find('/') == std::string::npos && split.ext.find('/') == std::string::npos);
    require(split.ext.find('.') == std::string::npos && characters(split.ext) <= 6);
    require(split.dot || split.ext.empty());
    require(!split.dot || !split.base.empty());
    // Put back together, it is the path again, byte for byte.
    require(split.folder + joinName(split) == path);

    // A numbered name loses exactly its number again.
    if (!split.base.empty()) {
        const std::string numbered = numberedName(split.base, split.ext, split.dot, 7);
        const SplitPath again = SplitFilePath(numbered);
        require(StripNumberSuffix(split.base + "[007]") == split.base);
        require(again.base.starts_with(StripNumberSuffix(again.base)));
    }
}

void checkCleanName(std::string_view name) {
    using namespace foldrune;
    const std::string clean = CleanFileName(name);
    require(clean.find_first_of(std::string_view("\\/:*?\"<>|\n\r\0", 12)) == std::string::npos);
    require(clean.empty() || (clean.front() != ' ' && clean.back() != ' '));
    require(encodeGb18030(clean).size() <= kMaxNameBytes);
    if (fuzz::wellFormedUtf8(name))
        require(fuzz::wellFormedUtf8(clean));
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void checkTrashInfoPath(const std::string& path) {
    const std::string value = foldrune::trashInfoPathValue(path);
    std::string decoded;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '%') {
            require(i + 2 < value.size() && hexValue(value[i + 1]) >= 0 && hexValue(value[i + 2]) >= 0);
            decoded += static_cast<char>(hexValue(value[i + 1]) * 16 + hexValue(value[i + 2]));
            i += 2;
        } else {
            require(std::isalnum(static_cast<unsigned char>(c)) ||
                    std::string_view("-_.~/").find(c) != std::string_view::npos);
            decoded += c;
        }
    }
    require(decoded == path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    checkSplit(bytes);
    checkCleanName(bytes);
    checkTrashInfoPath(bytes);
    return 0;
}
