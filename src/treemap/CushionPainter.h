// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>

namespace foldrune {

class SpaceTree;
struct MapLayout;
struct MapPalette;

// Paints a layout into width × height pixels of 0xFFRRGGBB (rows stride pixels apart, the layout's
// size): each tile without tiles inside it in its colour, shaded as a cushion lit from the top
// left, so the folders around it read as blocks. Pixels no tile covers keep the block colour.
// False when cancel was raised before the end.
bool paintCushions(const SpaceTree& tree, const MapLayout& layout, const MapPalette& palette,
                   std::uint32_t* pixels, int stride, const std::atomic<bool>* cancel = nullptr);

}  // namespace foldrune
