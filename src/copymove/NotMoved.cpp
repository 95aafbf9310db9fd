// SPDX-License-Identifier: GPL-3.0-or-later
#include "copymove/NotMoved.h"

#include <QtGlobal>
#include <cerrno>

namespace foldrune {

// Turns the errno of a failed step into a reason, and a reason into the words shown for it: ENOSPC
// becomes NoSpace, then 磁盘空间不足. The mappings are separate because some reasons, such as
// ChangedDuringCopy, have no errno that leads to them. QT_TRANSLATE_NOOP only marks a literal for
// translation, so what comes back is the Chinese source text, a literal the caller must not free.
const char* notMovedText(NotMovedReason reason) {
    switch (reason) {
        case NotMovedReason::ChangedDuringCopy:
            return QT_TRANSLATE_NOOP("foldrune::NotMoved", "复制时文件被修改");
        case NotMovedReason::SourceReplaced:
            return QT_TRANSLATE_NOOP("foldrune::NotMoved", "原文件已被替换");
        case NotMovedReason::InUse:
            return QT_TRANSLATE_NOOP("foldrune::NotMoved", "文件正在使用中");
        case NotMovedReason::LinkToTarget:
            return QT_TRANSLATE_NOOP("foldrune::NotMoved", "是指向目标文件的链接");
        case NotMovedReason::CannotRemoveSource:
            return QT_TRANSLATE_NOOP("foldrune::NotMoved", "无法从原文件夹中删除");
        case NotMovedReason::CannotTrashTarget:
            return QT_TRANSLATE_NOOP("foldrune::NotMoved", "同名文件无法移到回收站");
        case NotMovedReason::NameTaken:
            return QT_TRANSLATE_NOOP("foldrune::NotMoved", "目标文件名已被占用");
        case NotMovedReason::NoSpace:
            return QT_TRANSLATE_NOOP("foldrune::NotMoved", "磁盘空间不足");
        case NotMovedReason::NoPermission:
            return QT_TRANSLATE_NOOP("foldrune::NotMoved", "没有权限");
        case NotMovedReason::NameTooLong:
            return QT_TRANSLATE_NOOP("foldrune::NotMoved", "文件名太长");
        case NotMovedReason::ReadOnly:
            return QT_TRANSLATE_NOOP("foldrune::NotMoved", "磁盘只读");
        case NotMovedReason::ReadWriteError:
            return QT_TRANSLATE_NOOP("foldrune::NotMoved", "读写出错");
        // Leaves the switch for the shared text below. With no default label, a compiler can warn
        // when a new reason has no words.
        case NotMovedReason::Other:
            break;
    }
    return QT_TRANSLATE_NOOP("foldrune::NotMoved", "无法复制");
}

NotMovedReason reasonOfError(int error) {
    switch (error) {
        // A full disk, a used-up quota and a file over the size limit all mean that the bytes do
        // not fit.
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return NotMovedReason::NoSpace;
        case EACCES:
        case EPERM:
            return NotMovedReason::NoPermission;
        case ENAMETOOLONG:
            return NotMovedReason::NameTooLong;
        case EROFS:
            return NotMovedReason::ReadOnly;
        // The answer of a step that refuses to replace, when another entry holds the name.
        case EEXIST:
            return NotMovedReason::NameTaken;
        case ETXTBSY:
        case EBUSY:
            return NotMovedReason::InUse;
        case EIO:
            return NotMovedReason::ReadWriteError;
        // An errno without a case of its own, such as ENOENT, ends here and reads 无法复制.
        default:
            return NotMovedReason::Other;
    }
}

}  // namespace foldrune
