// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/Logging.h"

namespace foldrune {

// Warnings and above by default: its debug messages only where the rules ask for them.
Q_LOGGING_CATEGORY(lcJournal, "foldrune.journal", QtWarningMsg)

}  // namespace foldrune
