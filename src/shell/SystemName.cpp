// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SystemName.h"
#include "shell/ShellAssignments.h"

#include <sys/utsname.h>

#include <QFile>

namespace foldrune {

namespace {

// One value of an os-release line: quotes removed, escapes inside double quotes resolved.
std::string unquote(std::string_view value) {
    // The length check keeps a lone quote character from counting as both the opening and the
    // closing one. Between single quotes a backslash is an ordinary character.
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
        return std::string(value.substr(1, value.size() - 2));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        std::string out;
        for (std::size_t i = 1; i + 1 < value.size(); ++i) {
            // A backslash is dropped and its follower kept, unless that follower is the closing
            // quote: "a\"b" gives a"b, while in "a\" the backslash itself stays.
            if (value[i] == '\\' && i + 2 < value.size())
                ++i;
            out += value[i];
        }
        return out;
    }
    return std::string(value);
}

// Reads at most the first 64 KiB; a file that cannot be opened gives the same empty text as an
// empty one.
std::string readFile(const char* path) {
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(64 * 1024).toStdString();
}

}  // namespace

OsRelease parseOsRelease(std::string_view text) {
    OsRelease release;
    // When a key appears twice, the later line replaces the earlier one.
    forEachAssignment(text, [&release](std::string_view key, std::string_view raw) {
        const std::string value = unquote(raw);
        if (key == "PRETTY_NAME")
            release.prettyName = value;
        else if (key == "NAME")
            release.name = value;
        else if (key == "VERSION")
            release.version = value;
    });
    return release;
}

std::string linuxSystemName(const OsRelease& release, const std::string& kernelRelease) {
    std::string name = release.prettyName;
    // With NAME missing and VERSION "12" the result begins "Linux 12"; VERSION is ignored when
    // PRETTY_NAME is set.
    if (name.empty()) {
        name = release.name.empty() ? "Linux" : release.name;
        if (!release.version.empty())
            name += " " + release.version;
    }
    return name + " [Version: " + kernelRelease + "]";
}

std::string GetOSName() {
    std::string text = readFile("/etc/os-release");
    if (text.empty())
        text = readFile("/usr/lib/os-release");
    struct utsname uts {};
    // If uname fails, the name still comes out, ending in "[Version: ]".
    const std::string kernel = ::uname(&uts) == 0 ? uts.release : "";
    return linuxSystemName(parseOsRelease(text), kernel);
}

}  // namespace foldrune
