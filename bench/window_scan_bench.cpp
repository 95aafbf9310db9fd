// SPDX-License-Identifier: GPL-3.0-or-later
// The file scan through the real main window, offscreen: one checked catalogue folder, the scan
// started by the menu command "menu扫描勾选的文件夹", timed to the filled, sized, shown list, against
// `find TREE -printf '%s %T@ %p\n' > /dev/null` in the same run, interleaved. Warm cache, or with
// --cold the caches dropped before every timed run, of the scan and of find alike (root only).
//
//   window_scan_bench --tree DIR [--runs R] [--cold]
//
// The window is built on an application context with the real status interval and stand-ins for
// the message boxes, picker, desktop, clipboard and settings; HOME and the XDG folders point into
// a fresh temporary folder, so the catalogue starts empty and nothing of the user's is read.
// Reported per run and as medians: find, the scan, their ratio, and the interface thread's longest
// stretch without a turn of its event loop from the command to the shown list (a 5 ms timer on
// the interface thread notes the gaps between its ticks).
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ColdCache.h"
#include "FindTiming.h"
#include "StallWatch.h"
#include "TestContext.h"
#include "app/MainWindow.h"
#include "base/Heap.h"
#include "catalogue/Catalogue.h"
#include "context/BusyPanel.h"
#include "filelist/FileList.h"
#include "report/ui/ReportView.h"

namespace {

using namespace foldrune::bench;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Run {
    double seconds = 0, longestStall = 0;
    std::size_t rows = 0;
};

// One scan from the menu command to the list shown with its columns sized and the busy panel gone.
Run scanOnce(QApplication& app, foldrune::test::TestContext& ctx, foldrune::MainWindow& window) {
    Run run;
    StallWatch stalls;
    stalls.start();
    const auto start = Clock::now();
    window.action(QStringLiteral("menu扫描勾选的文件夹"))->trigger();
    while (ctx.context.busy() || !window.picture3()->isHidden())
        app.processEvents(QEventLoop::WaitForMoreEvents);  // blocks; the timed overload spins
    window.lv1()->repaint();
    run.seconds = secondsSince(start);
    run.longestStall = stalls.stop();
    run.rows = window.fileList().count();
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace foldrune;
    std::string tree;
    int runs = 5;
    bool cold = false;
    for (int i = 1; i < argc; ++i) {
        const std::string opt = argv[i];
        if (opt == "--cold")
            cold = true;
        if (i + 1 == argc)
            break;
        if (opt == "--tree")
            tree = argv[i + 1];
        if (opt == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
    }
    struct stat st {};
    if (tree.empty() || ::stat(tree.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        std::fprintf(stderr, "usage: %s --tree DIR [--runs R] [--cold]  (make DIR with foldrune_make_tree)\n",
                     argv[0]);
        return 2;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string home = std::string(tmp && *tmp ? tmp : "/tmp") + "/foldrune-window-bench-XXXXXX";
    if (!::mkdtemp(home.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    foldrune::fixHeapThresholds();  // as the program does
    QApplication app(argc, argv);
    test::TestContext ctx(40);  // the status interval main() uses
    MainWindow window(ctx.context);
    window.load();
    window.resize(1280, 800);
    window.show();
    while (ctx.context.busy())
        app.processEvents(QEventLoop::WaitForMoreEvents);  // blocks; the timed overload spins
    window.check1()->setChecked(true);
    window.catalogue().appendFolder("tree", tree, true);

    timeFind(tree).wall;  // warm the caches
    scanOnce(app, ctx, window);
    std::vector<double> finds, scans, ratios, stalls;
    std::size_t rows = 0;
    if (cold && !bench::dropCaches()) {
        std::printf("cold runs need root to drop the caches: warm only\n");
        cold = false;
    }
    if (cold)
        std::printf("cold method: %s\n", bench::coldMethod());
    for (int r = 0; r < runs; ++r) {
        if (cold)
            bench::dropCaches();
        const double find = timeFind(tree).wall;
        if (cold)
            bench::dropCaches();
        const Run scan = scanOnce(app, ctx, window);
        rows = scan.rows;
        finds.push_back(find);
        scans.push_back(scan.seconds);
        ratios.push_back(scan.seconds / find);
        stalls.push_back(scan.longestStall);
        std::printf("run %d: find %.3f s, window scan %.3f s, ratio %.2f, longest stall %.1f ms\n", r + 1,
                    find, scan.seconds, scan.seconds / find, scan.longestStall * 1000);
    }
    double load[3] = {0, 0, 0};
    ::getloadavg(load, 3);
    std::printf("tree %s, rows %zu\n", tree.c_str(), rows);
    std::printf(
        "median: find %.3f s, window scan %.3f s, ratio %.2f (median of ratios), longest stall %.1f ms "
        "(worst %.1f ms)\n",
        median(finds), median(scans), median(ratios), median(stalls) * 1000,
        *std::max_element(stalls.begin(), stalls.end()) * 1000);
    std::printf("load average %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return 0;
}
