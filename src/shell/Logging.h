// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace foldrune {

// foldrune.desktop: the desktop: the programs started to open files and folders and their result, the
// clipboard. Its debug messages are off until the logging rules turn them on
// (QT_LOGGING_RULES="foldrune.desktop.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcDesktop)

}  // namespace foldrune
