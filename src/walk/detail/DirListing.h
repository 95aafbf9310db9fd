// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fs/FileSystem.h"

namespace foldrune {
class ExclusionPatterns;
}

// Reading one open folder into memory, for the walks.
namespace foldrune::walk::detail {

// One direct file of a listing.
struct ListedFile {
    std::uint32_t nameOffset = 0;  // into Listing::fileNames, when names are kept
    std::uint32_t nameLength = 0;
    bool present = false;   // properties read and not a folder (only when properties are read)
    std::uint32_t tag = 0;  // the walk's caller's number for the file, given while its folder is read
    fs::FileInfo info;
};

// One direct subfolder of a listing.
struct SubfolderEntry {
    std::string name;
    bool link = false;  // a link to a folder: never entered
};

// The direct files of a listing, kept only when names or properties are asked for.
struct ListedFiles {
    std::vector<ListedFile> records;
    std::string names;  // the files' names, one after the other
};

// What reading one folder found. Entries are in the order the file system lists them.
struct Listing {
    bool complete = false;  // read to the end without error; otherwise the listing is empty
    std::uint32_t fileCount = 0;
    std::uint32_t leftOut = 0;  // entries whose names the exclusion patterns leave out
    int error = 0;              // why the read failed (an errno), when it did
    ListedFiles files;
    std::vector<SubfolderEntry> subfolders;

    void clear();
};

// Reads folder listings with one reusable buffer; one reader per thread.
class DirReader {
  public:
    DirReader();
    ~DirReader();
    DirReader(const DirReader&) = delete;
    DirReader& operator=(const DirReader&) = delete;

    // Reads every entry of the open folder fd ("." and ".." left out). Entries are classified
    // without following links, except that a link is followed once to tell a link to a folder
    // from any other link. On a read error the listing is left empty and incomplete, with its errno. Entries
    // whose names leaveOut leaves out are only counted (leftOut), before anything else is read of them.
    void read(int fd, bool statFiles, bool fileNames, Listing& out,
              const ExclusionPatterns* leaveOut = nullptr);

  private:
    std::unique_ptr<char[]> buffer_;
};

}  // namespace foldrune::walk::detail
