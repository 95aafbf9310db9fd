// SPDX-License-Identifier: GPL-3.0-or-later
#include "walk/WalkTree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "fs/ErrorText.h"
#include "walk/ExclusionRules.h"
#include "walk/Logging.h"
#include "walk/detail/DirListing.h"
#include "walk/detail/FdChain.h"
#include "walk/detail/KernelFileSystems.h"
#include "walk/detail/SubtreeReaders.h"
#include "walk/detail/WalkNode.h"

namespace foldrune::walk {

namespace {

// After this many folders read by the walk itself, a second thread starts reading ahead.
constexpr int kReadAheadAfter = 16;

// The walk samples every kProbeEvery-th folder it reads for reads that went to the disk; after
// kColdSamples such samples the tree counts as cold and the subtree readers start.
constexpr int kProbeEvery = 8;
constexpr int kColdSamples = 3;

}  // namespace

FileEntry Folder::file(std::uint32_t i) const {
    const detail::ListedFiles* files = static_cast<const detail::Node*>(node_)->files.get();
    if (!files || i >= files->records.size())
        return {};
    const detail::ListedFile& rec = files->records[i];
    FileEntry entry;
    entry.name = std::string_view(files->names).substr(rec.nameOffset, rec.nameLength);
    entry.present = rec.present;
    entry.tag = rec.tag;
    entry.info = rec.info;
    return entry;
}

namespace detail {

// One walk: the visiting thread's pre-order loop, and the optional reader that works through the
// same tree from its far end (last subfolders first) until the two meet. Each folder is read by
// whichever thread claims it first; the visiting thread waits for a folder the other is reading.
class TreeWalker {
  public:
    TreeWalker(const std::string& root, const WalkOptions& options, const std::atomic<bool>& stop,
               const FolderVisitor& visit)
        : root_(root),
          options_(options),
          stop_(stop),
          visit_(visit),
          chain_(root),
          reader_(options),
          coldSeen_(options.readAhead && options.subtreeReading == WalkOptions::SubtreeReading::Always) {}

    ~TreeWalker() {
        quit_.store(true, std::memory_order_relaxed);
        readers_.reset();
        if (ahead_.joinable())
            ahead_.join();
        releaseChildren(rootNode_);
    }

    void run();
    // Logs the folders the walk could not read, counted, with the first of them.
    void logUnreadable() const;

  private:
    struct Frame {
        Node* node;
        std::uint32_t next;           // index of the next subfolder to walk
        std::size_t pathEnd;          // length of path_ when this folder is the deepest
        std::uint32_t offerFrom = 0;  // subfolders before this one were considered for the readers
    };
    struct AheadFrame {
        Node* node;
        std::int64_t next;  // index of the next subfolder to read, counting down
        int level;
        bool walked;  // the walk claimed this folder itself
    };

    bool visitNode(Node& node, int level);
    // Notes for the log what the visit of node tells: a folder not read, a mount not entered.
    void noteForLog(const Node& node);
    // Makes sure child (at level, below the deepest frame) has been reached; false when the
    // deepest frame's folder can no longer be opened. Sets fd to the child's descriptor when this
    // thread opened it.
    bool reach(Node& child, int level, int& fd);
    void childReturned(Frame& parent);
    void maybeStartReadAhead();
    // Samples the walk's own reads; once the tree is seen to be cold, the subtree readers start.
    void watchForDisk();
    // Offers the readers the nearest folders the walk has still to visit, as many as they want.
    void offerWork();
    void readAhead(int rootFd, FolderId rootId);
    bool quitting() const;
    // Waits until the walk has read node; false when the walk ends or stops first.
    bool awaitWalk(Node& node) const;

    const std::string& root_;
    const WalkOptions& options_;
    const std::atomic<bool>& stop_;
    const FolderVisitor& visit_;

