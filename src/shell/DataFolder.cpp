// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DataFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "fs/HomeFolder.h"

namespace foldrune {

namespace {

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Creates the folder and its missing parents, private to the user as the base-directory rules ask.
void makeFolders(const std::string& path) {
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/')
            ::mkdir(path.substr(0, i).c_str(), 0700);
    }
}

// An installed program has its application entry in ../share/applications beside its bin folder
// (a prefix from cmake --install, or /usr from the package); a build tree or a portable copy has not.
bool isInstalledLayout(const std::string& executableDir) {
    return isRegularFile(executableDir + "/../share/applications/foldrune.desktop");
}

}  // namespace

std::string executableFolder() {
    std::vector<char> buf(4096);
    const ssize_t len = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (len <= 0 || static_cast<std::size_t>(len) >= buf.size())
        return {};
    std::string exe(buf.data(), static_cast<std::size_t>(len));
    const std::size_t slash = exe.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? "/" : exe.substr(0, slash);
}

std::string dataFolderFor(const std::string& executableDir) {
    if (!executableDir.empty() && isRegularFile(executableDir + "/" + kListFileName) &&
        !isInstalledLayout(executableDir))
        return executableDir;
    std::string folder = dataHomeFolder() + "/Foldrune";
    makeFolders(folder);
    return folder;
}

std::string dataFolder() {
    return dataFolderFor(executableFolder());
}

std::string dataFilePath(std::string_view name) {
    std::string path = dataFolder();
    path += '/';
    path += name;
    return path;
}

std::string listFilePath() {
    return dataFilePath(kListFileName);
}

}  // namespace foldrune
