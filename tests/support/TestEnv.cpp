// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestEnv.h"

#include "TestDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace foldrune::test {

namespace {

std::string makeRoot() {
    std::string base;
    if (const char* given = std::getenv("FOLDRUNE_TEST_ROOT"); given && *given) {
        base = given;
        // Create the given folder and its parents.
        for (std::size_t i = 1; i <= base.size(); ++i) {
            if (i == base.size() || base[i] == '/')
                ::mkdir(base.substr(0, i).c_str(), 0700);
        }
    } else {
        const char* tmp = std::getenv("TMPDIR");
        base = (tmp && *tmp) ? tmp : "/tmp";
    }
    std::string pattern = base + "/foldrune-test-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data()))
        throw std::runtime_error("cannot create a temporary home for tests");
    std::string root = buf.data();
    for (const char* sub : {"/home", "/home/.local", "/home/.local/share", "/home/.config", "/home/.cache"}) {
        ::mkdir((root + sub).c_str(), 0700);
    }
    ::setenv("HOME", (root + "/home").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root + "/home/.local/share").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root + "/home/.config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (root + "/home/.cache").c_str(), 1);
    ::mkdir((root + "/runtime").c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", (root + "/runtime").c_str(), 1);
    return root;
}

}  // namespace

namespace {

void removeRoot();

const std::string& root() {
    static const std::string made = makeRoot();
    return made;
}

// The temporary home goes when the test program ends, whatever the tests left in it.
void removeRoot() {
    removeTree(root());
}

}  // namespace

const std::string& isolateUserFolders() {
    const std::string& path = root();
    // Registered after the path is made, so it runs before the path is destroyed.
    [[maybe_unused]] static const bool registered = std::atexit(removeRoot) == 0;
    return path;
}

}  // namespace foldrune::test
