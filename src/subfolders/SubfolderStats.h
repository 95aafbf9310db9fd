// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

#include "stats/StatsCommands.h"

namespace foldrune {

// The five statistics commands of the all-subfolders window, in menu order: the catalogue's loop
// (runStatsCommand) over every row of the window's list, without a busy panel, each row followed
// into view. Columns are the SubfolderList's.
std::span<const StatsCommand> subfolderStatsCommands();

// The two commands the window runs when it opens: lower-level subfolders, then lower-level files.
const StatsCommand& lowerLevelFoldersCommand();
const StatsCommand& lowerLevelFilesCommand();

}  // namespace foldrune
