// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace foldrune {

// foldrune.catalogue: the list file and the exclusion rules file: how they were read, and what was set aside.
// Its debug messages are off until the logging rules turn them on
// (QT_LOGGING_RULES="foldrune.catalogue.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcCatalogue)

}  // namespace foldrune
