// SPDX-License-Identifier: GPL-3.0-or-later
#include "walk/detail/WalkNode.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "walk/WalkTree.h"

namespace foldrune::walk::detail {

// Reads folders into tree nodes and passes the finished nodes between threads. readChild opens a
// child below its parent, records why it could not be entered, or lets the ThreadReader list it
// into a reused scratch listing, which is tagged if wanted and then emptied into the node by fill.
// The node's result fields are plain data, so they must be written before markReady publishes
// them; awaitRead returns true only after seeing that store. giveBack instead returns a claimed
// node to the unclaimed state.
void fill(Node& node, Listing& listing) {
    node.listed = listing.complete;
    node.fileCount = listing.fileCount;
    node.leftOut = listing.leftOut > 0;
    node.readError = static_cast<std::int16_t>(listing.error);
    if (!listing.files.records.empty()) {
        node.files = std::make_unique<ListedFiles>();
        // Copied rather than moved, so the scratch listing keeps its grown buffers for the next
        // folder.
        node.files->records.assign(listing.files.records.begin(), listing.files.records.end());
        node.files->names = listing.files.names;
    }
    std::vector<SubfolderEntry>& subs = listing.subfolders;
    node.childCount = static_cast<std::uint32_t>(subs.size());
    if (!subs.empty()) {
        // The array never grows, so pointers to children held by other threads stay valid.
        node.children = std::make_unique<Node[]>(subs.size());
        for (std::size_t i = 0; i < subs.size(); ++i) {
            node.children[i].name = std::move(subs[i].name);
            node.children[i].link = subs[i].link;
            // A link was already followed to a folder during listing; a plain subfolder is
            // confirmed only when readChild opens it.
            node.children[i].exists = subs[i].link;
        }
    }
    listing.clear();
}

ThreadReader::ThreadReader(const WalkOptions& options)
    : options_(options), tagger_(options.fileNames && options.makeTagger ? options.makeTagger() : nullptr) {}

ThreadReader::~ThreadReader() = default;

void ThreadReader::list(int fd, Node& node) {
    dir_.read(fd, options_.statFiles, options_.fileNames, scratch_, options_.leaveOut.get());
    if (options_.leftOut && scratch_.leftOut > 0)
        options_.leftOut->fetch_add(scratch_.leftOut, std::memory_order_relaxed);
    // Must run before fill, which clears the scratch names that the tagger's views point into.
    if (tagger_) {
        const std::string_view names = scratch_.files.names;
        for (ListedFile& rec : scratch_.files.records)
            rec.tag = tagger_->tag(names.substr(rec.nameOffset, rec.nameLength));
    }
    fill(node, scratch_);
}

// Takes the tree apart with a list of pending arrays. Each array is destroyed only after its
// nodes' own children have been moved out, so a very deep tree cannot exhaust the stack through
// nested destructors.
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

// Returns the child's open descriptor, which the caller must close, even when listing it failed;
// -1 means it was not entered.
int readChild(int parentFd, Node& child, const KernelMounts& mounts, ThreadReader& reader,
              bool* noDescriptor) {
    const char* name = child.name.c_str();
    int fd = ::openat(parentFd, name, kFolderOpenFlags);
    // Running out of descriptors says nothing about the folder, so the child is left untouched for
    // a later attempt. Without noDescriptor the same failure is handled like any other below.
    if (fd < 0 && noDescriptor && (errno == EMFILE || errno == ENFILE)) {
        *noDescriptor = true;
        return -1;
    }
    if (fd < 0) {
        // Saved because the checks that follow make system calls that can change errno.
        const int error = errno;
        child.exists = isFolderAt(parentFd, name);
        if (child.exists) {
            struct stat st {};
            child.becameLink =
                ::fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
            if (!child.becameLink)
                child.readError = static_cast<std::int16_t>(error);
        }
        return -1;
    }
    child.exists = true;
    // Checked before listing, so nothing inside a kernel file system is read.
    if (!entersSubfolder(mounts, parentFd, fd, child.name)) {
        child.kernelFs = true;
        ::close(fd);
        return -1;
    }
    reader.list(fd, child);
    return fd;
}

void markReady(Node& node) {
    node.state.store(kReady, std::memory_order_release);
    node.state.notify_all();
}

void giveBack(Node& node) {
    node.state.store(kUnclaimed, std::memory_order_release);
    node.state.notify_all();
}

// Returns false when the claim was given back, leaving the node for the caller to claim. The loop
// is needed because another thread may claim it again between the wake-up and the load.
bool awaitRead(Node& node) {
    int seen = node.state.load(std::memory_order_acquire);
    while (seen == kClaimed) {
        node.state.wait(kClaimed, std::memory_order_acquire);
        seen = node.state.load(std::memory_order_acquire);
    }
    return seen == kReady;
}

}  // namespace foldrune::walk::detail