    Node rootNode_;
    std::optional<KernelMounts> mounts_;
    std::string path_;  // statusPrefix + the current folder's path
    std::size_t prefixLength_ = 0;
    std::vector<Frame> frames_;
    // Frames below this index have no subfolder left to offer the readers: offerWork starts above
    // them, so a walk down a long chain of single folders does not look at every level each time.
    std::size_t offeredBelow_ = 0;
    FdChain chain_;
    ThreadReader reader_;
    FolderId rootId_;
    int readsByWalk_ = 0;
    bool aheadTried_ = false;
    DiskReadProbe probe_;
    int coldSamples_ = 0;
    bool coldSeen_ = false;
    std::unique_ptr<SubtreeReaders> readers_;
    std::size_t unreadable_ = 0;  // folders that exist but could not be read
    std::string firstUnreadable_;
    int firstReadError_ = 0;

    std::thread ahead_;
    std::atomic<bool> quit_{false};
    std::atomic<bool> aheadDone_{false};
};

void TreeWalker::run() {
    if (root_.empty())
        return;
    int rootFd = fs::openFolder(root_, O_RDONLY).release();
    if (rootFd < 0) {
        const int error = errno;
        rootNode_.exists = fs::FolderExists(root_);
        rootNode_.readError = static_cast<std::int16_t>(error);
    } else {
        rootNode_.exists = true;
        rootId_ = folderIdOf(rootFd);
        if (options_.listLevels >= 0) {
            reader_.list(rootFd, rootNode_);
        }
    }
    rootNode_.state.store(kReady, std::memory_order_relaxed);
    if (!rootNode_.exists)
        return;

    path_.assign(options_.statusPrefix);
    prefixLength_ = path_.size();
    path_ += root_;
    bool descend = visitNode(rootNode_, 0);
    if (!descend || rootNode_.childCount == 0) {
        if (rootFd >= 0)
            ::close(rootFd);
        return;
    }
    // Children are joined to the root without its trailing separators ("/" itself gives "/name").
    while (path_.size() > prefixLength_ && path_.back() == '/')
        path_.pop_back();
    chain_.push(nullptr, rootFd, rootId_);
    frames_.push_back({&rootNode_, 0, path_.size()});
    // Read once per walk that lists subfolders, before a second thread may read any.
    if (options_.listLevels >= 1)
        mounts_.emplace();

    while (!frames_.empty()) {
        Frame& frame = frames_.back();
        if (frame.next >= frame.node->childCount) {
            Node* done = frame.node;
            frames_.pop_back();
            offeredBelow_ = std::min(offeredBelow_, frames_.size());
            chain_.pop();
            if (!readers_ && (!ahead_.joinable() || aheadDone_.load(std::memory_order_acquire)))
                releaseChildren(*done);
            if (!frames_.empty())
                childReturned(frames_.back());
            continue;
        }
        Node& child = frame.node->children[frame.next++];
        const int level = static_cast<int>(frames_.size());
        int fd = -1;
        if (!reach(child, level, fd)) {
            frame.next = frame.node->childCount;  // the rest of this listing cannot be walked
            continue;
        }
        if (!child.exists) {
            childReturned(frame);
            continue;
        }
        const std::size_t pathEnd = frame.pathEnd;  // frame may move when a frame is pushed
        path_.resize(pathEnd);
        path_ += '/';
        path_ += child.name;
        if (visitNode(child, level) && child.childCount > 0) {
            chain_.push(&child.name, fd);
            frames_.push_back({&child, 0, path_.size()});
            maybeStartReadAhead();
            offerWork();
        } else {
            if (fd >= 0)
                ::close(fd);
            childReturned(frames_.back());
        }
    }
}

bool TreeWalker::reach(Node& child, int level, int& fd) {
    if (child.link)
        return true;
    if (level > options_.listLevels) {
        int parentFd = chain_.top();
        if (parentFd < 0)
            return false;
        child.exists = isFolderAt(parentFd, child.name.c_str());
        return true;
    }
    // A thread reading ahead may give a folder back unread (it ran out of descriptors): then the
    // walk claims it again and reads it itself.
    for (;;) {
        const ReadClaim claim = claimAndRead(
            child, [this] { return chain_.top(); }, *mounts_, reader_, /*mayGiveBack=*/false, fd);
        if (claim == ReadClaim::NoParent)
            return false;
        if (claim == ReadClaim::Read) {
            ++readsByWalk_;
            watchForDisk();
            offerWork();
            return true;
        }
        if (awaitRead(child))
            return true;
    }
}

bool TreeWalker::visitNode(Node& node, int level) {
    Folder folder;
    folder.node_ = &node;
    folder.status_ = path_;
    folder.path_ = folder.status_.substr(prefixLength_);
    folder.level_ = level;
    folder.isLink_ = node.link || node.becameLink || node.kernelFs;
    folder.listed_ = node.listed;
    folder.fileCount_ = node.fileCount;
    folder.folderCount_ = node.childCount;
    folder.leftOut_ = node.leftOut;
    if (node.readError != 0 || node.kernelFs) [[unlikely]]
        noteForLog(node);
    bool descend = visit_(folder);
    node.files.reset();  // the file records are not needed any more; the subfolders are
    return descend && node.listed;
}

void TreeWalker::noteForLog(const Node& node) {
    const std::string_view path = std::string_view(path_).substr(prefixLength_);
    if (node.kernelFs) {
        qCDebug(lcWalk, "not entering %.*s: a kernel file system is mounted there", int(path.size()),
                path.data());
        return;
    }
    if (unreadable_++ == 0) {
        firstUnreadable_ = path;
        firstReadError_ = node.readError;
    }
}

void TreeWalker::logUnreadable() const {
    if (unreadable_ > 0)
        qCDebug(lcWalk, "walk of %s: %zu folders could not be read, the first %s: %s", root_.c_str(),
                unreadable_, firstUnreadable_.c_str(), fs::errorText(firstReadError_).c_str());
}

void TreeWalker::childReturned(Frame& parent) {
    if (stop_.load(std::memory_order_acquire))
        parent.next = parent.node->childCount;
}

void TreeWalker::maybeStartReadAhead() {
    if (aheadTried_ || !options_.readAhead || readsByWalk_ < kReadAheadAfter)
        return;
    aheadTried_ = true;
    static const bool severalCores = std::thread::hardware_concurrency() >= 2;
    if (!severalCores)
        return;
    int rootFd = fs::openFolder(root_, O_RDONLY).release();
    if (rootFd < 0)
        return;
    FolderId id = folderIdOf(rootFd);
    if (!id.known || id.dev != rootId_.dev || id.ino != rootId_.ino) {
        ::close(rootFd);
        return;
    }
    ahead_ = std::thread([this, rootFd, id] { readAhead(rootFd, id); });
}

void TreeWalker::watchForDisk() {
    if (coldSeen_ || !options_.readAhead ||
        options_.subtreeReading != WalkOptions::SubtreeReading::WhenCold || readsByWalk_ % kProbeEvery != 0)
        return;
    if (probe_.wentToDisk() && ++coldSamples_ >= kColdSamples)
        coldSeen_ = true;
}

void TreeWalker::offerWork() {
    if (!readers_) {
        if (!coldSeen_ || !mounts_ || frames_.empty() || stop_.load(std::memory_order_relaxed))
            return;
        readers_ = std::make_unique<SubtreeReaders>(options_, *mounts_, stop_);
        qCDebug(lcWalk, "walk of %s: reading subtrees ahead on %d threads, %s", root_.c_str(),
                SubtreeReaders::kThreads,
                options_.subtreeReading == WalkOptions::SubtreeReading::Always ? "as asked"
                                                                               : "its reads go to the disk");
    }
    // The deepest folder's subfolders first: they are the walk's next steps.
    for (std::size_t i = frames_.size(); i-- > offeredBelow_ && readers_->wantsWork();) {
        Frame& frame = frames_[i];
        const int level = static_cast<int>(i) + 1;
        if (level > options_.listLevels)
            continue;
        frame.offerFrom = std::max(frame.offerFrom, frame.next);
        int parentFd = -1;
        for (; frame.offerFrom < frame.node->childCount && readers_->wantsWork(); ++frame.offerFrom) {
            Node& child = frame.node->children[frame.offerFrom];
            if (child.link || child.state.load(std::memory_order_relaxed) != kUnclaimed)
                continue;
            if (parentFd < 0 && (parentFd = chain_.openAt(i)) < 0)
                break;
            readers_->offer(parentFd, child, level);
        }
    }
    const auto allOffered = [](const Frame& frame) {
        return std::max(frame.offerFrom, frame.next) >= frame.node->childCount;
    };
    while (offeredBelow_ < frames_.size() && allOffered(frames_[offeredBelow_]))
        ++offeredBelow_;
}

void TreeWalker::readAhead(int rootFd, FolderId rootId) {
    FdChain chain(root_);
    chain.push(nullptr, rootFd, rootId);
    ThreadReader reader(options_);
    std::vector<AheadFrame> frames{{&rootNode_, std::int64_t(rootNode_.childCount) - 1, 0, true}};
    // Frames below this index have nothing left to read: the walk has been there.
    std::size_t floor = 0;
    while (frames.size() > floor && !quitting()) {
        AheadFrame& frame = frames.back();
        if (frame.next < 0) {
            frames.pop_back();
            chain.pop();
            continue;
        }
        const bool firstOfWalked = frame.walked && frame.next == 0;
        Node& child = frame.node->children[frame.next--];
        const int level = frame.level + 1;
        if (child.link || level > options_.listLevels)
            continue;
        int fd = -1;
        bool walked = true;
        if (!firstOfWalked) {
            // The first subfolder of a folder the walk has reached is the walk's next step: it is
            // left to the walk. Any other is read here unless the walk has claimed it already.
            const ReadClaim claim = claimAndRead(
                child, [&chain] { return chain.top(); }, *mounts_, reader, /*mayGiveBack=*/true, fd);
            if (claim == ReadClaim::NoParent || claim == ReadClaim::GivenBack)
                break;
            walked = claim == ReadClaim::Taken;
            // The walk has come this far: everything before this folder is its own.
            if (walked)
                floor = frames.size();
        }
        if (walked && !awaitWalk(child))
            break;
        if (child.listed && child.childCount > 0 && level < options_.listLevels) {
            chain.push(&child.name, fd);
            frames.push_back({&child, std::int64_t(child.childCount) - 1, level, walked});
        } else if (fd >= 0) {
            ::close(fd);
        }
    }
    aheadDone_.store(true, std::memory_order_release);
}

bool TreeWalker::quitting() const {
    return quit_.load(std::memory_order_relaxed) || stop_.load(std::memory_order_relaxed);
}

bool TreeWalker::awaitWalk(Node& node) const {
    // The walk does not wake this thread: it polls, backing off, so that following the walk down
    // a chain of single subfolders costs the walk nothing.
    auto pause = std::chrono::microseconds(20);
    for (int round = 0; node.state.load(std::memory_order_acquire) != kReady; ++round) {
        if (quitting())
            return false;
        if (round < 50) {
            std::this_thread::yield();
        } else {
            std::this_thread::sleep_for(pause);
            pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(2));
        }
    }
    return true;
}

}  // namespace detail

void walkTree(const std::string& root, const WalkOptions& options, const std::atomic<bool>& stop,
              const FolderVisitor& visit) {
    detail::TreeWalker walker(root, options, stop, visit);
    walker.run();
    walker.logUnreadable();
}

void leaveOutByRules(WalkOptions& options, std::string_view root, std::atomic<std::uint64_t>& leftOut) {
    options.leaveOut = currentExclusions()->rulesFor(root);
    options.leftOut = &leftOut;
}

}  // namespace foldrune::walk
