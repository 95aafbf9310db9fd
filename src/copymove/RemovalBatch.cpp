// SPDX-License-Identifier: GPL-3.0-or-later
#include "copymove/RemovalBatch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace foldrune {

// Queues copied sources, then settles them in the order they were added once one sync has covered
// their copies. Adding only tells that a limit is reached: with a limit of 64 MiB, one 70 MiB copy
// makes the batch due. Entries wait until flush is called, a partly filled batch too.
bool RemovalBatch::add(PendingRemoval removal, std::uint64_t bytes) {
    pending_.push_back(std::move(removal));
    bytes_ += bytes;
    return pending_.size() >= maxFiles_ || bytes_ >= maxBytes_;
}

void RemovalBatch::takeBack(const PendingRemoval& removal) const {
    struct stat st {};
    // The inode is compared so that another file now holding the copy's name is not deleted.
    if (::fstatat(destination_, removal.placed.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        st.st_ino == removal.placedInode) {
        ::unlinkat(destination_, removal.placed.c_str(), 0);
    }
}

void RemovalBatch::flush(const Report& report) {
    if (pending_.empty())
        return;
    const bool onDisk = ::syncfs(destination_) == 0;
    for (const PendingRemoval& removal : pending_) {
        if (!onDisk) {
            takeBack(removal);
            report(removal, NotMovedReason::ReadWriteError, true);
            continue;
        }
        struct stat now {};
        const int folder = removal.folder->fd.get();
        if (::fstatat(folder, removal.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
            now.st_dev != removal.device || now.st_ino != removal.inode) {
            report(removal, NotMovedReason::SourceReplaced, false);
            continue;
        }
        // Checked after the sync, so writes made during it count too; an entry without a watch
        // passes.
        if (removal.watch && !removal.watch->unchanged()) {
            takeBack(removal);
            report(removal, NotMovedReason::ChangedDuringCopy, true);
            continue;
        }
        if (::unlinkat(folder, removal.name.c_str(), 0) != 0) {
            takeBack(removal);
            report(removal, NotMovedReason::CannotRemoveSource, true);
            continue;
        }
        report(removal, std::nullopt, false);
    }
    // Reports get references into this list, so a report must not add to the batch.
    pending_.clear();
    bytes_ = 0;
}

}  // namespace foldrune
