// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace foldrune {

class SpaceTree;

// A place of the legend: a file type (SpaceTree numbering) and its bytes below the map's folder.
struct LegendEntry {
    std::uint32_t type = 0;
    std::uint64_t bytes = 0;
};

// The n types with the most bytes below folder, most first (equal bytes: by number); types
// without bytes are left out.
std::vector<LegendEntry> biggestTypes(const SpaceTree& tree, std::uint32_t folder, std::size_t n = 10);

// The colours of a map, as 0xFFRRGGBB: one for each type of the tree (the legend's own ten, grey
// for the rest), and one for the blocks that stand for many small files or an undivided folder.
struct MapPalette {
    static constexpr std::size_t kPlaces = 10;
    static constexpr std::uint32_t kOtherTypes = 0xFFB4B4B4u;
    static constexpr std::uint32_t kBlock = 0xFF8C8C8Cu;
    std::vector<std::uint32_t> typeColour;  // by type
    std::uint32_t block = kBlock;

    // The colour of place i (0 to kPlaces - 1) of the legend.
    static std::uint32_t placeColour(std::size_t i);
    static MapPalette forLegend(const SpaceTree& tree, const std::vector<LegendEntry>& legend);
};

}  // namespace foldrune
