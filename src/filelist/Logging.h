// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace foldrune {

// foldrune.scan: the file list's scan: what each scan found, left out and could not read. Its debug
// messages are off until the logging rules turn them on (QT_LOGGING_RULES="foldrune.scan.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcScan)

}  // namespace foldrune
