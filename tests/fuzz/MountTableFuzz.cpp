// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for /proc/self/mountinfo, whose mount points are names users choose (FUSE
// mounts, removable media labels). The input is the table's text, optionally followed by a NUL and
// a mount point. Whatever the text, the answers are well formed; and a line for a proc mount at
// that point, escaped as the kernel writes it, added at the end, is found with its type and name.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzCheck.h"
#include "walk/detail/KernelFileSystems.h"

namespace {

// Blanks, tabs, line breaks and backslashes as \ooo, as the kernel writes mount points.
std::string escaped(std::string_view path) {
    std::string out;
    for (const char c : path) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\\') {
            char octal[5];
            std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(c));
            out += octal;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace foldrune;
    using fuzz::require;
    const auto [text, point] = fuzz::splitAtNul(std::string_view(reinterpret_cast<const char*>(data), size));

    for (const std::string& name : walk::detail::kernelMountNames(text))
        require(!name.empty() && name.find('/') == std::string::npos);
    for (const std::uint64_t id : {0ull, 1ull, 22ull, 4294967295ull}) {
        const std::string_view type = walk::detail::mountTypeIn(text, id);
        require(type.find(' ') == std::string_view::npos && type.find('\n') == std::string_view::npos);
    }

    const std::size_t slash = point.rfind('/');
    if (slash == std::string_view::npos || slash + 1 == point.size() ||
        point.find('\0') != std::string_view::npos)
        return 0;
    const std::uint64_t id = 987654321;
    std::string table(text);
    table += "\n987654321 1 0:5 / " + escaped(point) + " rw,nosuid shared:9 - proc proc rw\n";
    // The first line of a mount id answers; the text may hold one of its own.
    if (text.find("987654321") == std::string_view::npos)
        require(walk::detail::mountTypeIn(table, id) == "proc");
    require(walk::detail::kernelMountNames(table).contains(std::string(point.substr(slash + 1))));
    return 0;
}
