// SPDX-License-Identifier: GPL-3.0-or-later
#include "treemap/MapLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "treemap/SpaceTree.h"

namespace foldrune {

namespace {

// Divides a rectangle into nested tiles whose areas follow the sizes of folders and files.
// layoutSquarified makes the top tile and starts Layouter, which keeps a stack of open folders:
// open collects a folder's contents and has squarify place them, and run turns them into tiles one
// by one, entering a subfolder at once. Tiles therefore stand in depth-first order, each followed
// by its contents up to its end index, and tilesAt relies on this to skip whole subtrees.
struct Item {
    double area = 0;
    std::uint64_t size = 0;
    std::uint32_t ref = 0;
    std::uint32_t items = 0;
    TileWhat what = TileWhat::File;
};

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
};

// Lays items (areas summing to the rectangle's) out in rows along the shorter side, each row
// taking items while that makes its worst aspect ratio no worse.
void squarify(const std::vector<Item>& items, Rect r, std::vector<Rect>& out) {
    // out[k] belongs to items[k]; rectangles not reached below stay empty.
    out.assign(items.size(), Rect{});
    std::size_t i = 0;
    const std::size_t n = items.size();
    while (i < n) {
        if (r.w <= 0 || r.h <= 0)
            return;                      // nothing left to give (rounding): the rest stay empty
        const bool column = r.w >= r.h;  // a column along the left edge, else a row along the top
        const double side = column ? r.h : r.w;
        const double side2 = side * side;
        double sum = 0, worst = std::numeric_limits<double>::infinity();
        double largest = 0, smallest = std::numeric_limits<double>::infinity();
        std::size_t j = i;
        for (; j < n; ++j) {
            const double a = items[j].area;
            const double s = sum + a;
            const double big = std::max(largest, a), small = std::min(smallest, a);
            // A row of area s is s / side thick, so an item of area a has the ratio side² × a / s²
            // or its inverse, and only the largest and smallest can be worst. On a side of 4, an
            // area of 6 alone gives 2.67 and two of them 1.5, so the second joins; a further 4
            // would give 4 and starts a new row.
            const double ratio = small > 0 ? std::max(side2 * big / (s * s), s * s / (side2 * small))
                                           : std::numeric_limits<double>::infinity();
            // The first item is taken whatever its ratio, so each row holds at least one and the
            // outer loop moves on.
            if (j > i && ratio > worst)
                break;
            sum = s;
            worst = ratio;
            largest = big;
            smallest = small;
        }
        // The last row takes what is left, so rounding leaves no gap.
        double thickness = sum / side;
        if (j == n)
            thickness = column ? r.w : r.h;
        double offset = 0;
        for (std::size_t k = i; k < j; ++k) {
            double length = thickness > 0 ? items[k].area / thickness : 0;
            // The last item takes the rest of the side, so rounding leaves no gap at the end of
            // the row.
            if (k + 1 == j)
                length = std::max(0.0, side - offset);
            out[k] = column ? Rect{r.x, r.y + offset, thickness, length}
                            : Rect{r.x + offset, r.y, length, thickness};
            offset += length;
        }
        // Cuts the finished row off; the next one chooses its direction from what remains.
        if (column) {
            r.x += thickness;
            r.w -= thickness;
        } else {
            r.y += thickness;
            r.h -= thickness;
        }
        i = j;
    }
}

// Adds a cushion ridge of height h over [a, b) to the coefficients (x², x) at s.
void addRidge(double a, double b, double h, float* s) {
    // An empty span has no ridge, and would divide by zero below.
    if (b <= a)
        return;
    // These are the terms of 4h(x - a)(b - x) / (b - a), which is zero at both ends. The constant
    // term is left out, as shading needs only slopes. For 0 to 10 with h = 0.5, s[1] gains 2 and
    // s[0] loses 0.2: the slope runs from 2 through 0 in the middle to -2.
    s[1] += static_cast<float>(4 * h * (b + a) / (b - a));
    s[0] -= static_cast<float>(4 * h / (b - a));
}

// A folder being laid out: its tile, and the items and rectangles of its contents still to place.
struct Frame {
    // An index and not a reference, because the tile vector grows while the folder is open.
    std::uint32_t tile = 0;
    std::vector<Item> items;
    std::vector<Rect> rects;
    // The first item that has no tile yet.
    std::size_t next = 0;
};

class Layouter {
  public:
    Layouter(const SpaceTree& tree, const LayoutOptions& options, MapLayout& out)
        : tree_(tree), options_(options), out_(out) {}

