#include "catalogue/ListFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <vector>

#include "catalogue/ListFileFormat.h"
#include "util/Gb18030.h"

namespace foldrune {

namespace {

class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void reset() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    // Closes and answers whether the close reported no error.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

  private:
    int fd_;
};

std::string describe(const std::string& what, int err) {
    return what + ": " + std::strerror(err);
}

bool readAll(int fd, std::string& bytes) {
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.append(buf, static_cast<std::size_t>(n));
    }
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a save writes: a link is followed, so the file it names is the one replaced.
std::string saveTarget(const std::string& listFile) {
    struct stat st {};
    if (::lstat(listFile.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return listFile;
    char* real = ::realpath(listFile.c_str(), nullptr);
    if (!real)
        return listFile;
    std::string target = real;
    std::free(real);
    return target;
}

// Creates a new file beside target under a name no one uses; answers its descriptor and name.
int createTemporary(const std::string& target, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};
    const std::string folder = folderOf(target);
    const std::string base = target.substr(target.rfind('/') + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = folder + "/." + base + "." + std::to_string(::getpid()) + "-" +
                   std::to_string(counter.fetch_add(1)) + ".tmp";
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

void syncFolder(const std::string& folder) {
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());
}

std::vector<ListFileRow> rowsOf(const Catalogue& lv2) {
    std::vector<ListFileRow> rows;
    rows.reserve(lv2.count());
    for (std::size_t pos = 1; pos <= lv2.count(); ++pos) {
        rows.push_back({lv2.checked(pos), lv2.description(pos), lv2.path(pos)});
    }
    return rows;
}

// Whether a folder exists at each candidate's path. The tests are independent system calls, so a
// long list spreads them over a few threads; the answers do not depend on that.
std::vector<unsigned char> testFolders(const std::vector<ListFileFields>& candidates,
                                       const FolderExistsFn& folderExists) {
    constexpr std::size_t kChunk = 512;
    constexpr std::size_t kMinPerThread = 4096;
    const std::size_t n = candidates.size();
    std::vector<unsigned char> exists(n, 0);
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t begin; (begin = next.fetch_add(kChunk)) < n;) {
            for (std::size_t i = begin; i < std::min(n, begin + kChunk); ++i) {
                const std::string path(candidates[i].path);
                // No folder has a NUL in its path; the system would see only the part before it.
                exists[i] = path.find('\0') == std::string::npos && folderExists(path);
            }
        }
    };
    const std::size_t threads =
        std::min<std::size_t>({n / kMinPerThread, std::thread::hardware_concurrency(), 8});
    std::vector<std::jthread> helpers;
    try {
        for (std::size_t t = 1; t < threads; ++t)
            helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer helpers only make it slower.
    }
    work();
    return exists;
}

}  // namespace

std::size_t appendListText(Catalogue& lv2, std::string_view text, const FolderExistsFn& folderExists) {
    // Rows already in the catalogue count as earlier occurrences.
    std::vector<std::string> held;
    held.reserve(lv2.count());
    for (std::size_t pos = 1; pos <= lv2.count(); ++pos)
        held.push_back(lv2.path(pos));
    std::unordered_set<std::string_view> seen(held.begin(), held.end());

    // Well-formed lines whose path is not a duplicate. A path that is dropped because no folder
    // exists there would be dropped again on every later line, so testing existence after
    // the duplicate test, on the first occurrences only, keeps the rules' result.
    std::vector<ListFileFields> candidates;
    ListFileFields fields;
    forEachListLine(text, [&](std::string_view line) {
        if (parseListLine(line, fields) && seen.insert(fields.path).second)
            candidates.push_back(fields);
    });

    const std::vector<unsigned char> exists = testFolders(candidates, folderExists);
    std::size_t appended = 0;
    lv2.beginBatch();
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (!exists[i])
            continue;
        lv2.appendFolder(std::string(candidates[i].description), std::string(candidates[i].path),
                         candidates[i].checked);
        ++appended;
    }
    lv2.endBatch();
    return appended;
}

ListLoadResult 从文件载入文件夹列表(Catalogue& lv2, const std::string& listFile,
                                    const FolderExistsFn& folderExists) {
    ListLoadResult result;
    // Non-blocking, so that a FIFO standing in the file's place cannot hang the start.
    Fd fd(::open(listFile.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) {
        if (errno != ENOENT) {
            result.error = describe(listFile, errno);
            return result;
        }
        // A missing list file is created empty; when that fails the catalogue is just empty.
        Fd created(::open(listFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        result.read = true;
        return result;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        result.error = describe(listFile, errno);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.error = describe(listFile, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        return result;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    if (!readAll(fd.get(), bytes)) {
        result.error = describe(listFile, errno);
        return result;
    }
    fd.reset();
    result.read = true;
    result.rows = appendListText(lv2, decodeGb18030(bytes), folderExists);
    return result;
}

ListSaveResult 保存文件夹列表到文件(const Catalogue& lv2, const std::string& listFile) {
    ListSaveResult result;
    const std::string target = saveTarget(listFile);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) {
        result.error = describe(target, EISDIR);
        return result;
    }
    // The rename below would replace a file the user made read-only; honour its mode instead.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        result.error = describe(target, errno);
        return result;
    }

    std::string tempPath;
    Fd fd(createTemporary(target, tempPath));
    if (!fd.valid()) {
        result.error = describe(target, errno);
        return result;
    }
    int err = 0;
    const auto check = [&err](bool good) {
        if (!good && err == 0)
            err = errno != 0 ? errno : EIO;
    };
    check(writeAll(fd.get(), serializeListFile(rowsOf(lv2))));
    if (err == 0 && exists)
        ::fchmod(fd.get(), old.st_mode & 07777);
    if (err == 0)
        check(::fsync(fd.get()) == 0);
    check(fd.close());
    if (err == 0)
        check(::rename(tempPath.c_str(), target.c_str()) == 0);
    if (err != 0) {
        ::unlink(tempPath.c_str());
        result.error = describe(target, err);
        return result;
    }
    syncFolder(folderOf(target));
    result.saved = true;
    return result;
}

std::string saveFailedMessage(const std::string& listFile) {
    return "无法保存文件夹列表：" + listFile;
}

}  // namespace foldrune
