// SPDX-License-Identifier: GPL-3.0-or-later
#include "copymove/DestinationHistory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <cerrno>

#include "fs/AtomicFile.h"
#include "fs/FileSystem.h"
#include "shell/DataFolder.h"
#include "text/Gb18030.h"
#include "text/Trim.h"

namespace foldrune {

namespace {

int compareIgnoringCase(std::string_view a, std::string_view b) {
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
        .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive);
}

// Reads a regular file as far as the end of its limit-th non-empty line (all of it when it has
// fewer); false when no regular file is there. LF is no byte of any other character in GB18030 or
// UTF-8, so the lines are counted before decoding.
bool readLines(const std::string& file, std::string& bytes, std::size_t limit) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    char buffer[65536];
    std::size_t lines = 0;
    std::size_t start = 0;  // where the first line not yet counted begins
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1) {
            std::string_view line(bytes.data() + start, end - start);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            if (!trimSpaces(line).empty() && ++lines == limit) {
                bytes.resize(end + 1);
                ::close(fd);
                return true;
            }
        }
    }
    ::close(fd);
    return true;
}

std::size_t existingFolders(const DestinationHistory& history) {
    return static_cast<std::size_t>(
        std::count_if(history.items().begin(), history.items().end(),
                      [](const std::string& item) { return fs::FolderExists(item); }));
}

}  // namespace

bool DestinationHistory::contains(std::string_view folder) const {
    return std::any_of(items_.begin(), items_.end(),
                       [&](const std::string& item) { return compareIgnoringCase(item, folder) == 0; });
}

void DestinationHistory::add(std::string_view folder) {
    if (contains(folder))
        return;
    auto at = std::upper_bound(
        items_.begin(), items_.end(), folder,
        [](std::string_view a, const std::string& b) { return compareIgnoringCase(a, b) < 0; });
    items_.insert(at, std::string(folder));
}

std::string historyFilePath() {
    return dataFilePath("SaveList.dat");
}

std::optional<DestinationHistory> LoadComboList(const std::string& file) {
    std::string bytes;
    if (!readLines(file, bytes, kMaxHistoryLines))
        return std::nullopt;
    return historyFromFileBytes(bytes);
}

// The history's lines, each ended by CR LF.
static std::string historyText(const DestinationHistory& history) {
    std::string text;
    for (const std::string& item : history.items()) {
        text += item;
        text += "\r\n";
    }
    return text;
}

DestinationHistory historyFromFileBytes(std::string_view bytes) {
    if (!isValidUtf8(bytes))
        return historyFromText(decodeGb18030(bytes));
    // An editor's byte-order mark in front of the first path. Saved paths begin with "/", so a
    // history this program wrote never begins with these bytes.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.starts_with(kByteOrderMark))
        return historyFromText(bytes.substr(kByteOrderMark.size()));
    // Valid UTF-8 throughout: edited on Linux, or written by this program in GB18030 that is valid
    // UTF-8 by chance (图片 is CD BC C6 AC). When the bytes read cleanly as GB18030 too, the reading
    // under which more items name existing folders wins; next, the reading whose text reads more
    // plainly (compareTextReadings); last, a file exactly in the form this program writes is its
    // own GB18030.
    bool replaced = !isWellFormedGb18030(bytes);
    const std::string gb = replaced ? std::string() : decodeGb18030(bytes, &replaced);
    DestinationHistory asUtf8 = historyFromText(bytes);
    if (replaced || gb == bytes)
        return asUtf8;
    DestinationHistory asGb = historyFromText(gb);
    const std::size_t utf8Folders = existingFolders(asUtf8);
    const std::size_t gbFolders = existingFolders(asGb);
    if (utf8Folders != gbFolders)
        return utf8Folders > gbFolders ? asUtf8 : asGb;
    if (const long favour = compareTextReadings(bytes, gb); favour != 0)
        return favour > 0 ? asUtf8 : asGb;
    return encodeGb18030(historyText(asGb)) == bytes ? asGb : asUtf8;
}

DestinationHistory historyFromText(std::string_view text) {
    DestinationHistory history;
    std::size_t lines = 0;
    for (std::size_t start = 0; start < text.size() && lines < kMaxHistoryLines;) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = trimSpaces(line);
        start = end + 1;
        if (line.empty())
            continue;
        ++lines;
        history.add(line);
    }
    return history;
}

std::string historyFileBytes(const DestinationHistory& history) {
    // GB18030 with CR LF. Rarely those bytes are valid UTF-8 too and read more plainly that way
    // ("hom片" is "homƬ"); such a history is written as UTF-8 with a byte-order mark, so that it
    // always reads back as it was.
    const std::string text = historyText(history);
    std::string bytes = encodeGb18030(text);
    if (historyFromFileBytes(bytes).items() == history.items())
        return bytes;
    return "\xEF\xBB\xBF" + text;
}

bool SaveComboList(const DestinationHistory& history, const std::string& file) {
    return replaceFileAtomically(file, historyFileBytes(history)).replaced;
}

}  // namespace foldrune
