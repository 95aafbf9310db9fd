// SPDX-License-Identifier: GPL-3.0-or-later
// The squarified layout: areas against sizes (the sum and each share), tiles inside their folder
// and apart from each other, the small contents gathered in one block, hit tests, zoom and back,
// the legend and the cushions' colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "SyntheticFileList.h"
#include "filelist/FileList.h"
#include "treemap/CushionPainter.h"
#include "treemap/KindLegend.h"
#include "treemap/MapLayout.h"
#include "treemap/MapZoom.h"
#include "treemap/SpaceTree.h"

using namespace foldrune;
using test::ListedFile;

namespace {

const std::atomic<bool> kGo{false};

SpaceTree treeOf(const std::vector<ListedFile>& files) {
    FileList list;
    test::appendFiles(list, files, {"/r/"});
    return SpaceTree::build(list, {}, kGo);
}

double area(const MapTile& t) {
    return static_cast<double>(t.w) * t.h;
}

bool inside(const MapTile& in, const MapTile& out) {
    const float e = 1e-3f;
    return in.x >= out.x - e && in.y >= out.y - e && in.x + in.w <= out.x + out.w + e &&
           in.y + in.h <= out.y + out.h + e;
}

bool overlap(const MapTile& a, const MapTile& b) {
    const float e = 1e-3f;
    return a.x + e < b.x + b.w && b.x + e < a.x + a.w && a.y + e < b.y + b.h && b.y + e < a.y + a.h;
}

// Checks what every layout must hold: leaves cover the map exactly, each tile's area is its share
// of the map's bytes, tiles lie inside the folder tile around them and apart from their siblings.
void checkLayout(const SpaceTree& tree, const MapLayout& layout) {
    ASSERT_FALSE(layout.tiles.empty());
    const double mapArea = static_cast<double>(layout.width) * layout.height;
    const double total = static_cast<double>(tree.folder(layout.folder).size);
    double leaves = 0;
    for (std::uint32_t i = 0; i < layout.tiles.size(); ++i) {
        const MapTile& t = layout.tiles[i];
        ASSERT_GT(t.end, i);
        ASSERT_LE(t.end, layout.tiles.size());
        if (t.end == i + 1)
            leaves += area(t);
        EXPECT_NEAR(area(t) / mapArea, static_cast<double>(t.size) / total, 1e-4) << "tile " << i;
        // The tiles directly inside: within it, and apart from each other.
        std::vector<std::uint32_t> kids;
        for (std::uint32_t j = i + 1; j < t.end; j = layout.tiles[j].end)
            kids.push_back(j);
        std::uint64_t bytes = 0;
        for (std::uint32_t a : kids) {
            bytes += layout.tiles[a].size;
            EXPECT_TRUE(inside(layout.tiles[a], t)) << a << " in " << i;
        }
        if (!kids.empty()) {
            EXPECT_EQ(bytes, t.size) << "tile " << i;
        }
        if (kids.size() <= 64) {
            for (std::size_t a = 0; a < kids.size(); ++a) {
                for (std::size_t b = a + 1; b < kids.size(); ++b)
                    EXPECT_FALSE(overlap(layout.tiles[kids[a]], layout.tiles[kids[b]]))
                        << kids[a] << " " << kids[b];
            }
        }
    }
    if (total > 0) {
        EXPECT_NEAR(leaves, mapArea, mapArea * 1e-5);
    }
}

std::vector<ListedFile> filesOfSizes(const std::vector<std::uint64_t>& sizes) {
    std::vector<ListedFile> files;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        files.push_back({"/r/d" + std::to_string(i % 3) + "/f" + std::to_string(i), sizes[i], "t"});
    std::stable_sort(files.begin(), files.end(), [](const ListedFile& a, const ListedFile& b) {
        return a.path.substr(0, 6) < b.path.substr(0, 6);
    });
    return files;
}

}  // namespace

