/*
 * Reads folders ahead of a walk on background threads and passes the listings on through the
 * tree's nodes. The children of a listed folder become offers in a heap; a thread takes the front
 * one, claims its node, reads it through the parent's descriptor, offers its children in turn and
 * marks it ready. The mutex guards the heap and the dead marks, while the reading itself runs
 * unlocked. The number of folders read but not yet reached is limited, and threads wait when it is
 * used up.
 */
#include "util/fs/ReadAheadPool.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

#include "util/fs/TreeWalk.h"

namespace foldrune::fs {

namespace {

// A thread waiting for room is woken once this many folders read ahead are left.
constexpr int kRoomAgain = ReadAheadPool::kMaxAhead * 3 / 4;

// An unknown processor count is reported as 0 and gives no thread either.
int warmThreadCount() {
    return std::thread::hardware_concurrency() >= 2 ? 1 : 0;
}

// Descriptors kept for the threads, at most: a quarter of what the process may open.
int heldFdLimit() {
    // A limit of 1024 gives 256, one of 400 gives 100.
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 256;
    return static_cast<int>(std::clamp<rlim_t>(limit.rlim_cur / 4, 0, 256));
}

// Counts the calling thread's reads only, so a probe must stay on the thread that made it.
long blockReads() {
    rusage usage{};
    return ::getrusage(RUSAGE_THREAD, &usage) == 0 ? usage.ru_inblock : 0;
}

}  // namespace

DiskReadProbe::DiskReadProbe() : last_(blockReads()) {}

bool DiskReadProbe::wentToDisk() {
    const long now = blockReads();
    const bool read = now > last_;
    last_ = now;
    return read;
}

ReadAheadPool::ReadAheadPool(const WalkOptions& options, const std::atomic<bool>& stop,
                             const KernelMounts& mounts)
    : options_(options),
      stop_(stop),
      mounts_(mounts),
      warmThreads_(options.readAheadThreads > 0 ? options.readAheadThreads : warmThreadCount()),
      maxThreads_(options.readAheadThreads > 0 ? options.readAheadThreads : kDiskThreads),
      maxHeldFds_(heldFdLimit()) {}

ReadAheadPool::~ReadAheadPool() {
    finish();
}

void ReadAheadPool::finish() {
    finished_ = true;
    {
        // Set under the lock, so that a thread between its check and its wait cannot miss the
        // wake-up.
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        t.join();
    threads_.clear();
    std::lock_guard lock(mutex_);
    // Offers never taken still hold shares of their parents' descriptors. Clearing both lists
    // makes the destructor's second call harmless.
    for (Offer& offer : heap_)
        drop(offer);
    heap_.clear();
}

bool ReadAheadPool::quitting() const {
    return quit_ || stop_.load(std::memory_order_acquire);
}

void ReadAheadPool::offerChildren(Node& node, int fd, const std::vector<std::uint32_t>& key, int level) {
    if (fd < 0 || level >= options_.listLevels || level >= kMaxLevel || !node.listed || node.childCount == 0)
        return;
    if (heldFds_.load(std::memory_order_relaxed) >= maxHeldFds_)
        return;
    // The offers need a descriptor that stays open whatever the caller does with fd.
    const int kept = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (kept < 0)
        return;
    std::lock_guard lock(mutex_);
    offerLocked(node, kept, key, level);
}

// Needs the lock held and takes over fd. Five children of which two are links give three users,
// and the third release closes it.
void ReadAheadPool::offerLocked(Node& node, int fd, const std::vector<std::uint32_t>& key, int level) {
    std::uint32_t users = 0;
    for (std::uint32_t i = 0; i < node.childCount; ++i)
        users += !node.children[i].link;
    if (users == 0) {
        ::close(fd);
        return;
    }
    node.fd = fd;
    node.fdUsers.store(users, std::memory_order_relaxed);
    heldFds_.fetch_add(1, std::memory_order_relaxed);
    for (std::uint32_t i = 0; i < node.childCount; ++i) {
        Node& child = node.children[i];
        if (child.link)
            continue;
        child.offered = true;
        Offer offer{&child, &node, level + 1, key};
        // The key is the path of child indexes: child 3 of the folder with key {2, 0} gets {2, 0,
        // 3}.
        offer.key.push_back(i);
        heap_.push_back(std::move(offer));
        std::push_heap(heap_.begin(), heap_.end(), Later{});
    }
    if (idle_ > 0)
        wake_.notify_all();
}

void ReadAheadPool::releaseFd(Node& parent) {
    if (parent.fdUsers.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        ::close(parent.fd);
        heldFds_.fetch_sub(1, std::memory_order_relaxed);
    }
}

void ReadAheadPool::drop(Offer& offer) {
    releaseFd(*offer.parent);
}

void ReadAheadPool::reached(Node& node) {
    if (!node.ahead)
        return;
    node.ahead = false;
    // fetch_sub returns the old count, hence the - 1.
    if (ahead_.fetch_sub(1) - 1 <= kRoomAgain && roomWaiters_.load() > 0)
        wakeForRoom();
}

void ReadAheadPool::wakeForRoom() {
    std::lock_guard lock(mutex_);
    wake_.notify_all();
}

void ReadAheadPool::prune(Node& node, std::uint32_t from) {
    if (from >= node.childCount)
        return;
    std::unique_lock lock(mutex_);
    std::vector<Node*> pending;
    for (std::uint32_t i = from; i < node.childCount; ++i)
        pending.push_back(&node.children[i]);
    while (!pending.empty()) {
        Node& n = *pending.back();
        pending.pop_back();
        n.dead = true;
        // A claimed node is still being filled by its reader, so its children are not touched;
        // publish later sees the dead mark and offers none. An offered or claimed node may still
        // be pointed to by the heap or a thread, which forbids freeing it.
        const int state = n.state.load(std::memory_order_acquire);
        if (n.offered || state != kUnclaimed)
            prunedInUse_ = true;
        if (state != kReady)
            continue;
        // The walk will not reach this folder, so its room is given back here.
        if (n.ahead) {
            n.ahead = false;
            ahead_.fetch_sub(1);
        }
        for (std::uint32_t i = 0; i < n.childCount; ++i)
            pending.push_back(&n.children[i]);
    }
    if (roomWaiters_.load() > 0)
        wake_.notify_all();
}

// Offers point to their node and its parent, so stale ones must leave the heap before those nodes
// are freed.
bool ReadAheadPool::mayFree() {
    std::lock_guard lock(mutex_);
    if (prunedInUse_)
        return false;
    // Offers of folders the walk has passed come before every other in the walk's order.
    while (!heap_.empty() && heap_.front().node->state.load(std::memory_order_acquire) != kUnclaimed) {
        std::pop_heap(heap_.begin(), heap_.end(), Later{});
        drop(heap_.back());
        heap_.pop_back();
    }
    return true;
}

void ReadAheadPool::adjust(bool fromDisk, bool large) {
    if (fromDisk)
        diskSeen_.store(true, std::memory_order_relaxed);
    // No threads at first, the warm count for a large walk, the full count once a disk read was
    // seen. With readAheadThreads set to 4, both counts are 4 and the first call starts them all.
    int wanted = 0;
    if (diskSeen_.load(std::memory_order_relaxed))
        wanted = maxThreads_;
    else if (large || options_.readAheadThreads > 0)
        wanted = warmThreads_;
    if (finished_ || started_.load(std::memory_order_relaxed) >= wanted ||
        stop_.load(std::memory_order_relaxed))
        return;
    // threads_ is used without the lock, so adjust and finish must not run at the same time.
    while (static_cast<int>(threads_.size()) < wanted)
        threads_.emplace_back([this] { work(); });
    started_.store(wanted, std::memory_order_relaxed);
}

bool ReadAheadPool::take(std::unique_lock<std::mutex>& lock, Offer& offer) {
    for (;;) {
        if (quitting())
            return false;
        if (heap_.empty()) {
            ++idle_;
            wake_.wait(lock);
            --idle_;
            continue;
        }
        if (ahead_.load() >= kMaxAhead) {
            // Registers first and then looks again, while reached lowers ahead_ first and then
            // looks for waiters, so at least one of them notices the other. The lock in
            // wakeForRoom covers the moment before the wait.
            roomWaiters_.fetch_add(1);
            if (ahead_.load() >= kMaxAhead)
                wake_.wait(lock);
            roomWaiters_.fetch_sub(1);
            continue;
        }
        std::pop_heap(heap_.begin(), heap_.end(), Later{});
        offer = std::move(heap_.back());
        heap_.pop_back();
        int seen = kUnclaimed;
        // The exchange fails when the node was claimed elsewhere, so a folder is not read twice;
        // the offer then only returns its share of the descriptor.
        if (!offer.node->dead &&
            offer.node->state.compare_exchange_strong(seen, kClaimed, std::memory_order_acq_rel)) {
            return true;
        }
        drop(offer);
    }
}

void ReadAheadPool::work() {
    DirReader reader;
    Listing scratch;
    DiskReadProbe probe;
    std::unique_lock lock(mutex_);
    Offer offer;
    while (take(lock, offer)) {
        lock.unlock();
        const int fd = readChild(offer.parent->fd, *offer.node, options_, mounts_, reader, scratch);
        // Not before readChild is done, as this may close the parent's descriptor.
        releaseFd(*offer.parent);
        if (growing() && probe.wentToDisk())
            diskSeen_.store(true, std::memory_order_relaxed);
        lock.lock();
        publish(offer, fd);
    }
}

void ReadAheadPool::publish(Offer& offer, int fd) {
    Node& node = *offer.node;
    if (!node.dead) {
        node.ahead = true;
        ahead_.fetch_add(1);
        if (fd >= 0 && offer.level < options_.listLevels && offer.level < kMaxLevel && node.listed &&
            node.childCount > 0 && heldFds_.load(std::memory_order_relaxed) < maxHeldFds_) {
            // offerLocked now owns the descriptor; -1 keeps it from being closed again below.
            offerLocked(node, fd, offer.key, offer.level);
            fd = -1;
        }
    }
    if (fd >= 0)
        ::close(fd);
    // Comes last, so that the ahead mark and the offers are in place before the node counts as
    // ready. Dead nodes are marked too.
    markReady(node);
}

}  // namespace foldrune::fs
