// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace foldrune {

// The program's own icon from the resources built into the program, at every size they hold;
// fallback when none of them can be read.
QIcon programIcon(const QIcon& fallback);

}  // namespace foldrune
