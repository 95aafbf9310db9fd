// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for user-dirs.dirs. The input is a file's text, optionally followed by a NUL and
// a folder name. Whatever the text, an entry found is an absolute path; and an entry for the name,
// quoted and escaped as xdg-user-dirs-update writes it, added at the end, is read back exactly.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "shell/XdgUserDirs.h"

namespace {

constexpr const char* kKeys[] = {"XDG_DESKTOP_DIR",   "XDG_DOCUMENTS_DIR", "XDG_DOWNLOAD_DIR",
                                 "XDG_MUSIC_DIR",     "XDG_PICTURES_DIR",  "XDG_PUBLICSHARE_DIR",
                                 "XDG_TEMPLATES_DIR", "XDG_VIDEOS_DIR"};

// A name with the characters a shell treats specially inside double quotes escaped.
std::string escaped(std::string_view value) {
    std::string out;
    for (const char c : value) {
        if (c == '"' || c == '\\' || c == '$' || c == '`')
            out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace foldrune;
    using fuzz::require;
    const auto [text, name] = fuzz::splitAtNul(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string home = "/home/fuzz";

    for (const char* key : kKeys) {
        const std::string dir = xdgUserDir(text, key, home);
        require(dir.empty() || dir.front() == '/');
    }

    // A line break would end the entry early; everything else goes inside the quotes.
    if (name.find('\n') != std::string_view::npos)
        return 0;
    std::string withEntry(text);
    withEntry += "\nXDG_FUZZ_DIR=\"$HOME/" + escaped(name) + "\"\n";
    require(xdgUserDir(withEntry, "XDG_FUZZ_DIR", home) == home + "/" + std::string(name));
    if (!name.empty() && name.front() == '/') {
        withEntry += "XDG_FUZZ_DIR=\"" + escaped(name) + "\"\r\n";
        require(xdgUserDir(withEntry, "XDG_FUZZ_DIR", home) == name);
    }
    return 0;
}
