// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace foldrune {

class SpaceTree;

// What a tile of the map stands for.
enum class TileWhat : std::uint8_t {
    Folder,  // a folder; its tiles follow it, unless it was too small to divide (a block)
    File,    // a file of the folder the tile lies in
    Rest,    // the files and subfolders of a folder too small to show one by one, as one block
};

// A rectangle of the map, in pixels. Tiles are kept in pre-order: the tiles inside tile i are
// i + 1 up to end. surface holds the cushion's coefficients (x², x, y², y) summed over the
// tile and the folders around it.
struct MapTile {
    float x = 0, y = 0, w = 0, h = 0;
    float surface[4] = {0, 0, 0, 0};
    std::uint64_t size = 0;   // bytes shown
    std::uint32_t end = 0;    // the index after the tiles inside this one
    std::uint32_t ref = 0;    // the folder (Folder, Rest) or the file (File) of the tree
    std::uint32_t items = 0;  // Rest: how many files and folders it holds
    TileWhat what = TileWhat::Folder;
    std::uint8_t depth = 0;  // levels below the map's folder, up to 255
    bool divided = false;    // Folder: its contents have tiles of their own

    bool contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

struct LayoutOptions {
    // Contents smaller than this many square pixels go into their folder's Rest tile.
    double minArea = 3.0;
    // A folder narrower or lower than this many pixels is shown as one block.
    double minSide = 4.0;
    // The cushion's ridge height for the map's folder, and the factor per level below it.
    double ridge = 0.5;
    double ridgeFactor = 0.75;
};

// The tiles of folder's contents on a width × height map: a squarified treemap, each tile's area
// in proportion to its bytes, folders nested and laid out biggest first in rows whose tiles are as
// near square as a row allows. The first tile is the folder itself (the whole map). An empty
// folder gives that tile alone. The layout ends early, with what it has, when cancel is raised.
struct MapLayout {
    std::vector<MapTile> tiles;
    std::uint32_t folder = 0;
    int width = 0, height = 0;
    bool cancelled = false;

    // The tiles under a point, outermost first (empty when the point is off the map).
    std::vector<std::uint32_t> tilesAt(float px, float py) const;
};

MapLayout layoutSquarified(const SpaceTree& tree, std::uint32_t folder, int width, int height,
                           const LayoutOptions& options = {}, const std::atomic<bool>* cancel = nullptr);

// The folder below the map's folder that a double-click at this chain of tiles (tilesAt) zooms
// into: the innermost folder of the chain other than the map's own; SpaceTree::kNone when none.
std::uint32_t folderToEnter(const MapLayout& layout, const std::vector<std::uint32_t>& chain);

}  // namespace foldrune