    void run(const std::atomic<bool>* cancel) {
        std::vector<Frame> stack;
        // If the top folder is not divided, the stack stays empty and its single tile is the whole
        // result.
        open(0, stack);
        while (!stack.empty()) {
            // Looked at when the tile count is a multiple of 4096. On cancel, folders still open
            // have not had their end set, so the layout is incomplete and must not be walked as a
            // full tree.
            if (cancel && (out_.tiles.size() & 0xFFF) == 0 && cancel->load(std::memory_order_relaxed)) {
                out_.cancelled = true;
                return;
            }
            Frame& frame = stack.back();
            if (frame.next == frame.items.size()) {
                // All contents are placed by now, nested ones included, so the tile count is the
                // index just past the last of them.
                out_.tiles[frame.tile].end = static_cast<std::uint32_t>(out_.tiles.size());
                stack.pop_back();
                continue;
            }
            // Moved on before open can push a frame, so that this folder resumes with the next
            // item.
            const std::size_t k = frame.next++;
            const Item& item = frame.items[k];
            const Rect& r = frame.rects[k];
            // Valid only until the push_back below, which may move the tiles.
            const MapTile& parent = out_.tiles[frame.tile];
            MapTile tile;
            tile.x = static_cast<float>(r.x);
            tile.y = static_cast<float>(r.y);
            tile.w = static_cast<float>(r.w);
            tile.h = static_cast<float>(r.h);
            tile.size = item.size;
            tile.ref = item.ref;
            tile.items = item.items;
            tile.what = item.what;
            // Held at 255, the most that eight bits can store.
            tile.depth = static_cast<std::uint8_t>(std::min(255, parent.depth + 1));
            // Starts from the parent's ridges and adds its own, so nested folders stay visible in
            // the shading.
            std::copy(parent.surface, parent.surface + 4, tile.surface);
            ridges(tile, r);
            const auto index = static_cast<std::uint32_t>(out_.tiles.size());
            // Right for a tile without contents; a folder that is opened gets its final end when
            // its frame closes.
            tile.end = index + 1;
            out_.tiles.push_back(tile);
            if (item.what == TileWhat::Folder)
                open(index, stack);  // may move frame: not used after this
        }
    }

  private:
    void ridges(MapTile& tile, const Rect& r) const {
        // The ridge is scaled by ridgeFactor once for each level below the top.
        const double h = options_.ridge * std::pow(options_.ridgeFactor, tile.depth);
        addRidge(r.x, r.x + r.w, h, tile.surface);
        addRidge(r.y, r.y + r.h, h, tile.surface + 2);
    }

