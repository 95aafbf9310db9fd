// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

#include "Manifest.h"
#include "copymove/SameNamePolicy.h"

// A move of many files into a folder that already holds some of their names, and the check that
// nothing was lost or broken, whatever moment the move ended at.
namespace foldrune::crash {

enum class FileSizes {
    Small,  // every file under 8 KB
    Large,  // one in two hundred of 5 MB (more than one copy chunk), the rest small
};

struct MoveFixture {
    std::string source;       // folder of the files to move
    std::string destination;  // folder they move into
    SameNamePolicy policy = kDefaultPolicy;
    Manifest sources;   // by name, as created
    Manifest existing;  // the destination's files before the move, by name

    // Creates count files in source (emptied first) and, in destination (emptied first), a file
    // under three names of every four: same size and time (different bytes), a different size, or
    // the same size at another time.
    void create(std::size_t count, FileSizes sizes);
};

struct MoveState {
    std::size_t atSource = 0;     // sources still in place, intact
    std::size_t moved = 0;        // sources no longer in place, found intact in the destination
    std::size_t both = 0;         // in place and in the destination
    std::size_t temporaries = 0;  // ".foldrune-" files in the destination
    std::size_t overwritten = 0;  // existing files replaced by the source of their name
};

// Checks, with gtest assertions, that every source is intact at its place or in the destination
// (under its own name unless the policy renames), that every destination file holds a source's
// or its own old bytes and time whole, that an existing file was replaced only where the policy
// overwrites it and is then in the trash, and that at most one batch of sources is in both places
// (a kill between a batch of finished copies and the removal of their sources).
MoveState checkMove(const MoveFixture& fixture);

// Whether a name is one of the move's temporary copies.
bool isTemporaryCopy(const std::string& name);

}  // namespace foldrune::crash
