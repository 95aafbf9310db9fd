// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/ListFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "catalogue/ListFileFormat.h"
#include "catalogue/Logging.h"
#include "fs/AtomicFile.h"
#include "fs/FolderLookup.h"
#include "fs/UniqueFd.h"
#include "text/Gb18030.h"
#include "text/Translate.h"

namespace foldrune {

namespace {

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

bool isLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::vector<ListFileRow> rowsOf(const Catalogue& catalogue) {
    std::vector<ListFileRow> rows;
    rows.reserve(catalogue.count());
    for (std::size_t pos = 1; pos <= catalogue.count(); ++pos) {
        rows.push_back({catalogue.checked(pos), catalogue.description(pos), catalogue.path(pos)});
    }
    return rows;
}

bool fileSystemFolderExists(const std::string& path) {
    return fs::FolderExists(path);
}

// Whether a folder exists at each candidate's path. Without a stand-in for the file system, many
// folders of one parent are found in one listing of it; the other tests are independent system
// calls, so a long list spreads them over a few threads; the answers do not depend on that.
std::vector<unsigned char> testFolders(const std::vector<ListFileFields>& candidates,
                                       const FolderExistsFn& folderExists) {
    constexpr std::size_t kChunk = 512;
    constexpr std::size_t kMinPerThread = 4096;
    std::vector<unsigned char> exists;
    std::vector<std::uint32_t> pending;  // the candidates still to test one by one
    {
        std::vector<std::string_view> paths;
        paths.reserve(candidates.size());
        for (const ListFileFields& c : candidates) {
            // No folder has a NUL in its path; the system would see only the part before it.
            paths.push_back(c.path.find('\0') == std::string_view::npos ? c.path : std::string_view());
        }
        if (folderExists) {
            exists.assign(paths.size(), 0);
        } else {
            fs::findFoldersByListing(paths, exists);
        }
        for (std::uint32_t i = 0; i < paths.size(); ++i) {
            if (!exists[i] && !paths[i].empty())
                pending.push_back(i);
        }
    }
    const FolderExistsFn test = folderExists ? folderExists : FolderExistsFn(fileSystemFolderExists);
    const std::size_t n = pending.size();
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        std::string path;
        for (std::size_t begin; (begin = next.fetch_add(kChunk)) < n;) {
            for (std::size_t k = begin; k < std::min(n, begin + kChunk); ++k) {
                path.assign(candidates[pending[k]].path);
                exists[pending[k]] = test(path);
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

// A set of paths, one table of views into texts that outlive it: a hundred thousand lines cost no
// allocation each.
class PathSet {
  public:
    explicit PathSet(std::size_t expected) {
        std::size_t slots = 16;
        while (slots < expected * 2)
            slots *= 2;
        slots_.resize(slots);
        used_.assign(slots, 0);
    }
    // Adds the path; false when it was there already.
    bool insert(std::string_view path) {
        if ((count_ + 1) * 2 > slots_.size())
            grow();
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = std::hash<std::string_view>{}(path)&mask;; i = (i + 1) & mask) {
            if (!used_[i]) {
                used_[i] = 1;
                slots_[i] = path;
                ++count_;
                return true;
            }
            if (slots_[i] == path)
                return false;
        }
    }

  private:
    void grow() {
        std::vector<std::string_view> old = std::move(slots_);
        std::vector<unsigned char> oldUsed = std::move(used_);
        slots_.assign(old.size() * 2, {});
        used_.assign(old.size() * 2, 0);
        count_ = 0;
        for (std::size_t i = 0; i < old.size(); ++i) {
            if (oldUsed[i])
                insert(old[i]);
        }
    }

    std::vector<std::string_view> slots_;
    std::vector<unsigned char> used_;
    std::size_t count_ = 0;
};

// How many well-formed lines of a text name an existing folder.
std::size_t existingFolders(std::string_view text, const FolderExistsFn& folderExists) {
    std::size_t count = 0;
    ListFileFields fields;
    forEachListLine(text, [&](std::string_view line) {
        if (parseListLine(line, fields) && fields.path.find('\0') == std::string_view::npos &&
            folderExists(std::string(fields.path))) {
            ++count;
        }
    });
    return count;
}

// The text of a list file's bytes (decodeTextFile). Bytes that read cleanly both as UTF-8 and as
// GB18030 are ambiguous: a file this program wrote can be valid UTF-8 by chance (图片 is CD BC C6
// AC, ͼƬ in UTF-8). Then the reading under which more lines name existing folders wins; next, the
// reading whose text reads more plainly (compareTextReadings); last, a file exactly in the form
// this program writes is its own GB18030, anything else UTF-8. Clean GB18030 read as such is
// written back byte for byte, so a wrong guess that way loses nothing.
DecodedText decodeListFile(std::string_view bytes, const FolderExistsFn& folderExists) {
    if (!isValidUtf8(bytes) || bytes.starts_with("\xEF\xBB\xBF"))
        return decodeTextFile(bytes);
    if (!isWellFormedGb18030(bytes))
        return {std::string(bytes), false, true};
    DecodedText gb;
    gb.text = decodeGb18030(bytes, &gb.replaced);
    if (gb.text == bytes)
        return gb;  // plain ASCII
    DecodedText utf8{std::string(bytes), false, true};
    if (gb.replaced)
        return utf8;
    const std::size_t asUtf8 = existingFolders(utf8.text, folderExists);
    const std::size_t asGb = existingFolders(gb.text, folderExists);
    if (asUtf8 != asGb)
        return asUtf8 > asGb ? utf8 : gb;
    if (const long favour = compareTextReadings(utf8.text, gb.text); favour != 0)
        return favour > 0 ? utf8 : gb;
    return serializeListFile(parseListText(gb.text)) == bytes ? gb : utf8;
}

}  // namespace

ListTextLoad appendListText(Catalogue& catalogue, std::string_view text, const FolderExistsFn& folderExists) {
    ListTextLoad result;
    // Rows already in the catalogue count as earlier occurrences.
    std::vector<std::string> held;
    held.reserve(catalogue.count());
    for (std::size_t pos = 1; pos <= catalogue.count(); ++pos)
        held.push_back(catalogue.path(pos));
    PathSet seen(held.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    for (const std::string& path : held)
        seen.insert(path);

    // Well-formed lines whose path is not a duplicate; existence is tested on these only.
    std::vector<ListFileFields> candidates;
    candidates.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    ListFileFields fields;
    forEachListLine(text, [&](std::string_view line) {
        if (!parseListLine(line, fields)) {
            if (!isBlankListLine(line))
                ++result.malformed;
        } else if (seen.insert(fields.path)) {
            candidates.push_back(fields);
        }
    });

    const std::vector<unsigned char> exists = testFolders(candidates, folderExists);
    catalogue.beginBatch();
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        catalogue.appendFolder(std::string(candidates[i].description), std::string(candidates[i].path),
                               candidates[i].checked, exists[i] != 0);
        ++result.rows;
        result.missing += exists[i] ? 0 : 1;
    }
    catalogue.endBatch();
    return result;
}

ListLoadResult 从文件载入文件夹列表(Catalogue& catalogue, const std::string& listFile,
                                    const FolderExistsFn& folderExists) {
    ListLoadResult result;
    // Non-blocking, so that a FIFO standing in the file's place cannot hang the start.
    fs::UniqueFd fd(::open(listFile.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) {
        const int err = errno;
        // A link whose target is missing (a sync folder or a drive not mounted) is a list file
        // that cannot be read, not a missing one.
        if (err != ENOENT || isLink(listFile)) {
            result.error = describe(listFile, err);
            return result;
        }
        // A missing list file is created empty; when that fails the catalogue is just empty.
        fs::UniqueFd created(::open(listFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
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
    const DecodedText decoded =
        decodeListFile(bytes, folderExists ? folderExists : FolderExistsFn(fileSystemFolderExists));
    const ListTextLoad loaded = appendListText(catalogue, decoded.text, folderExists);
    result.rows = loaded.rows;
    result.missing = loaded.missing;
    result.read = true;
    qCDebug(lcCatalogue,
            "the list file %s read as %s%s: %zu rows, %zu of their folders missing, %zu lines malformed%s",
            listFile.c_str(), decoded.utf8 ? "UTF-8" : "GB18030",
            decoded.undecided ? " (either reading fits)" : "", loaded.rows, loaded.missing, loaded.malformed,
            decoded.replaced ? ", some bytes unreadable" : "");
    if (loaded.malformed > 0 || decoded.replaced) {
        // The next save would lose what could not be read; keep the file as it was first. When
        // that fails the file must not be replaced at all.
        const FileReplaceResult backup = replaceFileAtomically(listBackupPath(listFile), bytes);
        result.backedUp = backup.replaced;
        qCDebug(lcCatalogue, "the list file as it was is kept in %s: %s", listBackupPath(listFile).c_str(),
                backup.replaced ? "done" : backup.error.c_str());
        if (!backup.replaced) {
            result.read = false;
            result.error = backup.error;
        }
    }
    return result;
}

std::string listBackupPath(const std::string& listFile) {
    return listFile + ".bak";
}

ListSaveResult 保存文件夹列表到文件(const Catalogue& catalogue, const std::string& listFile) {
    const FileReplaceResult replaced = replaceFileAtomically(listFile, serializeListFile(rowsOf(catalogue)));
    return {replaced.replaced, replaced.error};
}

void removeStaleListTemporaries(const std::string& listFile) {
    removeStaleTemporaries(listFile);
    removeStaleTemporaries(listBackupPath(listFile));
}

std::string listFileWriteProblem(const std::string& listFile) {
    const auto writable = [](const std::string& path) {
        return ::faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
    };
    std::string file = listFile;
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return fillIn(translated("foldrune::ListFile", "文件夹列表文件的位置上是一个文件夹：%1"),
                          {listFile});
        if (!S_ISREG(st.st_mode))
            return fillIn(translated("foldrune::ListFile", "文件夹列表文件不是普通文件：%1"), {listFile});
        if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0)
            return fillIn(translated("foldrune::ListFile", "文件夹列表文件是只读的：%1"), {listFile});
        // A link is followed: the new file is written beside the file it names.
        if (char* real = ::realpath(file.c_str(), nullptr)) {
            file = real;
            std::free(real);
        }
    } else if (errno != ENOENT && errno != ENOTDIR) {
        return describe(listFile, errno);
    } else if (errno == ENOENT && isLink(listFile)) {
        return fillIn(translated("foldrune::ListFile", "文件夹列表文件是一个链接，它指向的位置不存在：%1"),
                      {listFile});
    }
    const std::size_t cut = file.rfind('/');
    const std::string folder = cut == 0 ? "/" : cut == std::string::npos ? "." : file.substr(0, cut);
    if (::stat(folder.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode))
            return fillIn(translated("foldrune::ListFile", "数据文件夹的位置上是一个文件：%1"), {folder});
        return writable(folder)
                   ? std::string()
                   : fillIn(translated("foldrune::ListFile", "数据文件夹不可写入：%1"), {folder});
    }
    // The data folder could not be made: find what stands on its way.
    for (std::string up = folder; !up.empty();) {
        const std::size_t slash = up.rfind('/');
        up = slash == 0 ? (up == "/" ? "" : "/") : slash == std::string::npos ? "" : up.substr(0, slash);
        if (up.empty() || ::stat(up.c_str(), &st) != 0)
            continue;
        if (!S_ISDIR(st.st_mode)) {
            const char* home = std::getenv("HOME");
            if (home && up == home)
                return fillIn(translated("foldrune::ListFile", "主文件夹（HOME）是一个文件，不是文件夹：%1"),
                              {up});
            return fillIn(translated("foldrune::ListFile", "数据文件夹无法创建，路径上的 %1 是一个文件"),
                          {up});
        }
        return fillIn(translated("foldrune::ListFile", "数据文件夹不存在，也无法创建：%1"), {folder});
    }
    return fillIn(translated("foldrune::ListFile", "数据文件夹不存在，也无法创建：%1"), {folder});
}

std::string saveFailedMessage(const std::string& listFile, const std::string& reason) {
    if (reason.empty())
        return fillIn(translated("foldrune::ListFile", "无法保存文件夹列表：%1"), {listFile});
    return fillIn(translated("foldrune::ListFile", "无法保存文件夹列表：%1\r\n原因：%2"), {listFile, reason});
}

std::string cannotSaveAtStartMessage(const std::string& listFile, const std::string& reason) {
    return fillIn(
        translated("foldrune::ListFile",
                   "文件夹列表文件无法保存：%1\r\n原因：%2\r\n本次对文件夹列表的修改在退出时将无法保存。"),
        {listFile, reason});
}

}  // namespace foldrune
