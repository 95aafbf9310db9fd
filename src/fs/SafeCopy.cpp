// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/SafeCopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <random>
#include <thread>
#include <utility>

namespace foldrune::fs {

namespace {

// Writes a link or regular file into a destination folder under a random temporary name and
// reports the result, leaving the final name to the caller. writeTemporaryCopy chooses by the mode
// in st: a link is made anew from its target, a regular file is opened, compared with st, watched
// and then copied. The TemporaryCopy in the outcome owns the new entry, so a copy abandoned midway
// is unlinked with it. Runs and the cleanup of leftovers keep apart through flock on the folder,
// shared for the one and exclusive for the other.
constexpr std::string_view kTemporaryCopyPrefix = ".foldrune-";

bool letterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string temporaryCopyName() {
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name(kTemporaryCopyPrefix);
    // The - 1 leaves out the terminating NUL, so 62 characters can be drawn.
    for (int i = 0; i < 6; ++i)
        name += kChars[engine() % (sizeof kChars - 1)];
    return name;
}

// Creates an entry under a fresh temporary name with create (which answers 0 or an errno, EEXIST
// for a name that is taken); the name, or "" with error set.
template <typename Create>
std::string createFresh(Create create, int& error) {
    // Only a taken name is tried again; after 100 of them error is still EEXIST.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = temporaryCopyName();
        error = create(name);
        if (error == 0)
            return name;
        if (error != EEXIST)
            return {};
    }
    return {};
}

CopyOutcome copyLink(int sourceFolder, const std::string& name, const struct stat& st, int destination) {
    CopyOutcome out;
    const std::string temp = createFresh(
        [&](const std::string& candidate) {
            return copyLinkAs(sourceFolder, name, st, destination, candidate);
        },
        out.error);
    if (temp.empty()) {
        if (out.error == EAGAIN) {  // replaced by another link since its look
            out.kind = CopyOutcome::Changed;
            out.error = 0;
        }
        return out;
    }
    out.copy = TemporaryCopy(destination, temp);
    out.kind = CopyOutcome::Done;
    return out;
}

// kind starts as Failed, so the returns that set nothing but error report a failure.
CopyOutcome copyRegular(int sourceFolder, const std::string& name, const struct stat& st, int destination,
                        const std::atomic<bool>& stop, const ChunkCopier& copier, CopyFlush flush) {
    CopyOutcome out;
    // O_NOFOLLOW: a link put in the file's place meanwhile is refused, not followed. O_NONBLOCK:
    // a pipe put there is opened without waiting for a writer, then refused below.
    UniqueFd in(
        ::openat(sourceFolder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (!in.valid() || ::fstat(in.get(), &opened) != 0) {
        out.error = errno;
        // O_NOFOLLOW makes openat fail with ELOOP on a link; error keeps that value beside
        // Changed.
        out.kind = out.error == ELOOP ? CopyOutcome::Changed : CopyOutcome::Failed;
        return out;
    }
    // An inode number is unique only within its file system, so the device is compared too.
    if (!S_ISREG(opened.st_mode) || opened.st_ino != st.st_ino || opened.st_dev != st.st_dev) {
        out.kind = CopyOutcome::Changed;  // replaced between the look and the open
        return out;
    }
    ::fcntl(in.get(), F_SETFL, ::fcntl(in.get(), F_GETFL) & ~O_NONBLOCK);
    // The watch owns the descriptor from here and starts before the first byte is read, so a write
    // during the copy shows. Without a lease (Unavailable) the copy goes on, judged by size and
    // times.
    SourceWatch watch(std::move(in), opened);
    if (watch.lease() == SourceWatch::Lease::InUse) {
        out.kind = CopyOutcome::InUse;
        return out;
    }
    UniqueFd copy;
    const std::string temp = createFresh(
        [&](const std::string& candidate) {
            // O_EXCL turns a taken name into EEXIST, which createFresh answers with another name.
            // Mode 0600 keeps other users out until the attributes are copied.
            copy.reset(::openat(destination, candidate.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            return copy.valid() ? 0 : errno;
        },
        out.error);
    if (temp.empty())
        return out;
    // From here each return hands the file to out.copy, which unlinks it unless the caller keeps
    // it.
    out.copy = TemporaryCopy(destination, temp);
    bool changed = false;
    const auto keepGoing = [&] {
        // Remembered outside the lambda, since Interrupted alone does not tell a changed source
        // from a raised stop flag.
        changed = !watch.unchanged();
        return !changed && !stop.load();
    };
    switch (copyData(watch.fd(), copy.get(), opened.st_size, copier, keepGoing, out.error)) {
        case DataCopy::Failed:
            return out;
        case DataCopy::Interrupted:
            out.kind = changed ? CopyOutcome::Changed : CopyOutcome::Stopped;
            return out;
        case DataCopy::Done:
            break;
    }
    // Comes after the data, because writing would move the modification time again, and before
    // fsync, so that the flush covers the attributes.
    copyFileAttributes(watch.fd(), copy.get(), opened);
    // A file system may report a failed write only at close, so that result counts as well.
    if ((flush == CopyFlush::Now && ::fsync(copy.get()) != 0) || !copy.close()) {
        out.error = errno;
        return out;
    }
    // Catches a write that came after the last keepGoing call.
    if (!watch.unchanged()) {
        out.kind = CopyOutcome::Changed;
        return out;
    }
    // Moving the watch out keeps the source's descriptor, and any lease on it, open until the
    // caller is done with the source.
    out.watch.emplace(std::move(watch));
    out.kind = CopyOutcome::Done;
    return out;
}

}  // namespace

bool isTemporaryCopyName(std::string_view name) {
    if (!name.starts_with(kTemporaryCopyPrefix))
        return false;
    name.remove_prefix(kTemporaryCopyPrefix.size());
    // ".foldrune-aB3xY9" passes with six characters; ".foldrune-a-b3x9" fails on its inner "-".
    return (name.size() == 6 || name.size() == 8) && std::all_of(name.begin(), name.end(), letterOrDigit);
}

std::size_t removeStaleCopies(const std::string& folder) {
    const UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir.valid() ? removeStaleCopies(dir.get()) : 0;
}

std::size_t removeStaleCopies(int folder) {
    // A description of its own: the lock below must not be one a run of this process holds.
    UniqueFd dir(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Held exclusively, no run is writing into the folder: every temporary copy is a leftover.
    if (!dir.valid() || ::flock(dir.get(), LOCK_EX | LOCK_NB) != 0)
        return 0;
    // closedir closes the descriptor it was given, so the listing gets a duplicate and dir stays
    // usable for fstatat and unlinkat.
    DIR* listing = ::fdopendir(::dup(dir.get()));
    if (!listing)
        return 0;
    std::size_t removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        if (!isTemporaryCopyName(entry->d_name))
            continue;
        struct stat st {};
        // Looks at a link itself, not its target; folders are left alone, and only entries really
        // unlinked are counted.
        if (::fstatat(dir.get(), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) && ::unlinkat(dir.get(), entry->d_name, 0) == 0) {
            ++removed;
        }
    }
    ::closedir(listing);
    return removed;
}

FolderInUse::FolderInUse(int folder) {
    // Waits about 200 ms at most, 1 ms a try; a negative folder or any other error ends it at
    // once. The lock belongs to the caller's open folder and lasts until that is closed or
    // unlocked.
    for (int attempt = 0; folder >= 0 && attempt < 200; ++attempt) {
        if (::flock(folder, LOCK_SH | LOCK_NB) == 0 || (errno != EWOULDBLOCK && errno != EINTR))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Emptying the other name leaves one owner; otherwise both destructors would unlink the same
// entry.
TemporaryCopy::TemporaryCopy(TemporaryCopy&& other) noexcept
    : folder_(other.folder_), name_(std::exchange(other.name_, {})) {}

TemporaryCopy& TemporaryCopy::operator=(TemporaryCopy&& other) noexcept {
    if (this != &other) {
        // The copy held so far is unlinked before its name is overwritten; the self-check keeps a
        // self-move from deleting it.
        remove();
        folder_ = other.folder_;
        name_ = std::exchange(other.name_, {});
    }
    return *this;
}

TemporaryCopy::~TemporaryCopy() {
    remove();
}

void TemporaryCopy::remove() {
    // folder_ is borrowed, not owned: the caller must keep that descriptor open for as long as a
    // name is held here.
    if (!name_.empty())
        ::unlinkat(folder_, name_.c_str(), 0);
    name_.clear();
}

int copyLinkAs(int sourceFolder, const std::string& name, const struct stat& st, int destination,
               const std::string& as) {
    // The spare byte reveals a longer target: with st_size 5 the buffer holds 6, and a result of 6
    // means the target may be cut off, hence EAGAIN.
    std::string target(static_cast<std::size_t>(st.st_size) + 1, '\0');
    const ssize_t len = ::readlinkat(sourceFolder, name.c_str(), target.data(), target.size());
    if (len < 0 || static_cast<std::size_t>(len) >= target.size())
        return len < 0 ? errno : EAGAIN;
    // readlinkat writes no terminating NUL, so the length it returned sets the end.
    target.resize(static_cast<std::size_t>(len));
    if (::symlinkat(target.c_str(), destination, as.c_str()) != 0)
        return errno;
    copyLinkAttributes(destination, as.c_str(), st);
    return 0;
}

CopyOutcome writeTemporaryCopy(int sourceFolder, const std::string& name, const struct stat& st,
                               int destination, const std::atomic<bool>& stop, const ChunkCopier& copier,
                               CopyFlush flush) {
    if (S_ISLNK(st.st_mode))
        return copyLink(sourceFolder, name, st, destination);
    if (S_ISREG(st.st_mode))
        return copyRegular(sourceFolder, name, st, destination, stop, copier, flush);
    CopyOutcome out;
    // kind stays Failed, and nothing has been created in the destination.
    out.error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;  // folders, pipes and devices are not files to copy
    return out;
}

}  // namespace foldrune::fs
