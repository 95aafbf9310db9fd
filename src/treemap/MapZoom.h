// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace foldrune {

class SpaceTree;

// Which folder the map shows: the top at first, a folder below it after a zoom, and back up one
// level at a time to the top.
class MapZoom {
  public:
    explicit MapZoom(const SpaceTree& tree);

    std::uint32_t folder() const { return folder_; }
    bool atTop() const;
    // Shows folder, a folder below the one shown that holds bytes; false (nothing changes) for any
    // other.
    bool enter(std::uint32_t folder);
    // Shows the parent of the folder shown; false at the top.
    bool up();

  private:
    const SpaceTree& tree_;
    std::uint32_t folder_;
};

}  // namespace foldrune
