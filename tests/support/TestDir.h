// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace foldrune::test {

// Removes a folder and everything below it, giving folders back the permissions that removing
// needs first. Links are removed, never followed.
void removeTree(const std::string& path);

// The names of a folder's entries in listing order, without "." and "..".
std::vector<std::string> folderEntries(const std::string& folder);

// A temporary folder for one test's fixture tree, removed with everything in it (permissions
// restored first) when the object goes away. Relative paths are below path().
class TestDir {
  public:
    TestDir();
    ~TestDir();
    TestDir(const TestDir&) = delete;
    TestDir& operator=(const TestDir&) = delete;

    const std::string& path() const { return root_; }
    // Full path of a relative one ("" gives the folder itself).
    std::string operator/(std::string_view rel) const;

    // Creates the folder and any missing parents; returns its full path.
    std::string mkdir(std::string_view rel) const;
    // Writes a file (parents created) with the given bytes; returns its full path.
    std::string write(std::string_view rel, std::string_view bytes = {}) const;
    // Writes a file of the given size in bytes, sparse where possible.
    std::string writeSized(std::string_view rel, long long size) const;
    // Creates a symbolic link at rel pointing to target (taken as given).
    std::string symlink(std::string_view target, std::string_view rel) const;
    // Reads a whole file as bytes.
    static std::string read(const std::string& fullPath);

  private:
    std::string root_;
};

// Whether anything, a dangling link included, stands at path.
bool exists(const std::string& path);

}  // namespace foldrune::test
