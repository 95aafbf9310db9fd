// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fcntl.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "walk/detail/DirListing.h"
#include "walk/detail/KernelFileSystems.h"

// The folders of one walk as they are read, shared by the walking thread and the threads that read
// ahead of it. Internal to the walk.
namespace foldrune::walk {
struct WalkOptions;
class FileTagger;
}  // namespace foldrune::walk

namespace foldrune::walk::detail {

// Who has read a folder: nobody yet, one thread is reading it, or its listing is ready.
enum : int { kUnclaimed = 0, kClaimed = 1, kReady = 2 };

inline constexpr int kFolderOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// One folder of the tree. The thread that claims it fills it; once it is ready, its fields (but
// for the file records, which the walk drops after its visit) do not change until it is freed.
struct Node {
    std::atomic<int> state{kUnclaimed};
    bool link = false;           // a link to a folder, from the parent's listing; never changed after
    bool becameLink = false;     // found a link when read (written only by the thread that claimed it)
    bool exists = false;         // reached as a folder (or a link to one)
    bool listed = false;         // its listing was read completely
    bool kernelFs = false;       // the root of a kernel virtual file system: not entered, like a link
    bool leftOut = false;        // its listing left entries out by the walk's exclusion patterns
    std::int16_t readError = 0;  // why a folder that exists could not be opened or listed (an errno)
    std::uint32_t fileCount = 0;
    std::uint32_t childCount = 0;
    std::string name;
    std::unique_ptr<ListedFiles> files;  // when names or properties are asked for
    std::unique_ptr<Node[]> children;    // the listing's subfolders, in order
};

// Takes what a listing found into node; the listing keeps its buffers for the next folder.
void fill(Node& node, Listing& listing);

// What one thread of a walk reads folders with: its buffers and its own tagger. Made on that thread.
class ThreadReader {
  public:
    explicit ThreadReader(const WalkOptions& options);
    ~ThreadReader();
    ThreadReader(const ThreadReader&) = delete;
    ThreadReader& operator=(const ThreadReader&) = delete;

    // Lists the open folder fd into node: its files tagged, the entries the walk leaves out counted.
    void list(int fd, Node& node);

  private:
    const WalkOptions& options_;
    DirReader dir_;
    Listing scratch_;
    std::unique_ptr<FileTagger> tagger_;
};

// Frees the subtree below node without recursion, so no depth of nesting can exhaust the stack.
void releaseChildren(Node& node);

// Whether a folder exists at name in the open folder dirFd (links followed).
bool isFolderAt(int dirFd, const char* name);

// Opens and lists a subfolder found in an earlier listing. Returns its descriptor, or -1 when it
// is not read: then it either is gone (exists stays false), became a link to a folder, cannot be
// read, or is the root of a kernel virtual file system, which is not entered. With noDescriptor
// given, a folder that cannot be opened because the process or the system is out of descriptors
// is left as it was and *noDescriptor set, for a thread reading ahead to give it back.
int readChild(int parentFd, Node& child, const KernelMounts& mounts, ThreadReader& reader,
              bool* noDescriptor = nullptr);

// Publishes node as ready and wakes a thread waiting for it.
void markReady(Node& node);

// Gives a claimed node back unread, for another thread to claim, and wakes a thread waiting for it.
void giveBack(Node& node);

// How a thread's attempt to read a folder of the walk ended.
enum class ReadClaim {
    Read,       // this thread claimed and read it; it is ready
    Taken,      // another thread had claimed it (it may be ready or still being read)
    NoParent,   // nobody had claimed it, but its parent could not be opened: left unclaimed
    GivenBack,  // claimed, but the process is out of descriptors: given back unread
};

// The one claim step of every thread of a walk. When nobody has claimed child yet, opens its parent
// (openParent() answers its descriptor, or -1; it is called only then, so a folder read by another
// thread costs its parent no open), claims child, reads it (see readChild; fd is then set to its
// descriptor or -1) and publishes it as ready. A thread reading ahead passes mayGiveBack: a folder
// it cannot open for want of descriptors is given back unread, for the walk to read.
template <class OpenParent>
ReadClaim claimAndRead(Node& child, OpenParent&& openParent, const KernelMounts& mounts, ThreadReader& reader,
                       bool mayGiveBack, int& fd) {
    int seen = child.state.load(std::memory_order_acquire);
    if (seen != kUnclaimed)
        return ReadClaim::Taken;
    const int parentFd = openParent();
    if (parentFd < 0)
        return ReadClaim::NoParent;
    if (!child.state.compare_exchange_strong(seen, kClaimed, std::memory_order_acq_rel))
        return ReadClaim::Taken;
    bool noDescriptor = false;
    fd = readChild(parentFd, child, mounts, reader, mayGiveBack ? &noDescriptor : nullptr);
    if (noDescriptor) {
        giveBack(child);
        return ReadClaim::GivenBack;
    }
    markReady(child);
    return ReadClaim::Read;
}

// Waits while another thread reads node. True when it is ready; false when it was given back
// unread, and may be claimed again.
bool awaitRead(Node& node);

}  // namespace foldrune::walk::detail
