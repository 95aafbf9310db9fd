// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

// The file-system facility's log categories. Their debug messages are off until the
// logging rules turn them on (QT_LOGGING_RULES="foldrune.trash.debug=true").
namespace foldrune {

// foldrune.trash: which trash an item went to and why, and why an item stayed.
Q_DECLARE_LOGGING_CATEGORY(lcTrash)
// foldrune.fs: how the items of a scan are reached again from their root (openat2 or level by level).
Q_DECLARE_LOGGING_CATEGORY(lcFs)

}  // namespace foldrune
