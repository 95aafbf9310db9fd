#include "copymove/SafeCopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string_view>
#include <thread>
#include <vector>

#include "copymove/FileNames.h"

namespace foldrune {

namespace {

constexpr std::size_t kChunk = 4u << 20;  // the stop flag is tested at least this often
constexpr const char* kTempPrefix = ".foldrune-";

class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void reset() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_;
};

std::string randomSuffix() {
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string out(8, 'x');
    for (char& c : out)
        c = kChars[engine() % (sizeof kChars - 1)];
    return out;
}

bool fallbackErrno(int e) {
    return e == EXDEV || e == ENOSYS || e == EINVAL || e == EOPNOTSUPP || e == EBADF;
}

ssize_t readWriteChunk(int in, int out, std::size_t len) {
    static thread_local std::vector<char> buffer(1u << 20);
    const std::size_t want = std::min(len, buffer.size());
    ssize_t got;
    do {
        got = ::read(in, buffer.data(), want);
    } while (got < 0 && errno == EINTR);
    if (got <= 0)
        return got;
    for (ssize_t done = 0; done < got;) {
        const ssize_t put = ::write(out, buffer.data() + done, static_cast<std::size_t>(got - done));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        done += put;
    }
    return got;
}

// A temporary name: the prefix, then six (a regular file's, from mkostemp) or eight (a link's)
// letters and digits.
bool isTemporaryCopyName(std::string_view name) {
    if (!name.starts_with(kTempPrefix))
        return false;
    name.remove_prefix(std::string_view(kTempPrefix).size());
    return (name.size() == 6 || name.size() == 8) && std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

// A shared lock on the destination folder for as long as a copy's temporary file may exist there,
// so that removeStaleCopies never takes a copy that is still being written. A lock that cannot be
// had soon (a folder that cannot be opened, a lock held for long) is done without: a temporary
// file removed meanwhile only makes that one copy fail.
class FolderInUse {
  public:
    explicit FolderInUse(const std::string& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        for (int attempt = 0; fd_.get() >= 0 && attempt < 200; ++attempt) {
            if (::flock(fd_.get(), LOCK_SH | LOCK_NB) == 0 || (errno != EWOULDBLOCK && errno != EINTR))
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

  private:
    Fd fd_;
};

// Removes the temporary file unless released.
struct TempName {
    std::string path;
    ~TempName() {
        if (!path.empty())
            ::unlink(path.c_str());
    }
};

// Takes the final name for the temporary file, never replacing anything unless asked to.
bool takeName(const std::string& temp, const std::string& target, bool replace, int& error) {
    if (replace) {
        if (::rename(temp.c_str(), target.c_str()) == 0)
            return true;
        error = errno;
        return false;
    }
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    error = errno;
    if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP)
        return false;
    // A file system without RENAME_NOREPLACE: a hard link fails as well when the name is taken.
    if (::link(temp.c_str(), target.c_str()) == 0) {
        ::unlink(temp.c_str());
        return true;
    }
    error = errno;
    return false;
}

// Gives the finished temporary file its name; the name it took, or "" with error set.
std::string commit(const CopyRequest& r, const std::string& temp, int& error) {
    if (r.commit != Commit::FreeName) {
        const std::string name = JoinName(r.base, r.ext);
        return takeName(temp, r.folder + name, r.commit == Commit::Replace, error) ? name : std::string();
    }
    for (unsigned n = 0;; ++n) {
        const std::string name = n == 0 ? JoinName(r.base, r.ext) : NumberedName(r.base, r.ext, n);
        const std::string target = r.folder + name;
        struct stat st;
        if (::lstat(target.c_str(), &st) == 0)
            continue;  // taken: the next number
        if (takeName(temp, target, false, error))
            return name;
        if (error != EEXIST)
            return {};  // taken meanwhile: try the next number; anything else ends it
        if (n == ~0u)
            return {};
    }
}

// Writes a copy of the open regular file in under a fresh temporary name in the folder.
CopyResult::Outcome copyRegular(int in, const struct stat& st, const CopyRequest& r, TempName& temp,
                                const std::atomic<bool>& stop, const ChunkCopier& copier, int& error) {
    std::string pattern = r.folder + kTempPrefix + "XXXXXX";
    Fd out(::mkostemp(pattern.data(), O_CLOEXEC));
    if (out.get() < 0) {
        error = errno;
        return CopyResult::Failed;
    }
    temp.path = pattern;
    for (;;) {
        if (stop.load())
            return CopyResult::Stopped;
        const ssize_t n = copier(in, out.get(), kChunk);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return CopyResult::Failed;
        }
    }
    struct stat now, written;
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (::fchmod(out.get(), st.st_mode & 0777) != 0 || ::futimens(out.get(), times) != 0 ||
        ::fsync(out.get()) != 0 || ::fstat(in, &now) != 0 || ::fstat(out.get(), &written) != 0) {
        error = errno;
        return CopyResult::Failed;
    }
    if (written.st_size != now.st_size || now.st_size != st.st_size) {
        error = EIO;  // the source changed while it was copied, or the copy came out short
        return CopyResult::Failed;
    }
    return CopyResult::Done;
}

// A link is copied as the link itself, under a fresh temporary name.
CopyResult::Outcome copyLink(const struct stat& st, const CopyRequest& r, TempName& temp, int& error) {
    std::string target(static_cast<std::size_t>(st.st_size) + 1, '\0');
    const ssize_t len = ::readlink(r.source.c_str(), target.data(), target.size());
    if (len < 0 || static_cast<std::size_t>(len) >= target.size()) {
        error = len < 0 ? errno : EIO;
        return CopyResult::Failed;
    }
    target.resize(static_cast<std::size_t>(len));
    for (int attempt = 0; attempt < 100; ++attempt) {
        // symlink() never replaces: a name taken meanwhile gives EEXIST and the next random name.
        const std::string pattern = r.folder + kTempPrefix + randomSuffix();
        if (::symlink(target.c_str(), pattern.c_str()) == 0) {
            temp.path = pattern;
            const struct timespec times[2] = {st.st_atim, st.st_mtim};
            ::utimensat(AT_FDCWD, pattern.c_str(), times, AT_SYMLINK_NOFOLLOW);
            return CopyResult::Done;
        }
        if (errno != EEXIST) {
            error = errno;
            return CopyResult::Failed;
        }
    }
    error = EEXIST;
    return CopyResult::Failed;
}

}  // namespace

ssize_t copyChunk(int in, int out, std::size_t len) {
    const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, len, 0);
    if (n >= 0 || !fallbackErrno(errno))
        return n;
    return readWriteChunk(in, out, len);
}

