// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

// The descriptors of the folders on one walk's current path. Internal to the walk.
namespace foldrune::walk::detail {

// Identity of an open folder, to tell whether a re-opened path is still the same folder.
struct FolderId {
    dev_t dev = 0;
    ino_t ino = 0;
    bool known = false;
};

// Keeps the descriptors of the deepest kWindow levels of a walk path open, so that the number of
// open descriptors stays bounded at any depth. A level that was closed (or never opened) is opened
// when its descriptor is asked for: through ".." of the level just left, or from its parent by
// name without following links. A re-opened level is accepted only when its device and inode are
// the ones recorded before it was closed.
class FdChain {
  public:
    static constexpr std::size_t kWindow = 24;

    explicit FdChain(std::string rootPath);
    ~FdChain();
    FdChain(const FdChain&) = delete;
    FdChain& operator=(const FdChain&) = delete;

    // Adds a level below the current deepest one. name must stay valid while the level is on the
    // chain (the root's name is ignored: the root is opened by its path). fd is the level's open
    // descriptor, or -1; the chain owns it from now on. id is its identity when already known.
    void push(const std::string* name, int fd, FolderId id = {});
    // Removes the deepest level.
    void pop();
    // The deepest level's descriptor, opened as needed; -1 when it cannot be opened.
    int top();
    // The descriptor of the level at depth i (0 is the root) when it is open now, else -1; never
    // opens one.
    int openAt(std::size_t i) const { return i < levels_.size() ? levels_[i].fd : -1; }
    std::size_t depth() const { return levels_.size(); }

  private:
    struct Level {
        const std::string* name = nullptr;
        int fd = -1;
        FolderId id;
        bool failed = false;
    };

    // Takes fd as the level's descriptor when it is the folder recorded for it; else closes it.
    bool adopt(Level& level, int fd);
    void closeLevel(Level& level);
    // Whether a level deeper than level i is open.
    bool openAfter(std::size_t i) const;
    void dropSpare();

    std::string rootPath_;
    std::vector<Level> levels_;
    int spareFd_ = -1;  // the level just removed, still open, to reach its parent by ".."
    std::size_t spareLevel_ = 0;
};

// Identity of an open descriptor.
FolderId folderIdOf(int fd);

}  // namespace foldrune::walk::detail
