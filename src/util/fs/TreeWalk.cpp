#include "util/fs/TreeWalk.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "util/fs/DirListing.h"
#include "util/fs/FdChain.h"
#include "util/fs/KernelFileSystems.h"
#include "util/fs/ReadAheadPool.h"
#include "util/fs/WalkNode.h"

namespace foldrune::fs {

namespace {

// Folders the walk reads itself before threads start reading ahead (unless a read goes to the disk).
constexpr int kReadAheadAfter = 16;

}  // namespace

FileEntry Folder::file(std::uint32_t i) const {
    const ListedFiles* files = static_cast<const Node*>(node_)->files.get();
    if (!files || i >= files->records.size())
        return {};
    const ListedFile& rec = files->records[i];
    FileEntry entry;
    entry.name = std::string_view(files->names).substr(rec.nameOffset, rec.nameLength);
    entry.present = rec.present;
    entry.info = rec.info;
    return entry;
}

// One walk: the visiting thread's pre-order loop. With read-ahead, a pool of threads reads the
// folders the loop will reach next; each folder is read by whichever thread claims it first, and the
// loop waits for a folder another thread is reading.
class TreeWalker {
  public:
    TreeWalker(const std::string& root, const WalkOptions& options, const std::atomic<bool>& stop,
               const FolderVisitor& visit)
        : root_(root), options_(options), stop_(stop), visit_(visit), chain_(root) {}

    ~TreeWalker() {
        pool_.reset();
        releaseChildren(rootNode_);
    }

    void run();

  private:
    struct Frame {
        Node* node;
        std::uint32_t next;   // index of the next subfolder to walk
        std::size_t pathEnd;  // length of path_ when this folder is the deepest
    };

    bool visitNode(Node& node, int level);
    // Makes sure child (at level, below the deepest frame) has been reached; false when the
    // deepest frame's folder can no longer be opened. Sets fd to the child's descriptor when this
    // thread opened it.
    bool reach(Node& child, int level, int& fd);
    // The rest of the deepest frame's subfolders will not be walked.
    void endListing(Frame& frame);
    void childReturned(Frame& parent);
    // The place in the walk's order of the subfolder the deepest frame is at.
    const std::vector<std::uint32_t>& keyOfCurrent();

    const std::string& root_;
    const WalkOptions& options_;
    const std::atomic<bool>& stop_;
    const FolderVisitor& visit_;

    Node rootNode_;
    std::optional<KernelMounts> mounts_;
    std::string path_;  // statusPrefix + the current folder's path
    std::size_t prefixLength_ = 0;
    std::vector<Frame> frames_;
    FdChain chain_;
    DirReader reader_;
    Listing scratch_;
    FolderId rootId_;
    int readsByWalk_ = 0;
    std::vector<std::uint32_t> key_;
    std::optional<DiskReadProbe> probe_;
    std::unique_ptr<ReadAheadPool> pool_;
};

void TreeWalker::run() {
    if (root_.empty())
        return;
    int rootFd = openFolder(root_, O_RDONLY).release();
    if (rootFd < 0) {
        rootNode_.exists = FolderExists(root_);
    } else {
        rootNode_.exists = true;
        rootId_ = folderIdOf(rootFd);
        if (options_.listLevels >= 0) {
            reader_.read(rootFd, options_.statFiles, options_.fileNames, scratch_);
            fill(rootNode_, scratch_);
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
    // Read once per walk that lists subfolders, before another thread may read any.
    if (options_.listLevels >= 1) {
        mounts_.emplace();
        if (options_.readAhead) {
            probe_.emplace();
            pool_ = std::make_unique<ReadAheadPool>(options_, stop_, *mounts_);
            pool_->offerChildren(rootNode_, rootFd, key_, 0);
            pool_->adjust(false, false);
        }
    }

    while (!frames_.empty()) {
        Frame& frame = frames_.back();
        if (frame.next >= frame.node->childCount) {
            Node* done = frame.node;
            frames_.pop_back();
            chain_.pop();
            if (!pool_ || pool_->mayFree())
                releaseChildren(*done);
            if (!frames_.empty())
                childReturned(frames_.back());
            continue;
        }
        Node& child = frame.node->children[frame.next++];
        const int level = static_cast<int>(frames_.size());
        int fd = -1;
        if (!reach(child, level, fd)) {
            --frame.next;
            endListing(frame);  // the rest of this listing cannot be walked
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
        } else {
            if (pool_)
                pool_->prune(child, 0);
            if (fd >= 0)
                ::close(fd);
            childReturned(frames_.back());
        }
    }
}

const std::vector<std::uint32_t>& TreeWalker::keyOfCurrent() {
    key_.clear();
    for (const Frame& f : frames_)
        key_.push_back(f.next - 1);
    return key_;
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
    int seen = child.state.load(std::memory_order_acquire);
    if (seen == kUnclaimed) {
        int parentFd = chain_.top();
        if (parentFd < 0)
            return false;
        if (child.state.compare_exchange_strong(seen, kClaimed, std::memory_order_acq_rel)) {
            const bool watch = pool_ && pool_->growing();
            if (watch)
                probe_->wentToDisk();
            fd = readChild(parentFd, child, options_, *mounts_, reader_, scratch_);
            markReady(child);
            ++readsByWalk_;
            if (pool_) {
                if (level < ReadAheadPool::kMaxLevel)
                    pool_->offerChildren(child, fd, keyOfCurrent(), level);
                pool_->adjust(watch && probe_->wentToDisk(), readsByWalk_ >= kReadAheadAfter);
            }
            return true;
        }
    }
    if (pool_)
        pool_->adjust(false, readsByWalk_ >= kReadAheadAfter);
    waitReady(child, seen);
    return true;
}

bool TreeWalker::visitNode(Node& node, int level) {
    if (pool_)
        pool_->reached(node);
    Folder folder;
    folder.node_ = &node;
    folder.status_ = path_;
    folder.path_ = folder.status_.substr(prefixLength_);
    folder.level_ = level;
    folder.isLink_ = node.link || node.kernelFs;
    folder.listed_ = node.listed;
    folder.fileCount_ = node.fileCount;
    folder.folderCount_ = node.childCount;
    bool descend = visit_(folder);
    node.files.reset();  // the file records are not needed any more; the subfolders are
    return descend && node.listed;
}

void TreeWalker::endListing(Frame& frame) {
    if (pool_)
        pool_->prune(*frame.node, frame.next);
    frame.next = frame.node->childCount;
}

void TreeWalker::childReturned(Frame& parent) {
    if (stop_.load(std::memory_order_acquire))
        endListing(parent);
}

void WalkTree(const std::string& root, const WalkOptions& options, const std::atomic<bool>& stop,
              const FolderVisitor& visit) {
    TreeWalker walker(root, options, stop, visit);
    walker.run();
}

}  // namespace foldrune::fs
