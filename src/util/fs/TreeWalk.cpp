#include "util/fs/TreeWalk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "util/fs/DirListing.h"
#include "util/fs/FdChain.h"
#include "util/fs/KernelFileSystems.h"

namespace foldrune::fs {

namespace {

// Who has read a folder: nobody yet, one thread is reading it, or its listing is ready.
enum : int { kUnclaimed = 0, kClaimed = 1, kReady = 2 };

// After this many folders read by the walk itself, a second thread starts reading ahead.
constexpr int kReadAheadAfter = 16;

constexpr int kOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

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
void fill(Node& node, Listing& listing) {
    node.listed = listing.complete;
    node.fileCount = listing.fileCount;
    if (!listing.files.records.empty()) {
        node.files = std::make_unique<ListedFiles>();
        node.files->records.assign(listing.files.records.begin(), listing.files.records.end());
        node.files->names = listing.files.names;
    }
    std::vector<SubfolderEntry>& subs = listing.subfolders;
    node.childCount = static_cast<std::uint32_t>(subs.size());
    if (!subs.empty()) {
        node.children = std::make_unique<Node[]>(subs.size());
        for (std::size_t i = 0; i < subs.size(); ++i) {
            node.children[i].name = std::move(subs[i].name);
            node.children[i].link = subs[i].link;
            node.children[i].exists = subs[i].link;
        }
    }
    listing.clear();
}

// Frees the subtree below node without recursion, so no depth of nesting can exhaust the stack.
void releaseChildren(Node& node) {
    std::vector<std::unique_ptr<Node[]>> pending;
    std::vector<std::uint32_t> counts;
    if (node.children) {
        pending.push_back(std::move(node.children));
        counts.push_back(node.childCount);
    }
    node.childCount = 0;
    while (!pending.empty()) {
        std::unique_ptr<Node[]> array = std::move(pending.back());
        std::uint32_t count = counts.back();
        pending.pop_back();
        counts.pop_back();
        for (std::uint32_t i = 0; i < count; ++i) {
            if (array[i].children) {
                pending.push_back(std::move(array[i].children));
                counts.push_back(array[i].childCount);
            }
        }
    }
}

bool isFolderAt(int dirFd, const char* name) {
    struct stat st {};
    return ::fstatat(dirFd, name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

// Opens and lists a subfolder found in an earlier listing. Returns its descriptor, or -1 when it
// is not read: then it either is gone (exists stays false), became a link to a folder, cannot be
// read, or is the root of a kernel virtual file system, which is not entered.
int readChild(int parentFd, Node& child, const WalkOptions& options, const KernelMounts& mounts,
              DirReader& reader, Listing& scratch) {
    const char* name = child.name.c_str();
    int fd = ::openat(parentFd, name, kOpenFlags);
    if (fd < 0) {
        child.exists = isFolderAt(parentFd, name);
        if (child.exists) {
            struct stat st {};
            child.becameLink =
                ::fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
        }
        return -1;
    }
    child.exists = true;
    if (!entersSubfolder(mounts, parentFd, fd, child.name)) {
        child.kernelFs = true;
        ::close(fd);
        return -1;
    }
    reader.read(fd, options.statFiles, options.fileNames, scratch);
    fill(child, scratch);
    return fd;
}

void waitReady(Node& node, int seen) {
    while (seen != kReady) {
        node.state.wait(seen, std::memory_order_acquire);
        seen = node.state.load(std::memory_order_acquire);
    }
}

void markReady(Node& node) {
    node.state.store(kReady, std::memory_order_release);
    node.state.notify_all();
}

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

// One walk: the visiting thread's pre-order loop, and the optional reader that works through the
// same tree from its far end (last subfolders first) until the two meet. Each folder is read by
// whichever thread claims it first; the visiting thread waits for a folder the other is reading.
class TreeWalker {
  public:
    TreeWalker(const std::string& root, const WalkOptions& options, const std::atomic<bool>& stop,
               const FolderVisitor& visit)
        : root_(root), options_(options), stop_(stop), visit_(visit), chain_(root) {}

    ~TreeWalker() {
        quit_.store(true, std::memory_order_relaxed);
        if (ahead_.joinable())
            ahead_.join();
        releaseChildren(rootNode_);
    }

    void run();

  private:
    struct Frame {
        Node* node;
        std::uint32_t next;   // index of the next subfolder to walk
        std::size_t pathEnd;  // length of path_ when this folder is the deepest
    };
    struct AheadFrame {
        Node* node;
        std::int64_t next;  // index of the next subfolder to read, counting down
        int level;
        bool walked;  // the walk claimed this folder itself
    };

    bool visitNode(Node& node, int level);
    // Makes sure child (at level, below the deepest frame) has been reached; false when the
    // deepest frame's folder can no longer be opened. Sets fd to the child's descriptor when this
    // thread opened it.
    bool reach(Node& child, int level, int& fd);
    void childReturned(Frame& parent);
    void maybeStartReadAhead();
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
    FdChain chain_;
    DirReader reader_;
    Listing scratch_;
    FolderId rootId_;
    int readsByWalk_ = 0;
    bool aheadTried_ = false;

    std::thread ahead_;
    std::atomic<bool> quit_{false};
    std::atomic<bool> aheadDone_{false};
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
    // Read once per walk that lists subfolders, before a second thread may read any.
    if (options_.listLevels >= 1)
        mounts_.emplace();

    while (!frames_.empty()) {
        Frame& frame = frames_.back();
        if (frame.next >= frame.node->childCount) {
            Node* done = frame.node;
            frames_.pop_back();
            chain_.pop();
            if (!ahead_.joinable() || aheadDone_.load(std::memory_order_acquire))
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
    int seen = child.state.load(std::memory_order_acquire);
    if (seen == kUnclaimed) {
        int parentFd = chain_.top();
        if (parentFd < 0)
            return false;
        if (child.state.compare_exchange_strong(seen, kClaimed, std::memory_order_acq_rel)) {
            fd = readChild(parentFd, child, options_, *mounts_, reader_, scratch_);
            markReady(child);
            ++readsByWalk_;
            return true;
        }
    }
    waitReady(child, seen);
    return true;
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
    bool descend = visit_(folder);
    node.files.reset();  // the file records are not needed any more; the subfolders are
    return descend && node.listed;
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
    int rootFd = openFolder(root_, O_RDONLY).release();
    if (rootFd < 0)
        return;
    FolderId id = folderIdOf(rootFd);
    if (!id.known || id.dev != rootId_.dev || id.ino != rootId_.ino) {
        ::close(rootFd);
        return;
    }
    ahead_ = std::thread([this, rootFd, id] { readAhead(rootFd, id); });
}

void TreeWalker::readAhead(int rootFd, FolderId rootId) {
    FdChain chain(root_);
    chain.push(nullptr, rootFd, rootId);
    DirReader reader;
    Listing scratch;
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
            int seen = child.state.load(std::memory_order_acquire);
            if (seen == kUnclaimed) {
                int parentFd = chain.top();
                if (parentFd < 0)
                    break;
                if (child.state.compare_exchange_strong(seen, kClaimed, std::memory_order_acq_rel)) {
                    fd = readChild(parentFd, child, options_, *mounts_, reader, scratch);
                    markReady(child);
                    walked = false;
                }
            }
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

void WalkTree(const std::string& root, const WalkOptions& options, const std::atomic<bool>& stop,
              const FolderVisitor& visit) {
    TreeWalker walker(root, options, stop, visit);
    walker.run();
}

}  // namespace foldrune::fs
