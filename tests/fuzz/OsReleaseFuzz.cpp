// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for os-release. The input is a file's text, optionally followed by a NUL and a
// system name. Whatever the text, a display name comes out; and a PRETTY_NAME line for the name,
// quoted as os-release(5) asks, added at the end, is read back exactly.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "shell/SystemName.h"

namespace {

std::string doubleQuoted(std::string_view value) {
    std::string out = "\"";
    for (const char c : value) {
        if (c == '"' || c == '\\' || c == '$' || c == '`')
            out += '\\';
        out += c;
    }
    return out + '"';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace foldrune;
    using fuzz::require;
    const auto [text, name] = fuzz::splitAtNul(std::string_view(reinterpret_cast<const char*>(data), size));

    const OsRelease release = parseOsRelease(text);
    const std::string shown = linuxSystemName(release, "6.1.0");
    require(shown.ends_with(" [Version: 6.1.0]") &&
            shown.size() > std::string_view(" [Version: 6.1.0]").size());

    if (name.find('\n') != std::string_view::npos)
        return 0;
    std::string withName(text);
    withName += "\nPRETTY_NAME=" + doubleQuoted(name) + "\n";
    require(parseOsRelease(withName).prettyName == name);
    if (name.find('\'') == std::string_view::npos) {
        withName += "NAME='" + std::string(name) + "'\r\n";
        require(parseOsRelease(withName).name == name);
    }
    return 0;
}
