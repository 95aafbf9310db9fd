// SPDX-License-Identifier: GPL-3.0-or-later
#include "treemap/CushionPainter.h"

#include <algorithm>
#include <cmath>

#include "treemap/KindLegend.h"
#include "treemap/MapLayout.h"
#include "treemap/SpaceTree.h"

namespace foldrune {

namespace {

// The light: ambient share, and the direction of a light above the top left of the map.
constexpr float kAmbient = 0.25f;
// With the ambient share this reaches 1.05 where the surface faces the light, so channel has to
// cap its result.
constexpr float kDiffuse = 0.8f;
// The length of (-1, -2, 10). Dividing by it makes the light a unit vector, so its product with a
// unit normal is a cosine.
const float kLightLength = std::sqrt(1.0f + 4.0f + 100.0f);
const float kLx = -1.0f / kLightLength, kLy = -2.0f / kLightLength, kLz = 10.0f / kLightLength;

int clampTo(float v, int hi) {
    return std::clamp(static_cast<int>(std::lround(v)), 0, hi);
}

void paintTile(const MapTile& t, std::uint32_t colour, std::uint32_t* pixels, int stride, int width,
               int height) {
    // Edges are rounded, not sizes: a tile from 10.4 to 12.6 fills pixels 10, 11 and 12. A tile
    // thinner than a pixel may fill none.
    const int x0 = clampTo(t.x, width), x1 = clampTo(t.x + t.w, width);
    const int y0 = clampTo(t.y, height), y1 = clampTo(t.y + t.h, height);
    const float r = static_cast<float>((colour >> 16) & 0xFF), g = static_cast<float>((colour >> 8) & 0xFF),
                b = static_cast<float>(colour & 0xFF);
    const float* s = t.surface;
    for (int y = y0; y < y1; ++y) {
        // The surface is s[0]x² + s[1]x + s[2]y² + s[3]y, and its normal is (-slope in x, -slope
        // in y, 1). Slopes are taken at the pixel's centre, hence the 0.5; ny is the same along a
        // row.
        const float ny = -(2 * s[2] * (static_cast<float>(y) + 0.5f) + s[3]);
        std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = x0; x < x1; ++x) {
            const float nx = -(2 * s[0] * (static_cast<float>(x) + 0.5f) + s[1]);
            // The normal's z is 1, so kLz stands alone and the root is never zero.
            const float cosine = (nx * kLx + ny * kLy + kLz) / std::sqrt(nx * nx + ny * ny + 1.0f);
            // Parts turned away from the light keep the ambient share.
            const float light = kAmbient + kDiffuse * std::max(0.0f, cosine);
            const auto channel = [light](float c) {
                return static_cast<std::uint32_t>(std::min(255.0f, c * light));
            };
            row[x] = 0xFF000000u | channel(r) << 16 | channel(g) << 8 | channel(b);
        }
    }
}

}  // namespace

bool paintCushions(const SpaceTree& tree, const MapLayout& layout, const MapPalette& palette,
                   std::uint32_t* pixels, int stride, const std::atomic<bool>* cancel) {
    for (int y = 0; y < layout.height; ++y)
        std::fill_n(pixels + static_cast<std::ptrdiff_t>(y) * stride, layout.width, palette.block);
    const auto& tiles = layout.tiles;
    for (std::uint32_t i = 0; i < tiles.size(); ++i) {
        // Looked at once every 4096 tiles. Relaxed order is enough, because the flag announces no
        // other data.
        if (cancel && (i & 0xFFF) == 0 && cancel->load(std::memory_order_relaxed))
            return false;
        const MapTile& t = tiles[i];
        // end is one past the last tile inside this one, so i + 1 means there is none.
        if (t.end != i + 1)
            continue;  // painted by the tiles inside it
        std::uint32_t colour = palette.block;
        // ref is an index into the files only for this kind of tile; other kinds keep the block
        // colour.
        if (t.what == TileWhat::File) {
            const std::uint32_t type = tree.files()[t.ref].type;
            colour = type < palette.typeColour.size() ? palette.typeColour[type] : MapPalette::kOtherTypes;
        }
        paintTile(t, colour, pixels, stride, layout.width, layout.height);
    }
    return true;
}

}  // namespace foldrune
