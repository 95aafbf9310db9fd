// SPDX-License-Identifier: GPL-3.0-or-later
#include "walk/detail/SubtreeReaders.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "walk/WalkTree.h"

namespace foldrune::walk::detail {

namespace {

// Folders a thread keeps open on its path at most (with a dozen threads, well under the usual limit
// of 1,024 descriptors); below that their subfolders are left to others.
constexpr std::size_t kMaxOpen = 32;

// Counts for the calling thread alone. A failed query gives 0, which the probe takes as no disk
// read.
long blockReads() {
    rusage usage{};
    return ::getrusage(RUSAGE_THREAD, &usage) == 0 ? usage.ru_inblock : 0;
}

}  // namespace

DiskReadProbe::DiskReadProbe() : last_(blockReads()) {}

// Moves the baseline on every call: from 100 blocks at construction, a count of 108 answers true,
// and a second call still at 108 answers false. Construct and query it on the same thread, since
// counts of different threads do not compare.
bool DiskReadProbe::wentToDisk() {
    const long now = blockReads();
    const bool read = now > last_;
    last_ = now;
    return read;
}

SubtreeReaders::SubtreeReaders(const WalkOptions& options, const KernelMounts& mounts,
                               const std::atomic<bool>& stop)
    : options_(options), mounts_(mounts), stop_(stop) {
    for (int i = 0; i < kThreads; ++i)
        threads_.emplace_back([this] { work(); });
}

SubtreeReaders::~SubtreeReaders() {
    {
        // Setting quit_ under the mutex keeps a thread that has just tested the wait condition
        // from going to sleep and missing the wake-up.
        std::lock_guard lock(mutex_);
        quit_ = true;
        quitting_.store(true, std::memory_order_relaxed);
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        t.join();
    // Jobs nobody took still own their duplicated descriptors. With all threads joined, the queue
    // needs no lock.
    for (const Job& job : jobs_)
        ::close(job.parentFd);
}

bool SubtreeReaders::quitting() const {
    return quitting_.load(std::memory_order_relaxed) || stop_.load(std::memory_order_relaxed);
}

void SubtreeReaders::offer(int parentFd, Node& node, int level) {
    // The duplicate lets the caller close its own descriptor before a thread reaches the job. If
    // duplicating fails, the offer is dropped and the node stays as it was.
    const int kept = ::fcntl(parentFd, F_DUPFD_CLOEXEC, 0);
    if (kept < 0)
        return;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({kept, &node, level});
        wanted_.store(idle_ - static_cast<int>(jobs_.size()), std::memory_order_relaxed);
    }
    wake_.notify_one();
}

// Blocks until there is a job or the readers shut down. Quitting wins over queued jobs. Taking a
// job leaves wanted_ unchanged: 3 idle and 1 queued gives 2, and afterwards 2 idle and 0 queued
// gives 2 again.
bool SubtreeReaders::take(Job& job) {
    std::unique_lock lock(mutex_);
    ++idle_;
    wanted_.store(idle_ - static_cast<int>(jobs_.size()), std::memory_order_relaxed);
    wake_.wait(lock, [&] { return quit_ || !jobs_.empty(); });
    --idle_;
    if (quit_) {
        wanted_.store(0, std::memory_order_relaxed);
        return false;
    }
    job = jobs_.front();
    jobs_.pop_front();
    wanted_.store(idle_ - static_cast<int>(jobs_.size()), std::memory_order_relaxed);
    return true;
}

void SubtreeReaders::work() {
    ThreadReader reader(options_);
    std::vector<Open> path;
    Job job;
    while (take(job)) {
        readSubtree(job, reader, path);
        ::close(job.parentFd);
        // Folders remain on the path when the subtree was cut short by a stop or a lack of
        // descriptors.
        for (const Open& open : path)
            ::close(open.fd);
        path.clear();
    }
}

// Walks depth first with an explicit path instead of recursion. A child taken by another thread is
// passed over and its siblings continue, but GivenBack ends the whole job, as further opens would
// likely fail too.
void SubtreeReaders::readSubtree(const Job& job, ThreadReader& reader, std::vector<Open>& path) {
    if (quitting() || readOne(job.parentFd, *job.node, job.level, reader, path) == ReadClaim::GivenBack)
        return;
    while (!path.empty() && !quitting()) {
        Open& open = path.back();
        if (open.next >= open.node->childCount) {
            ::close(open.fd);
            path.pop_back();
            continue;
        }
        Node& child = open.node->children[open.next++];
        if (child.link)
            continue;
        const int parentFd = open.fd;  // `open` may move when the child is put on the path
        if (readOne(parentFd, child, open.level + 1, reader, path) == ReadClaim::GivenBack)
            return;
    }
}

ReadClaim SubtreeReaders::readOne(int parentFd, Node& node, int level, ThreadReader& reader,
                                  std::vector<Open>& path) {
    int fd = -1;
    const ReadClaim claim = claimAndRead(
        node, [parentFd] { return parentFd; }, mounts_, reader, /*mayGiveBack=*/true, fd);
    if (claim != ReadClaim::Read)
        return claim;
    // With listLevels 3, a folder at level 2 goes on the path and its children at level 3 are
    // read, but those are not descended into. The path owns the descriptor from here; otherwise it
    // is closed at once.
    if (fd >= 0 && node.listed && node.childCount > 0 && level < options_.listLevels &&
        path.size() < kMaxOpen)
        path.push_back({&node, fd, 0, level});
    else if (fd >= 0)
        ::close(fd);
    return claim;
}

}  // namespace foldrune::walk::detail