TEST(MapLayout, AreasFollowTheSizes) {
    const struct {
        const char* what;
        std::vector<std::uint64_t> sizes;
        int width, height;
    } cases[] = {
        {"one file", {1234}, 300, 200},
        {"equal files", std::vector<std::uint64_t>(30, 1000), 400, 400},
        {"spread", {6, 6, 4, 3, 2, 2, 1}, 600, 400},
        {"a tall map", {500, 400, 300, 200, 100, 50, 25}, 90, 700},
        {"huge beside small", {4'000'000'000'000ull, 3'000'000'000ull, 70'000'000, 12'345, 678}, 1024, 768},
        {"empty files too", {0, 10, 0, 20, 30}, 200, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SpaceTree tree = treeOf(filesOfSizes(c.sizes));
        const MapLayout layout = layoutSquarified(tree, tree.top(), c.width, c.height);
        checkLayout(tree, layout);
        // Files of no bytes get no tile; the others one each unless gathered in a block.
        std::size_t fileTiles = 0;
        for (const MapTile& t : layout.tiles)
            fileTiles += t.what == TileWhat::File;
        std::size_t nonEmpty = 0;
        for (std::uint64_t s : c.sizes)
            nonEmpty += s > 0;
        if (std::string(c.what) != "huge beside small") {
            EXPECT_EQ(fileTiles, nonEmpty);
        }
    }
}

TEST(MapLayout, RowsKeepTilesNearSquare) {
    std::vector<ListedFile> files;
    for (int i = 0; i < 16; ++i)
        files.push_back({"/r/f" + std::to_string(i), 100, "t"});
    const SpaceTree tree = treeOf(files);
    const MapLayout layout = layoutSquarified(tree, tree.top(), 400, 400);
    double worst = 0;
    for (const MapTile& t : layout.tiles) {
        if (t.what == TileWhat::File)
            worst = std::max(worst, static_cast<double>(std::max(t.w / t.h, t.h / t.w)));
    }
    EXPECT_LT(worst, 2.0);
}

TEST(MapLayout, SmallContentsBecomeOneBlockOfTheirShare) {
    // One big file and 20,000 tiny ones on a small map: the tiny ones are one block of their share.
    std::vector<ListedFile> files{{"/r/big", 1'000'000, "t"}};
    for (int i = 0; i < 20'000; ++i)
        files.push_back({"/r/small/f" + std::to_string(i), 10, "t"});
    const SpaceTree tree = treeOf(files);
    const MapLayout layout = layoutSquarified(tree, tree.top(), 100, 100);
    checkLayout(tree, layout);
    EXPECT_LT(layout.tiles.size(), 10u);
    const auto rest = std::find_if(layout.tiles.begin(), layout.tiles.end(),
                                   [](const MapTile& t) { return t.what == TileWhat::Rest; });
    ASSERT_NE(rest, layout.tiles.end());
    EXPECT_EQ(rest->items, 20'000u);
    EXPECT_EQ(rest->size, 200'000u);
    // A million records on a screen-sized map: tiles stay about as many as the pixels allow.
    FileList list;
    test::appendSyntheticScan(list, 1'000'000, 7, "/data/");
    const SpaceTree big = SpaceTree::build(list, {}, kGo);
    const MapLayout many = layoutSquarified(big, big.top(), 800, 600);
    checkLayout(big, many);
    EXPECT_LT(many.tiles.size(), 800u * 600u / 2);
}

TEST(MapLayout, HitTestsFindTheTileAndTheFolderToEnter) {
    const SpaceTree tree = treeOf({{"/r/a/b/x", 500, "t"}, {"/r/a/y", 300, "t"}, {"/r/z", 200, "t"}});
    const MapLayout layout = layoutSquarified(tree, tree.top(), 400, 300);
    checkLayout(tree, layout);
    for (std::uint32_t i = 0; i < layout.tiles.size(); ++i) {
        const MapTile& t = layout.tiles[i];
        if (t.what != TileWhat::File)
            continue;
        const std::vector<std::uint32_t> chain = layout.tilesAt(t.x + t.w / 2, t.y + t.h / 2);
        ASSERT_FALSE(chain.empty());
        EXPECT_EQ(chain.back(), i);
        EXPECT_EQ(chain.front(), 0u);
        const std::string name(tree.name(tree.files()[t.ref]));
        const std::uint32_t enter = folderToEnter(layout, chain);
        // x is in b (inside a), y in a, z in the map's own folder: nothing to enter.
        if (name == "x")
            EXPECT_EQ(tree.path(enter), "/r/a/b/");
        else if (name == "y")
            EXPECT_EQ(tree.path(enter), "/r/a/");
        else
            EXPECT_EQ(enter, SpaceTree::kNone);
    }
    EXPECT_TRUE(layout.tilesAt(-1, 5).empty());
    EXPECT_TRUE(layout.tilesAt(400, 5).empty());
}

TEST(MapZoom, EntersFoldersBelowAndGoesBackUpToTheTop) {
    const SpaceTree tree =
        treeOf({{"/r/a/b/x", 500, "t"}, {"/r/a/y", 300, "t"}, {"/r/z", 200, "t"}, {"/r/e/nothing", 0, "t"}});
    MapZoom zoom(tree);
    EXPECT_TRUE(zoom.atTop());
    EXPECT_FALSE(zoom.up());
    std::uint32_t a = 0, b = 0, e = 0;
    for (std::uint32_t f = 0; f < tree.folders().size(); ++f) {
        if (tree.path(f) == "/r/a/")
            a = f;
        if (tree.path(f) == "/r/a/b/")
            b = f;
        if (tree.path(f) == "/r/e/")
            e = f;
    }
    EXPECT_FALSE(zoom.enter(e));  // holds no bytes
    EXPECT_TRUE(zoom.enter(b));   // two levels at once
    EXPECT_EQ(zoom.folder(), b);
    EXPECT_FALSE(zoom.enter(a));  // not below the folder shown
    EXPECT_FALSE(zoom.enter(b));
    // The map of the folder shown holds only its files.
    const MapLayout inB = layoutSquarified(tree, zoom.folder(), 100, 100);
    checkLayout(tree, inB);
    EXPECT_EQ(inB.tiles[0].size, 500u);
    EXPECT_TRUE(zoom.up());
    EXPECT_EQ(zoom.folder(), a);
    EXPECT_TRUE(zoom.up());
    EXPECT_EQ(zoom.folder(), tree.top());
    EXPECT_TRUE(zoom.atTop());
    EXPECT_FALSE(zoom.up());
}

TEST(MapLayout, DeepChainsAndEmptyMaps) {
    // A chain of 20,000 folders: laid out without recursion.
    std::string deep = "/r/";
    for (int i = 0; i < 20'000; ++i)
        deep += "d/";
    const SpaceTree tree = treeOf({{deep + "f", 10, "t"}, {"/r/g", 10, "t"}});
    const MapLayout layout = layoutSquarified(tree, tree.top(), 200, 100);
    checkLayout(tree, layout);
    EXPECT_GT(layout.tiles.size(), 20'000u);
    const MapTile& last = layout.tiles.back();
    // The map's folder, the 20,000 levels and the file.
    EXPECT_EQ(layout.tilesAt(last.x + last.w / 2, last.y + last.h / 2).size(), 20'002u);
    // No bytes, or no room: the folder's tile alone, or nothing.
    const SpaceTree empty = treeOf({{"/r/a", 0, "t"}});
    EXPECT_EQ(layoutSquarified(empty, empty.top(), 100, 100).tiles.size(), 1u);
    EXPECT_TRUE(layoutSquarified(tree, tree.top(), 0, 100).tiles.empty());
    // A raised cancel flag ends the layout.
    const std::atomic<bool> cancel{true};
    EXPECT_TRUE(layoutSquarified(tree, tree.top(), 200, 100, {}, &cancel).cancelled);
}

TEST(KindLegend, TheTenBiggestTypesBelowTheFolder) {
    std::vector<ListedFile> files;
    for (int t = 0; t < 12; ++t)
        files.push_back(
            {"/r/a/f" + std::to_string(t), static_cast<std::uint64_t>(100 + t), "t" + std::to_string(t)});
    files.push_back({"/r/b/big", 10'000, "t0"});
    files.push_back({"/r/b/empty", 0, "none"});
    const SpaceTree tree = treeOf(files);
    const std::vector<LegendEntry> legend = biggestTypes(tree, tree.top());
    ASSERT_EQ(legend.size(), 10u);
    EXPECT_EQ(tree.typeName(legend[0].type), "t0");
    EXPECT_EQ(legend[0].bytes, 10'100u);
    EXPECT_EQ(tree.typeName(legend[1].type), "t11");
    EXPECT_EQ(tree.typeName(legend[9].type), "t3");
    // Below b only: t0 alone, the empty type left out.
    const std::uint32_t b = tree.children()[tree.folder(tree.top()).childBegin];
    ASSERT_EQ(tree.path(b), "/r/b/");
    const std::vector<LegendEntry> inB = biggestTypes(tree, b);
    ASSERT_EQ(inB.size(), 1u);
    EXPECT_EQ(inB[0].bytes, 10'000u);
    // The palette gives the legend's places their colours, the other types grey.
    const MapPalette palette = MapPalette::forLegend(tree, legend);
    EXPECT_EQ(palette.typeColour[legend[0].type], MapPalette::placeColour(0));
    EXPECT_EQ(palette.typeColour[legend[9].type], MapPalette::placeColour(9));
    std::size_t grey = 0;
    for (std::uint32_t c : palette.typeColour)
        grey += c == MapPalette::kOtherTypes;
    EXPECT_EQ(grey, 3u);  // t1, t2 and the empty type
}

TEST(CushionPainter, PaintsEachFileInItsTypesColourShadedAsACushion) {
    const SpaceTree tree = treeOf({{"/r/a", 600, "blue"}, {"/r/b", 400, "orange"}});
    const std::vector<LegendEntry> legend = biggestTypes(tree, tree.top());
    const MapPalette palette = MapPalette::forLegend(tree, legend);  // blue first (4E79A7), orange (F28E2B)
    const MapLayout layout = layoutSquarified(tree, tree.top(), 100, 50);
    std::vector<std::uint32_t> pixels(100 * 50, 0);
    ASSERT_TRUE(paintCushions(tree, layout, palette, pixels.data(), 100));
    const auto at = [&](float x, float y) {
        return pixels[static_cast<std::size_t>(y) * 100 + static_cast<std::size_t>(x)];
    };
    const auto red = [](std::uint32_t p) { return (p >> 16) & 0xFF; };
    const auto blue = [](std::uint32_t p) { return p & 0xFF; };
    for (const MapTile& t : layout.tiles) {
        if (t.what != TileWhat::File)
            continue;
        const bool isBlue = tree.typeName(tree.files()[t.ref].type) == "blue";
        const std::uint32_t centre = at(t.x + t.w / 2, t.y + t.h / 2);
        EXPECT_EQ(isBlue, blue(centre) > red(centre));
        // Lit from the top left: the middle is brighter than the far corner.
        const std::uint32_t corner = at(t.x + t.w - 1, t.y + t.h - 1);
        EXPECT_GT(red(centre) + blue(centre), red(corner) + blue(corner));
    }
    // Every pixel belongs to a file: none keeps the block colour.
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), palette.block), 0);
}
