// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace foldrune {

// foldrune.history: the database of folder sizes: opened, set aside and started anew, or unavailable. Its
// debug messages are off until the logging rules turn them on
// (QT_LOGGING_RULES="foldrune.history.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcHistory)

}  // namespace foldrune
