// SPDX-License-Identifier: GPL-3.0-or-later
// The space map on a scan of a million files (records made in memory, no disk): the tree built
// from the file list's rows, the legend, the squarified layout and the cushion paint, each timed
// alone at a screen-sized map (the target: layout and paint together under one second); then the
// real window, offscreen, over the main window's file list: from the menu item to the first frame
// on the screen, and a window resize dragged in steps, with the interface thread's longest
// stretch without a turn of its event loop (StallWatch.h; the target: under 50 ms) and the time
// from the last step to the frame of the final size.
//
//   treemap_bench [--files N] [--runs R] [--size WxH] [--steps S]
//
// Reported: the best and the median of R runs of each step, the tiles drawn, the tree's bytes per
// file, and the window figures. The program exits non-zero when a target is missed.
#include <QApplication>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FindTiming.h"
#include "RepeatedTimes.h"
#include "StallWatch.h"
#include "SyntheticFileList.h"
#include "TestContext.h"
#include "app/MainWindow.h"
#include "filelist/FileList.h"
#include "treemap/CushionPainter.h"
#include "treemap/KindLegend.h"
#include "treemap/MapLayout.h"
#include "treemap/SpaceTree.h"
#include "treemap/ui/MapCanvas.h"
#include "treemap/ui/SpaceMapCommands.h"
#include "treemap/ui/SpaceMapWindow.h"

namespace {

using namespace foldrune;
using namespace foldrune::bench;

void print(const char* what, const Times& t) {
    std::printf("%-34s best %8.1f ms  median %8.1f ms\n", what, t.best() * 1000, t.median() * 1000);
    std::fflush(stdout);
}

void waitUntil(QApplication& app, const std::function<bool()>& done) {
    while (!done())
        app.processEvents(QEventLoop::WaitForMoreEvents);
}

bool frameFits(const SpaceMapWindow* w) {
    const MapFrame* f = w->frame();
    const QSize pixels = (QSizeF(w->canvas()->size()) * w->canvas()->devicePixelRatioF()).toSize();
    return f && pixels == QSize(f->layout.width, f->layout.height);
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t files = 1'000'000;
    int runs = 5, width = 1600, height = 1000, steps = 40;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--files"))
            files = std::strtoull(argv[i + 1], nullptr, 10);
        else if (!std::strcmp(argv[i], "--runs"))
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--size"))
            std::sscanf(argv[i + 1], "%dx%d", &width, &height);
        else if (!std::strcmp(argv[i], "--steps"))
            steps = std::max(1, std::atoi(argv[i + 1]));
    }
    const std::string home = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                             "/foldrune-treemap-bench-" + std::to_string(::getpid());
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);

    // The library alone.
    FileList list;
    test::appendSyntheticScan(list, files, 42, "/data/");
    const std::atomic<bool> go{false};
    Times build, legend, layout, paint, both;
    std::size_t tiles = 0, treeBytes = 0, folders = 0;
    for (int r = 0; r < runs; ++r) {
        auto start = Clock::now();
        const SpaceTree tree = SpaceTree::build(list, {}, go);
        build.runs.push_back(secondsSince(start));
        treeBytes = tree.bytes();
        folders = tree.folders().size();
        start = Clock::now();
        const std::vector<LegendEntry> top = biggestTypes(tree, tree.top());
        const MapPalette palette = MapPalette::forLegend(tree, top);
        legend.runs.push_back(secondsSince(start));
        start = Clock::now();
        const MapLayout l = layoutSquarified(tree, tree.top(), width, height);
        layout.runs.push_back(secondsSince(start));
        tiles = l.tiles.size();
        start = Clock::now();
        QImage image(width, height, QImage::Format_RGB32);
        paintCushions(tree, l, palette, reinterpret_cast<std::uint32_t*>(image.bits()),
                      static_cast<int>(image.bytesPerLine() / 4));
        paint.runs.push_back(secondsSince(start));
        both.runs.push_back(legend.runs.back() + layout.runs.back() + paint.runs.back());
    }
    std::printf("%zu files in %zu folders, map %dx%d: %zu tiles; the tree holds %zu bytes (%.1f a file)\n",
                files, folders, width, height, tiles, treeBytes,
                static_cast<double>(treeBytes) / static_cast<double>(files));
    print("tree from the list (worker)", build);
    print("legend", legend);
    print("layout", layout);
    print("paint", paint);
    print("legend + layout + paint", both);
    bool met = both.median() < 1.0;

    // The real window over the main window's list.
    test::TestContext ctx(40);
    MainWindow window(ctx.context);
    window.load();
    window.show();
    waitUntil(app, [&] { return !ctx.context.busy(); });
    test::appendSyntheticScan(window.fileList(), files, 42, "/data/");
    app.processEvents();
    StallWatch stalls;
    stalls.start();
    auto start = Clock::now();
    SpaceMapWindow* w = window.spaceMap().open({});
    w->resize(width, height);
    waitUntil(app, [&] { return w->tree() && !ctx.context.busy() && frameFits(w); });
    const double first = secondsSince(start);
    const double openStall = stalls.stop();
    std::printf(
        "window: menu item to the first frame %8.1f ms (layout %.1f ms, paint "
        "%.1f ms on the map's thread); longest stall %.1f ms (%.1f ms of its processor time)\n",
        first * 1000, w->frame()->layoutSeconds * 1000, w->frame()->paintSeconds * 1000, openStall * 1000,
        stalls.longestCpu() * 1000);

    // A resize dragged in steps, one every 16 ms, then the frame of the final size.
    stalls.start();
    QElapsedTimer step;
    for (int s = 1; s <= steps; ++s) {
        w->resize(width - s * 10, height - s * 6);
        step.start();
        while (step.elapsed() < 16)
            app.processEvents(QEventLoop::AllEvents, 16 - static_cast<int>(step.elapsed()));
    }
    start = Clock::now();
    waitUntil(app, [&] { return frameFits(w); });
    const double settle = secondsSince(start);
    const double resizeStall = stalls.stop();
    std::printf(
        "resize in %d steps: last step to its frame %8.1f ms; longest stall %.1f ms (%.1f ms of its "
        "processor time)\n",
        steps, settle * 1000, resizeStall * 1000, stalls.longestCpu() * 1000);
    met = met && openStall < 0.05 && resizeStall < 0.05;
    std::printf("%s\n", met ? "targets met" : "TARGET MISSED");
    w->close();
    app.processEvents();
    return met ? 0 : 1;
}
