// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "walk/detail/WalkNode.h"

// Threads that read whole subtrees ahead of a walk of a tree that is not in the kernel's caches.
// Internal to the walk.
namespace foldrune::walk::detail {

// A tree on a disk answers one read at a time slowly and many at once nearly as fast, so a walk of
// a cold tree gains from many reads in flight. The walk offers folders it has still to visit; an
// idle thread takes one, claims it and then every folder below it that nobody has claimed yet, in
// listing order, depth first, each read exactly once (Node::state). A folder another thread (or the
// walk) claimed first is left to that thread with everything below it. The walk finds the folders
// ready, or waits for the one being read; what it reports does not change.
//
// The threads test the stop flag before every folder; the destructor ends them and closes every
// descriptor they hold. The nodes must stay alive until then.
class SubtreeReaders {
  public:
    static constexpr int kThreads = 12;

    SubtreeReaders(const WalkOptions& options, const KernelMounts& mounts, const std::atomic<bool>& stop);
    ~SubtreeReaders();
    SubtreeReaders(const SubtreeReaders&) = delete;
    SubtreeReaders& operator=(const SubtreeReaders&) = delete;

    // Whether a thread is waiting for a folder that no offer waits for yet.
    bool wantsWork() const { return wanted_.load(std::memory_order_relaxed) > 0; }
    // Offers node, at `level` below the walk's root, a subfolder of the open folder parentFd (the
    // descriptor stays the caller's; a duplicate is kept).
    void offer(int parentFd, Node& node, int level);

  private:
    struct Job {
        int parentFd = -1;
        Node* node = nullptr;
        int level = 0;
    };
    // A folder of a thread's own depth-first path: its descriptor and the next subfolder to read.
    struct Open {
        Node* node;
        int fd;
        std::uint32_t next;
        int level;
    };

    void work();
    bool take(Job& job);
    void readSubtree(const Job& job, ThreadReader& reader, std::vector<Open>& path);
    // Claims and reads node below parentFd, and puts it on the path when its subfolders are to be
    // read. Taken when another thread had claimed it; GivenBack for want of a descriptor.
    ReadClaim readOne(int parentFd, Node& node, int level, ThreadReader& reader, std::vector<Open>& path);
    bool quitting() const;

    const WalkOptions& options_;
    const KernelMounts& mounts_;
    const std::atomic<bool>& stop_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;  // guarded by mutex_; the first one is taken first
    bool quit_ = false;     // guarded by mutex_
    int idle_ = 0;          // threads waiting for a job, guarded by mutex_
    std::atomic<bool> quitting_{false};
    std::atomic<int> wanted_{0};  // idle threads less queued jobs
    std::vector<std::thread> threads_;
};

// Tells whether the calling thread's reads went to the disk since the last call (the kernel's
// count of blocks read for the thread).
class DiskReadProbe {
  public:
    DiskReadProbe();
    bool wentToDisk();

  private:
    long last_ = 0;
};

}  // namespace foldrune::walk::detail
