// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/Logging.h"

namespace foldrune {

// Warnings and above by default: their debug messages only where the rules ask for them.
Q_LOGGING_CATEGORY(lcTrash, "foldrune.trash", QtWarningMsg)
Q_LOGGING_CATEGORY(lcFs, "foldrune.fs", QtWarningMsg)

}  // namespace foldrune
