// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestDir.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "TestEnv.h"

namespace foldrune::test {

namespace {

// Builds and removes real file trees for tests. Each TestDir gets a unique folder below the
// isolated home, and its methods turn relative paths into full ones, create missing parents and
// return the full path. Failures to write, size or link throw, so a test does not go on with a
// fixture that was not made. The destructor hands the whole tree to removeTree.
void makeParents(const std::string& full) {
    // Starting at 1 skips the leading slash. For "/r/a/f" this makes "/r" and "/r/a" but not
    // "/r/a/f"; folders that already exist just make mkdir fail, which is ignored.
    for (std::size_t i = 1; i < full.size(); ++i) {
        if (full[i] == '/')
            ::mkdir(full.substr(0, i).c_str(), 0755);
    }
}

int makeWritable(const char* path, const struct stat* st, int type, struct FTW*) {
    if (type == FTW_D || type == FTW_DNR)
        ::chmod(path, (st->st_mode & 07777) | S_IRWXU);
    // Any other value would end the nftw walk early.
    return 0;
}

int removeEntry(const char* path, const struct stat*, int type, struct FTW*) {
    // FTW_DP is what the FTW_DEPTH pass reports: a folder whose contents were visited first, so
    // rmdir can find it empty.
    if (type == FTW_DP || type == FTW_D || type == FTW_DNR) {
        ::rmdir(path);
    } else {
        ::unlink(path);
    }
    return 0;
}

}  // namespace

void removeTree(const std::string& path) {
    // A pre-order pass restores permissions so the post-order pass can remove everything.
    ::nftw(path.c_str(), makeWritable, 64, FTW_PHYS);
    ::nftw(path.c_str(), removeEntry, 64, FTW_PHYS | FTW_DEPTH);
}

std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(d);
    }
    return names;
}

TestDir::TestDir() {
    std::string pattern = isolateUserFolders() + "/tree-XXXXXX";
    // mkdtemp writes the chosen name over the X characters, so it needs a writable,
    // null-terminated buffer.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data()))
        throw std::runtime_error("cannot create a temporary folder");
    root_ = buf.data();
}

TestDir::~TestDir() {
    removeTree(root_);
}

std::string TestDir::operator/(std::string_view rel) const {
    if (rel.empty())
        return root_;
    return root_ + "/" + std::string(rel);
}

std::string TestDir::mkdir(std::string_view rel) const {
    std::string full = *this / rel;
    // The added slash makes makeParents create the last folder too: "a/b" yields both "a" and
    // "a/b".
    makeParents(full + "/");
    return full;
}

std::string TestDir::write(std::string_view rel, std::string_view bytes) const {
    std::string full = *this / rel;
    makeParents(full);
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + full);
    return full;
}

std::string TestDir::writeSized(std::string_view rel, long long size) const {
    std::string full = write(rel);
    // The file is empty here, so truncate extends it without writing any data.
    if (::truncate(full.c_str(), size) != 0)
        throw std::runtime_error("cannot size " + full);
    return full;
}

std::string TestDir::symlink(std::string_view target, std::string_view rel) const {
    std::string full = *this / rel;
    makeParents(full);
    if (::symlink(std::string(target).c_str(), full.c_str()) != 0)
        throw std::runtime_error("cannot link " + full);
    return full;
}

std::string TestDir::read(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace foldrune::test
