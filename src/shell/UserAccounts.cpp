// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/UserAccounts.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace foldrune {

// Reads the system's accounts into plain structs and tells login shells from refusing ones; a
// mutex keeps two threads from sharing one walk through the database.
std::vector<UserAccount> SystemUserAccounts::accounts() const {
    // The database keeps one position for all its readers of the process.
    static std::mutex reading;
    const std::lock_guard<std::mutex> lock(reading);
    std::vector<UserAccount> out;
    std::vector<char> buffer(16384);
    ::setpwent();
    for (;;) {
        passwd entry{};
        passwd* found = nullptr;
        const int error = ::getpwent_r(&entry, buffer.data(), buffer.size(), &found);
        // The buffer doubles from 16 KiB up to 1 MiB for a long entry; if that is still too small,
        // the walk ends with the accounts found so far.
        if (error == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || !found)
            break;
        out.push_back({found->pw_name ? found->pw_name : "", static_cast<unsigned>(found->pw_uid),
                       found->pw_dir ? found->pw_dir : "", found->pw_shell ? found->pw_shell : ""});
    }
    ::endpwent();
    return out;
}

unsigned SystemUserAccounts::currentUid() const {
    return static_cast<unsigned>(::getuid());
}

bool isLoginShell(const std::string& shell) {
    // Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the whole string is compared.
    const std::string name = shell.substr(shell.rfind('/') + 1);
    return name != "nologin" && name != "false";
}

}  // namespace foldrune
