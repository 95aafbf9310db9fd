// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ClipboardPayload.h"

namespace foldrune {

namespace {

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

}  // namespace

std::string fileUri(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    // Reserves for the worst case, where each byte becomes three characters.
    uri.reserve(uri.size() + path.size() * 3);
    for (const char ch : path) {
        // Where char is signed, a byte such as 0xE6 would be negative and the shift below would
        // index outside kHex. As unsigned it gives "%E6".
        const auto c = static_cast<unsigned char>(ch);
        if (unreserved(c)) {
            uri.push_back(ch);
        } else {
            uri.push_back('%');
            uri.push_back(kHex[c >> 4]);
            uri.push_back(kHex[c & 0xF]);
        }
    }
    return uri;
}

std::vector<std::pair<std::string, std::string>> fileCopyPayload(const std::vector<std::string>& paths) {
    std::string uriList;      // text/uri-list: CR LF after each URI
    std::string copiedFiles;  // "copy", then one URI per line
    // The newline goes before each URI, so the text never ends in one; with no paths it is just
    // "copy".
    copiedFiles = "copy";
    for (const std::string& path : paths) {
        const std::string uri = fileUri(path);
        uriList += uri;
        uriList += "\r\n";
        copiedFiles += '\n';
        copiedFiles += uri;
    }
    // The "0" tells KDE file managers that this is a copy; "1" would mark the files as cut.
    return {{"text/uri-list", uriList},
            {"x-special/gnome-copied-files", copiedFiles},
            {"x-special/mate-copied-files", copiedFiles},
            {"application/x-kde-cutselection", "0"}};
}

}  // namespace foldrune
