// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/Logging.h"

namespace foldrune {

// Warnings and above by default: its debug messages only where the rules ask for them.
Q_LOGGING_CATEGORY(lcHistory, "foldrune.history", QtWarningMsg)

}  // namespace foldrune
