#pragma once

#include <fcntl.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "util/fs/DirListing.h"
#include "util/fs/KernelFileSystems.h"

// The folders of one walk as they are read, shared by the walking thread and the threads that read
// ahead of it. Internal to the file-system facility.
namespace foldrune::fs {

struct WalkOptions;

// Who has read a folder: nobody yet, one thread is reading it, or its listing is ready.
enum : int { kUnclaimed = 0, kClaimed = 1, kReady = 2 };

inline constexpr int kFolderOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// One folder of the tree. The thread that claims it fills it; once it is ready, its fields (but
// for the file records, which the walk drops after its visit) do not change until it is freed.
struct Node {
    std::atomic<int> state{kUnclaimed};
    bool link = false;        // a link to a folder, from the parent's listing; never changed after
    bool becameLink = false;  // found a link when read (written only by the thread that claimed it)
    bool exists = false;      // reached as a folder (or a link to one)
    bool listed = false;      // its listing was read completely
    bool kernelFs = false;    // the root of a kernel virtual file system: not entered, like a link
    std::uint32_t fileCount = 0;
    std::uint32_t childCount = 0;
    std::string name;
    std::unique_ptr<ListedFiles> files;  // when names or properties are asked for
    std::unique_ptr<Node[]> children;    // the listing's subfolders, in order
};

// Takes what a listing found into node; the listing keeps its buffers for the next folder.
void fill(Node& node, Listing& listing);

// Frees the subtree below node without recursion, so no depth of nesting can exhaust the stack.
void releaseChildren(Node& node);

// Whether a folder exists at name in the open folder dirFd (links followed).
bool isFolderAt(int dirFd, const char* name);

// Opens and lists a subfolder found in an earlier listing. Returns its descriptor, or -1 when it
// is not read: then it either is gone (exists stays false), became a link to a folder, cannot be
// read, or is the root of a kernel virtual file system, which is not entered. With noDescriptor
// given, a folder that cannot be opened because the process or the system is out of descriptors
// is left as it was and *noDescriptor set, for a thread reading ahead to give it back.
int readChild(int parentFd, Node& child, const WalkOptions& options, const KernelMounts& mounts,
              DirReader& reader, Listing& scratch, bool* noDescriptor = nullptr);

// Claims node for the calling thread to read; false when another thread has claimed it already.
inline bool claim(Node& node) {
    int seen = kUnclaimed;
    return node.state.load(std::memory_order_acquire) == kUnclaimed &&
           node.state.compare_exchange_strong(seen, kClaimed, std::memory_order_acq_rel);
}

// Publishes node as ready and wakes a thread waiting for it.
void markReady(Node& node);

// Gives a claimed node back unread, for another thread to claim.
void giveBack(Node& node);

// Waits until node is ready; seen is the state last read.
void waitReady(Node& node, int seen);

}  // namespace foldrune::fs