    // Lays out the contents of the folder of tile index, when it is big enough to divide.
    void open(std::uint32_t index, std::vector<Frame>& stack) {
        const MapTile& tile = out_.tiles[index];
        const SpaceFolder& folder = tree_.folder(tile.ref);
        // An undivided folder stays a single tile. The size test also keeps the scale below from
        // dividing by zero.
        if (folder.size == 0 || tile.w < options_.minSide || tile.h < options_.minSide)
            return;
        out_.tiles[index].divided = true;
        // Pixels of area per byte: 400 × 300 pixels for 1,200,000 bytes give 0.1.
        const double scale = static_cast<double>(tile.w) * tile.h / static_cast<double>(folder.size);
        Frame frame;
        frame.tile = index;
        // Subfolders and files, both biggest first, merged; what is too small goes to the rest.
        const auto& files = tree_.files();
        const auto& children = tree_.children();
        std::uint32_t f = folder.fileBegin, c = folder.childBegin;
        Item rest{0, 0, tile.ref, 0, TileWhat::Rest};
        while (f < folder.fileEnd || c < folder.childEnd) {
            // The first test keeps children[c] from being read past the folder's range. On equal
            // sizes the file goes first.
            const bool takeFile = c == folder.childEnd ||
                                  (f < folder.fileEnd && files[f].size >= tree_.folder(children[c]).size);
            const std::uint64_t size = takeFile ? files[f].size : tree_.folder(children[c]).size;
            const std::uint32_t ref = takeFile ? f++ : children[c++];
            if (size == 0)
                continue;
            const double area = static_cast<double>(size) * scale;
            // Sizes only fall from here on, so once one item is too small, all later ones join the
            // rest as well. This needs files and subfolders sorted by size in the tree.
            if (area < options_.minArea || rest.items > 0) {
                rest.size += size;
                ++rest.items;
                continue;
            }
            frame.items.push_back({area, size, ref, 0, takeFile ? TileWhat::File : TileWhat::Folder});
        }
        if (rest.items > 0) {
            // The rest gets the area of all it stands for, so the areas still add up to the
            // tile's.
            rest.area = static_cast<double>(rest.size) * scale;
            frame.items.push_back(rest);
        }
        squarify(frame.items, Rect{tile.x, tile.y, tile.w, tile.h}, frame.rects);
        stack.push_back(std::move(frame));
    }

    const SpaceTree& tree_;
    const LayoutOptions& options_;
    MapLayout& out_;
};

}  // namespace

MapLayout layoutSquarified(const SpaceTree& tree, std::uint32_t folder, int width, int height,
                           const LayoutOptions& options, const std::atomic<bool>* cancel) {
    MapLayout out;
    out.folder = folder;
    out.width = std::max(0, width);
    out.height = std::max(0, height);
    // Nothing to draw or an unknown folder: the result has no tiles, which tilesAt allows for.
    if (out.width == 0 || out.height == 0 || folder >= tree.folders().size())
        return out;
    MapTile top;
    top.w = static_cast<float>(out.width);
    top.h = static_cast<float>(out.height);
    top.size = tree.folder(folder).size;
    top.ref = folder;
    top.end = 1;
    // The top tile gets its ridges here, as run adds them only to tiles inside another.
    addRidge(0, out.width, options.ridge, top.surface);
    addRidge(0, out.height, options.ridge, top.surface + 2);
    out.tiles.push_back(top);
    Layouter(tree, options, out).run(cancel);
    return out;
}

std::vector<std::uint32_t> MapLayout::tilesAt(float px, float py) const {
    std::vector<std::uint32_t> chain;
    if (tiles.empty() || !tiles[0].contains(px, py))
        return chain;
    chain.push_back(0);
    // Goes down to the innermost tile. After a hit, j + 1 is the first tile inside it, or its end
    // if it has none, which stops the loop. After a miss, the jump to end passes over everything
    // inside that tile.
    std::uint32_t j = 1;
    while (j < tiles[chain.back()].end) {
        if (tiles[j].contains(px, py)) {
            chain.push_back(j);
            ++j;
        } else {
            j = tiles[j].end;
        }
    }
    return chain;
}

std::uint32_t folderToEnter(const MapLayout& layout, const std::vector<std::uint32_t>& chain) {
    // Searched from the innermost tile outwards, so the deepest folder wins. Tile 0 is the folder
    // already shown and does not count; 0xFFFFFFFF means there is none to enter.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const MapTile& t = layout.tiles[*it];
        if (*it == 0)
            break;
        if (t.what == TileWhat::Folder)
            return t.ref;
    }
    return 0xFFFFFFFFu;
}

}  // namespace foldrune
