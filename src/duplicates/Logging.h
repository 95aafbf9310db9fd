// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace foldrune {

// foldrune.duplicates: the duplicate search: the hash cache read, ignored or not saved, and what a search
// found. Its debug messages are off until the logging rules turn them on
// (QT_LOGGING_RULES="foldrune.duplicates.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcDuplicates)

}  // namespace foldrune
