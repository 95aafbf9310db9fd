// SPDX-License-Identifier: GPL-3.0-or-later
#include "copymove/Logging.h"

namespace foldrune {

// Warnings and above by default: its debug messages only where the rules ask for them.
Q_LOGGING_CATEGORY(lcMove, "foldrune.move", QtWarningMsg)

}  // namespace foldrune