std::size_t removeStaleCopies(const std::string& folder) {
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Held exclusively, no copy into the folder is under way: every temporary file is a leftover.
    if (dir.get() < 0 || ::flock(dir.get(), LOCK_EX | LOCK_NB) != 0)
        return 0;
    DIR* listing = ::fdopendir(::dup(dir.get()));
    if (!listing)
        return 0;
    std::size_t removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        if (!isTemporaryCopyName(entry->d_name))
            continue;
        struct stat st;
        if (::fstatat(dir.get(), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) && ::unlinkat(dir.get(), entry->d_name, 0) == 0) {
            ++removed;
        }
    }
    ::closedir(listing);
    return removed;
}

bool syncFolder(const std::string& folder) {
    Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.get() >= 0 && ::fsync(fd.get()) == 0;
}

CopyResult SafeCopy(const CopyRequest& request, const std::atomic<bool>& stop, const ChunkCopier& copier) {
    CopyResult result;
    const FolderInUse inUse(request.folder);
    TempName temp;
    struct stat st;
    if (::lstat(request.source.c_str(), &st) != 0) {
        result.error = errno;
        return result;
    }
    CopyResult::Outcome outcome;
    if (S_ISLNK(st.st_mode)) {
        outcome = copyLink(st, request, temp, result.error);
    } else if (S_ISREG(st.st_mode)) {
        // O_NOFOLLOW: a link put in the file's place meanwhile is refused, not followed. O_NONBLOCK:
        // a pipe put there is opened without waiting for a writer, then refused below.
        Fd in(::open(request.source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat opened;
        if (in.get() < 0 || ::fstat(in.get(), &opened) != 0) {
            result.error = errno;
            return result;
        }
        if (!S_ISREG(opened.st_mode) || opened.st_ino != st.st_ino || opened.st_dev != st.st_dev) {
            result.error = EAGAIN;  // replaced between the look and the open
            return result;
        }
        ::fcntl(in.get(), F_SETFL, ::fcntl(in.get(), F_GETFL) & ~O_NONBLOCK);
        outcome = copyRegular(in.get(), opened, request, temp, stop, copier, result.error);
    } else {
        result.error =
            S_ISDIR(st.st_mode) ? EISDIR : EINVAL;  // folders, pipes and devices are not files to copy
        return result;
    }
    if (outcome != CopyResult::Done) {
        result.outcome = outcome;
        return result;
    }
    result.name = commit(request, temp.path, result.error);
    if (result.name.empty())
        return result;
    temp.path.clear();  // it has its name now
    syncFolder(request.folder);
    result.outcome = CopyResult::Done;
    result.sourceDevice = st.st_dev;
    result.sourceInode = st.st_ino;
    return result;
}

}  // namespace foldrune
