// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace foldrune {

// Why a source stayed where it was. A skipped file (its name taken under "跳过") is not among them:
// that is what the user asked for.
enum class NotMovedReason {
    ChangedDuringCopy,   // written to while it was copied, or before its removal
    SourceReplaced,      // another file took its name, or it was removed, before its removal
    InUse,               // open for writing by another program
    LinkToTarget,        // a link to the very file that holds its name in the destination
    CannotRemoveSource,  // its folder or the file itself does not let it be removed
    CannotTrashTarget,   // the file it would replace could not go to the trash
    NameTaken,           // its name was taken in the destination meanwhile
    NoSpace,
    NoPermission,
    NameTooLong,
    ReadOnly,
    ReadWriteError,
    Other,
};

// The reason in a few Chinese words, for the completion message.
const char* notMovedText(NotMovedReason reason);

// The reason an errno of a failed step stands for.
NotMovedReason reasonOfError(int error);

// One source that was not moved, with its path as the caller gave it.
struct NotMovedFile {
    std::string path;
    NotMovedReason reason;
};

}  // namespace foldrune
