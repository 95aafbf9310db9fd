// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace foldrune {

// foldrune.move: why a file was not moved, and the same-name decisions of a move. Its debug
// messages are off until the logging rules turn them on (QT_LOGGING_RULES="foldrune.move.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcMove)

}  // namespace foldrune
