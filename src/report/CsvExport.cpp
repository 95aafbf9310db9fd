// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/CsvExport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "fs/FileSystem.h"
#include "fs/Trash.h"
#include "text/Translate.h"

namespace foldrune {

namespace {

// Writes a report's rows, with extra columns supplied by the caller, as a UTF-8 CSV file and words
// the outcome for the user. exportCsv builds rows in a memory buffer that writeAll drains into a
// hidden temporary file beside the target; once that is written, synced and closed, takeName sends
// an existing target to the trash and renames the temporary file into its place. A failed write or
// a stop therefore leaves the old target untouched. Once the temporary file exists, every exit
// short of that rename unlinks it.
constexpr std::size_t kFlushBytes = 1 << 20;
constexpr std::size_t kProgressRows = 4096;

bool writeAll(int fd, std::string& buffer) {
    std::size_t done = 0;
    // write may take only part of the buffer or be interrupted by a signal, so the loop resumes
    // from done. On failure the buffer keeps its content and errno holds the cause for the caller.
    while (done < buffer.size()) {
        const ssize_t n = ::write(fd, buffer.data() + done, buffer.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    buffer.clear();
    return true;
}

// The process's file-mode creation mask, read without changing it (umask() would, for a moment,
// for every thread).
mode_t currentUmask() {
    std::FILE* status = std::fopen("/proc/self/status", "re");
    // 022 stays in force when the status file cannot be opened or has no Umask line.
    unsigned mask = 022;
    if (status) {
        char line[128];
        while (std::fgets(line, sizeof line, status)) {
            if (std::sscanf(line, "Umask: %o", &mask) == 1)
                break;
        }
        std::fclose(status);
    }
    return static_cast<mode_t>(mask);
}

// A new file beside path, under a hidden name of its own, opened for writing, with the mode a new
// file of the user's gets.
int createTemporaryBeside(const std::string& path, std::string& temporary) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    temporary = folder + "." + name + ".XXXXXX";
    // mkostemp fills in the X's in place, so temporary ends up holding the real name, and creates
    // the file with mode 0600; fchmod then widens it, to 0644 under a umask of 022.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd >= 0)
        (void)::fchmod(fd, 0666 & ~currentUmask());
    return fd;
}

// Gives the written file its name: a file already there goes to the trash first, and the name is
// taken without replacing a file that appeared meanwhile.
CsvExportResult takeName(const std::string& temporary, const std::string& path) {
    CsvExportResult result;
    struct stat st;
    // lstat looks at a symbolic link itself, so a link to a folder is not refused as a folder.
    // When lstat fails, the rename below is still tried and reports its own error.
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            result.error = EISDIR;
            return result;
        }
        if (const int error = moveToTrash(path); error != 0) {
            result.trashError = error;
            return result;
        }
    }
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
        result.error = errno;
        return result;
    }
    result.written = true;
    return result;
}

// Why a file could not be written, in a few words: those of the trash where the cause is
// the same (rights, a read-only or full disk, a long path).
std::string writeErrorText(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
        case ENOSPC:
        case EDQUOT:
        case ENAMETOOLONG:
            return translated("foldrune::Trash", trashErrorText(error));
        case ENOENT:
        case ENOTDIR:
            return translated("foldrune::CsvExport", "文件夹不存在");
        case EISDIR:
            return translated("foldrune::CsvExport", "同名的文件夹已存在");
        case EEXIST:
            return translated("foldrune::CsvExport", "同名的文件刚刚出现");
        default:
            return fillIn(translated("foldrune::CsvExport", "写入出错，错误号 %1"), {std::to_string(error)});
    }
}

}  // namespace

void appendCsvField(std::string& out, std::string_view text, bool guardFormula) {
    // A spreadsheet may take text starting with one of these characters as a formula; a leading
    // apostrophe keeps it text. It goes inside the quotes, and inner quotes are doubled: =A,"B"
    // becomes "'=A,""B""".
    const bool guard =
        guardFormula && !text.empty() &&
        (text.front() == '=' || text.front() == '+' || text.front() == '-' || text.front() == '@');
    const bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos;
    if (quote)
        out += '"';
    if (guard)
        out += '\'';
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    if (quote)
        out += '"';
}

CsvExportResult exportCsv(const ReportList& rows, const std::vector<CsvExtraColumn>& extra,
                          const std::string& path, const std::atomic<bool>* stop,
                          const std::function<void(std::size_t)>& progress) {
    std::string temporary;
    const int fd = createTemporaryBeside(path, temporary);
    CsvExportResult result;
    if (fd < 0) {
        result.error = errno;
        return result;
    }
    // The error arrives as an argument because close and unlink may overwrite errno.
    const auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        result.error = error;
        return result;
    };

    // The byte order mark tells spreadsheet programs that the text is UTF-8.
    std::string buffer = "\xEF\xBB\xBF";
    const int columns = rows.columnCount();
    const auto endField = [&](bool last) { buffer += last ? "\r\n" : ","; };
    for (int c = 0; c < columns; ++c) {
        appendCsvField(buffer, translated("foldrune::Columns", rows.column(c).caption.c_str()), true);
        endField(c + 1 == columns && extra.empty());
    }
    for (std::size_t e = 0; e < extra.size(); ++e) {
        appendCsvField(buffer, translated("foldrune::Columns", extra[e].caption.c_str()), true);
        endField(e + 1 == extra.size());
    }
    for (std::size_t pos = 1; pos <= rows.count(); ++pos) {
        for (int c = 0; c < columns; ++c) {
            // Numeric columns go unguarded, so -5 stays a number instead of becoming '-5.
            appendCsvField(buffer, rows.text(pos, c), !rows.column(c).numeric);
            endField(c + 1 == columns && extra.empty());
        }
        for (std::size_t e = 0; e < extra.size(); ++e) {
            appendCsvField(buffer, extra[e].field(pos), extra[e].text);
            endField(e + 1 == extra.size());
        }
        if (buffer.size() >= kFlushBytes && !writeAll(fd, buffer))
            return fail(errno);
        // Stop and progress are looked at after rows 4096, 8192 and so on; a shorter report runs
        // through without either.
        if (pos % kProgressRows == 0) {
            if (stop && stop->load(std::memory_order_relaxed)) {
                ::close(fd);
                ::unlink(temporary.c_str());
                result.stopped = true;
                return result;
            }
            if (progress)
                progress(pos);
        }
    }
    // Syncing before the rename keeps the final name from pointing at data that has not reached
    // the disk.
    if (!writeAll(fd, buffer) || ::fsync(fd) != 0)
        return fail(errno);
    // fail does not fit here: Linux releases the descriptor even when close reports an error, and
    // closing it again could hit one another thread has just opened.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        result.error = error;
        return result;
    }
    result = takeName(temporary, path);
    if (!result.written)
        ::unlink(temporary.c_str());
    return result;
}

std::string csvExportMessage(const CsvExportResult& result, std::size_t rows, const std::string& path) {
    if (result.written)
        return fillIn(translated("foldrune::CsvExport", "已导出%1行到：%2"), {std::to_string(rows), path});
    if (result.stopped)
        return translated("foldrune::CsvExport", "导出已停止，没有写入文件。");
    if (result.trashError != 0)
        return fillIn(translated("foldrune::CsvExport", "无法导出：原有的文件无法移到回收站（%1）：%2"),
                      {translated("foldrune::Trash", trashErrorText(result.trashError)), path});
    return fillIn(translated("foldrune::CsvExport", "无法导出到：%1（%2）"),
                  {path, writeErrorText(result.error)});
}

}  // namespace foldrune
