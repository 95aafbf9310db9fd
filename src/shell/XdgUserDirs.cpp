// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/XdgUserDirs.h"
#include "shell/ShellAssignments.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace foldrune {

namespace {

// Gets a user's folders from a user-dirs file in two steps: readUserDirsFile fetches the text, and
// xdgUserDir picks one key out of it and resolves the path. An unusable file gives empty text, in
// which no key is found.
constexpr std::size_t kUserDirsLimit = 64 * 1024;

}  // namespace

std::string readUserDirsFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return {};
    std::string text;
    struct stat st {};
    // The check is made on the open descriptor, so it describes the very file that is read.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= static_cast<off_t>(kUserDirsLimit)) {
        char buffer[4096];
        ssize_t n = 0;
        // The limit is tested again here because the file may grow after fstat.
        while (text.size() < kUserDirsLimit && (n = ::read(fd, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

std::string xdgUserDir(std::string_view text, std::string_view key, const std::string& home) {
    std::string found;
    bool have = false;
    forEachAssignment(text, [&](std::string_view name, std::string_view line) {
        // An entry without double quotes is skipped, so it does not override an earlier valid one.
        if (name != key || line.size() < 2 || line.front() != '"' || line.back() != '"')
            return;
        // Inside the quotes a backslash takes the next character as it is.
        std::string value;
        for (std::size_t i = 1; i + 1 < line.size(); ++i) {
            if (line[i] == '\\' && i + 2 < line.size())
                ++i;
            value += line[i];
        }
        // The last entry for the key wins, as when the file is read by a shell.
        found = std::move(value);
        have = true;
    });
    if (!have)
        return {};
    if (found == "$HOME")
        return home;
    // Dropping five characters keeps the slash: "$HOME/Desktop" becomes home + "/Desktop".
    if (found.rfind("$HOME/", 0) == 0)
        return home + found.substr(5);
    if (!found.empty() && found.front() == '/')
        return found;
    return {};
}

}  // namespace foldrune
