#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "util/fs/WalkNode.h"

// Threads that read the folders one walk will reach next. Internal to the file-system facility.
namespace foldrune::fs {

struct WalkOptions;

// Reads folders ahead of a walk on a few threads, the folder that comes first in the walk's order
// first, so that the walk finds most folders ready when it gets there. A tree that is not in the
// page cache waits on the disk for every listing and every file's properties, not on the
// processor; then many reads in flight at once pay off, so the pool grows to kDiskThreads as soon
// as a read is seen to go to the disk. On a tree in the cache it keeps one thread beside the walk
// (none on a single processor).
//
// Each folder is read once, by whichever thread claims it first (Node::state); the walk reads a
// folder itself when no thread has claimed it yet and waits when one is reading it. Folders are
// opened relative to their parent's descriptor, which the parent keeps while its subfolders are on
// offer. At most kMaxAhead folders read ahead wait for the walk at any time, so memory stays
// bounded whatever the walk does with them. The threads test the stop flag before every folder
// they take and start no further read once it is raised; finish() (and the destructor) joins them.
class ReadAheadPool {
  public:
    static constexpr int kDiskThreads = 12;
    static constexpr int kMaxAhead = 512;
    // Folders deeper than this are left to the walk: an offer carries its place in the walk's
    // order, one index per level.
    static constexpr int kMaxLevel = 256;

    ReadAheadPool(const WalkOptions& options, const std::atomic<bool>& stop, const KernelMounts& mounts);
    ~ReadAheadPool();
    ReadAheadPool(const ReadAheadPool&) = delete;
    ReadAheadPool& operator=(const ReadAheadPool&) = delete;

    // Offers the subfolders of node, which the walk read itself, to the threads. fd is node's open
    // descriptor (it stays the caller's; a duplicate is kept); key the indexes of the folders on
    // the way from the root down to node, its place in the walk's order; level its level.
    void offerChildren(Node& node, int fd, const std::vector<std::uint32_t>& key, int level);
    // The walk reaches node; a node read ahead gives its place back.
    void reached(Node& node);
    // The walk will not visit the subfolders of node from index `from` on.
    void prune(Node& node, std::uint32_t from);
    // Before the walk frees the subtree of a folder it has finished: drops the offers of folders
    // already read. False when it must not be freed (a pruned folder may still be in use).
    bool mayFree();
    // Starts threads as the reads call for; the walk calls it between folders. fromDisk: the
    // walk's own last read went to the disk; large: the walk has read enough folders itself that
    // the tree is worth a thread beside it.
    void adjust(bool fromDisk, bool large);
    // Whether reads are still watched for the disk (the pool can still grow).
    bool growing() const { return started_.load(std::memory_order_relaxed) < maxThreads_; }
    // Stops the threads, waits for them and drops every offer left.
    void finish();

  private:
    struct Offer {
        Node* node = nullptr;
        Node* parent = nullptr;
        int level = 0;
        std::vector<std::uint32_t> key;
    };
    // Heap order: the offer that comes first in the walk's order on top.
    struct Later {
        bool operator()(const Offer& a, const Offer& b) const { return a.key > b.key; }
    };

    void work();
    // Takes the next folder to read, claimed; false when the thread is to end.
    bool take(std::unique_lock<std::mutex>& lock, Offer& offer);
    void publish(Offer& offer, int fd);
    void offerLocked(Node& node, int fd, const std::vector<std::uint32_t>& key, int level);
    void drop(Offer& offer);
    void releaseFd(Node& parent);
    void wakeForRoom();
    bool quitting() const;

    const WalkOptions& options_;
    const std::atomic<bool>& stop_;
    const KernelMounts& mounts_;
    const int warmThreads_;
    const int maxThreads_;
    const int maxHeldFds_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Offer> heap_;  // guarded by mutex_
    bool quit_ = false;        // guarded by mutex_
    bool prunedInUse_ = false;
    int idle_ = 0;  // threads waiting for offers, guarded by mutex_
    std::atomic<int> roomWaiters_{0};
    std::atomic<int> ahead_{0};
    std::atomic<int> heldFds_{0};
    std::atomic<bool> diskSeen_{false};

    std::vector<std::thread> threads_;
    bool finished_ = false;  // the walk's thread only
    std::atomic<int> started_{0};
};

// Tells whether the calling thread's reads went to the disk since the last call (block reads
// counted by the kernel for the thread).
class DiskReadProbe {
  public:
    DiskReadProbe();
    bool wentToDisk();

  private:
    long last_ = 0;
};

}  // namespace foldrune::fs
