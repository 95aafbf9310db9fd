// SPDX-License-Identifier: GPL-3.0-or-later
#include "walk/detail/DirListing.h"

#include "fs/Entries.h"
#include "walk/ExclusionRules.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace foldrune::walk::detail {

namespace {

// Turns the raw directory records behind an open descriptor into a Listing. Each getdents64 call
// fills the reader's buffer with packed records of varying length; a loop steps through them,
// drops the dot entries, counts excluded names and sorts the rest into subfolders or files. The
// record's type byte usually settles the kind, so classifying costs a stat call only for links and
// unknown types. The listing turns complete only when the kernel reports the end, and a read error
// empties it again.
constexpr std::size_t kBufferSize = 64 * 1024;

// Returns the number of bytes filled, 0 at the end of the folder, or -1 with errno set. The
// position is kept in the descriptor, so a descriptor already read to its end yields nothing more.
long getdents(int fd, char* buffer, std::size_t size) {
    return ::syscall(SYS_getdents64, fd, buffer, size);
}

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

enum class Kind { File, Folder, FolderLink, Gone };

// Kind of a link: a folder link when it leads to a folder, else a file (dangling links too).
Kind linkKind(int fd, const char* name) {
    struct stat st {};
    return ::fstatat(fd, name, &st, 0) == 0 && S_ISDIR(st.st_mode) ? Kind::FolderLink : Kind::File;
}

Kind classify(int fd, const char* name, unsigned char type) {
    switch (type) {
        case DT_DIR:
            return Kind::Folder;
        case DT_LNK:
            return linkKind(fd, name);
        // Some file systems leave the type byte unset, so the entry itself is examined, without
        // following it. An entry that vanished since it was listed fails here and is counted
        // nowhere.
        case DT_UNKNOWN: {
            struct stat st {};
            if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                return Kind::Gone;
            if (S_ISDIR(st.st_mode))
                return Kind::Folder;
            if (S_ISLNK(st.st_mode))
                return linkKind(fd, name);
            return Kind::File;
        }
        default:
            return Kind::File;
    }
}

}  // namespace

void Listing::clear() {
    complete = false;
    fileCount = 0;
    leftOut = 0;
    error = 0;
    files.records.clear();
    files.names.clear();
    subfolders.clear();
}

DirReader::DirReader() : buffer_(new char[kBufferSize]) {}
DirReader::~DirReader() = default;

void DirReader::read(int fd, bool statFiles, bool fileNames, Listing& out,
                     const ExclusionPatterns* leaveOut) {
    out.clear();
    const bool keepFiles = statFiles || fileNames;
    for (;;) {
        long n = getdents(fd, buffer_.get(), kBufferSize);
        if (n == 0)
            break;
        if (n < 0) {
            // Saved first, because clearing the listing could overwrite errno.
            const int error = errno;
            out.clear();
            out.error = error;
            return;
        }
        for (long pos = 0; pos < n;) {
            // The C library's dirent64 has the kernel's record layout.
            const auto* entry = reinterpret_cast<const struct dirent64*>(buffer_.get() + pos);
            // Advanced before the first continue, or a skipped entry would be read again forever.
            pos += entry->d_reclen;
            const char* name = entry->d_name;
            if (isDotOrDotDot(name))
                continue;
            if (leaveOut && leaveOut->leavesOut(name)) {
                ++out.leftOut;
                continue;
            }
            switch (classify(fd, name, entry->d_type)) {
                case Kind::Gone:
                    break;
                case Kind::Folder:
                    out.subfolders.push_back({name, false});
                    break;
                case Kind::FolderLink:
                    out.subfolders.push_back({name, true});
                    break;
                case Kind::File: {
                    ++out.fileCount;
                    if (!keepFiles)
                        break;
                    ListedFile rec;
                    if (fileNames) {
                        std::size_t len = std::strlen(name);
                        // An offset stays valid when names grows and reallocates, where a pointer
                        // would not. Names are stored without terminators: "a.txt" then "b" gives
                        // offsets 0 and 5, lengths 5 and 1.
                        rec.nameOffset = static_cast<std::uint32_t>(out.files.names.size());
                        rec.nameLength = static_cast<std::uint32_t>(len);
                        out.files.names.append(name, len);
                    }
                    if (statFiles) {
                        bool isFolder = false;
                        // An entry that cannot be read, or proves to be a folder, still gets its
                        // record with present false, so the number of records matches fileCount.
                        rec.present = fs::statEntry(fd, name, rec.info, isFolder) && !isFolder;
                    }
                    out.files.records.push_back(rec);
                    break;
                }
            }
        }
    }
    out.complete = true;
}

}  // namespace foldrune::walk::detail
