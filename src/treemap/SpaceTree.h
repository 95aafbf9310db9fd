// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "filelist/StringPool.h"

namespace foldrune {

class FileList;

// A file of the space map: its size, its name in the tree's pool and its type (the 类型 column
// text, numbered by the tree).
struct SpaceFile {
    std::uint64_t size = 0;
    std::uint32_t name = 0;
    std::uint32_t type = 0;
};

// A folder of the space map. Its own files and its subfolders each sit together in the tree's
// tables, biggest first.
struct SpaceFolder {
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    std::uint64_t size = 0;        // bytes of every file below it
    std::uint64_t fileCount = 0;   // files below it
    std::uint32_t parent = kNone;  // kNone for the top
    std::uint32_t name = 0;        // the last level, or the whole path ("/a/b/") of a top folder
    std::uint32_t fileBegin = 0;   // its own files: files()[fileBegin, fileEnd)
    std::uint32_t fileEnd = 0;
    std::uint32_t childBegin = 0;  // its subfolders: children()[childBegin, childEnd)
    std::uint32_t childEnd = 0;
};

// The folders and files of the file list as one tree, a snapshot taken on the worker: folder sizes
// summed bottom-up, each folder's files and subfolders ordered biggest first for the layout. Folder
// 0 is the top: the one scanned folder, or a folder without a name above several. A file costs 16
// bytes and its name; a folder 40 bytes and its name.
class SpaceTree {
  public:
    static constexpr std::uint32_t kNone = SpaceFolder::kNone;

    const std::vector<SpaceFolder>& folders() const { return folders_; }
    const std::vector<SpaceFile>& files() const { return files_; }
    const std::vector<std::uint32_t>& children() const { return children_; }
    const SpaceFolder& folder(std::uint32_t f) const { return folders_[f]; }
    std::uint32_t top() const { return 0; }
    bool empty() const { return folders_.empty() || folders_[0].size == 0; }

    std::string_view name(const SpaceFolder& f) const { return names_.at(f.name); }
    std::string_view name(const SpaceFile& f) const { return names_.at(f.name); }
    // A folder's path with its trailing "/", as the file list's 所在目录 column has it; empty for a
    // top without a name.
    std::string path(std::uint32_t folder) const;
    // The path of file (an index into files()) of folder: the file list's key for its row.
    std::string filePath(std::uint32_t folder, std::uint32_t file) const;
    // True when folder is ancestor itself or lies below it.
    bool within(std::uint32_t folder, std::uint32_t ancestor) const;

    std::size_t typeCount() const { return types_.size(); }
    const std::string& typeName(std::uint32_t type) const { return types_[type]; }

    // Rows of the list that lay under none of the folders the tree was built for.
    std::size_t leftOut() const { return leftOut_; }
    bool stopped() const { return stopped_; }
    std::size_t bytes() const;

    // Builds the tree of the rows of list under roots (folder paths; a missing trailing "/" is
    // added; one inside another counts once). No roots: the folders the list was scanned under, or
    // "/" when it knows none. Reads the list only; the stop flag ends the build early (stopped()).
    static SpaceTree build(const FileList& list, std::vector<std::string> roots,
                           const std::atomic<bool>& stop);

  private:
    friend class SpaceTreeBuilder;

    std::vector<SpaceFolder> folders_;
    std::vector<SpaceFile> files_;
    std::vector<std::uint32_t> children_;
    std::vector<std::string> types_;
    StringPool names_;
    std::size_t leftOut_ = 0;
    bool stopped_ = false;
};

}  // namespace foldrune
