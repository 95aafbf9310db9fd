// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace foldrune {

// foldrune.walk: what a walk could not read or did not enter, and how it read ahead. Its debug
// messages are off until the logging rules turn them on (QT_LOGGING_RULES="foldrune.walk.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcWalk)

}  // namespace foldrune
