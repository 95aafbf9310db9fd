// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "journal/JournalRecords.h"

namespace foldrune {

// Where a journalled item is now, as the file system answers.
enum class Whereabouts {
    AtOriginal,     // its original path holds it: the change did not happen (or was taken back)
    AtDestination,  // where it went holds it: the change happened
    AtBoth,         // a copy across file systems stands at the destination and the original is still there
    Neither         // it is at neither place
};

// Looks at the item's original path and where it went, without following a link in the last
// level. The original place holds the item when device and inode match its identity; the place
// it went holds it when device and inode match, or, on another device (a move or trash across
// file systems copies), when size and modification time match. Resolves a planned item after a
// crash: the journal alone cannot tell whether its change happened.
Whereabouts locate(const JournalItem& item);

}  // namespace foldrune
