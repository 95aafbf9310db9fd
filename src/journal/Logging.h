// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace foldrune {

// foldrune.journal: the journal of changed files: opened, set aside and started anew, or unavailable,
// and writes that failed. Its debug messages are off until the logging rules turn them on
// (QT_LOGGING_RULES="foldrune.journal.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcJournal)

}  // namespace foldrune
