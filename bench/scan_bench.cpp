// SPDX-License-Identifier: GPL-3.0-or-later
// The file scan on a large tree, from the command to the filled, sized, visible list, against
// `find TREE -printf '%s %T@ %p\n' > /dev/null` on the same tree in the same run (warm cache).
//
//   scan_bench [--tree DIR] [--files N] [--seed S] [--runs R] [--no-view] [--one-stretch]
//
// With --no-view the list has no view, to tell the list's own memory from the view's. With
// --one-stretch the rows are built and the columns sized in one stretch on the interface thread,
// as before the rows were built on the worker, for comparison.
// The tree is made by the seeded generator when DIR does not exist yet (default: a folder in
// TMPDIR named after N and S; kept for the next run). Reported: the time of find and of the scan
// (best of R runs each, after one warm-up find), its phases, the ratio, the processor time of each
// (which other load on the machine disturbs less than the wall time), the interface thread's
// longest busy stretch during the walk, the resident memory added per listed row once the records
// are released, and the times to scroll to the end and to sort by several columns.
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FindTiming.h"
#include "TreeGenerator.h"
#include "base/Heap.h"
#include "filelist/ApplyScan.h"
#include "filelist/FileScan.h"
#include "filelist/FileTypes.h"
#include "report/ReportListModel.h"
#include "report/ui/ColumnSizing.h"
#include "report/ui/ReportView.h"
#include "text/SizeFormat.h"

namespace foldrune::bench {
namespace {

long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// The processor time this process has used so far, all threads.
double processCpu() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return cpuSeconds(u);
}

// Keeps the latest status text, as the main window's status panel does.
class LatestText final : public ProgressSink {
  public:
    void status(std::string_view text) override {
        std::lock_guard lock(mutex_);
        text_.assign(text);
    }
    std::string take() {
        std::lock_guard lock(mutex_);
        return text_;
    }

  private:
    std::mutex mutex_;
    std::string text_;
};

struct Window {
    FileList lv1;
    ReportListModel table{lv1, false};
    IconCache images{QIcon::fromTheme("folder")};
    ReportView view;
    QLabel status;

    explicit Window(bool withView) {
        table.setIconProvider([this](int image) { return QVariant(images.icon(image)); });
        if (!withView)
            return;
        view.setModel(&table);
        view.resize(1200, 700);
        view.show();
        status.show();
    }
};

double threadCpu() {
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// A stretch of the interface thread without a turn of its event loop: its wall time, and the
// processor time the thread used in it (which other load on the machine does not stretch).
struct Stretch {
    Clock::time_point start = Clock::now();
    double cpuStart = threadCpu();
    double wall = 0, cpu = 0;
    Stretch end() const {
        Stretch s = *this;
        s.wall = secondsSince(start);
        s.cpu = threadCpu() - cpuStart;
        return s;
    }
    Stretch longer(const Stretch& other) const { return other.wall > wall ? other : *this; }
};

struct ScanTimes {
    double total = 0, cpu = 0, walk = 0, build = 0, size = 0, show = 0, longestBusy = 0;
    Stretch longestSlice;
    std::size_t rows = 0;
    ScanTotals totals;
};

// One scan command as the main window runs it: walk on a worker while the interface thread keeps
// its event loop and a status timer, then rows, column sizes and the list shown again.
ScanTimes scan(QApplication& app, Window& w, const std::string& tree, bool oneStretch) {
    ScanTimes t;
    const auto start = Clock::now();
    const double cpuStart = processCpu();
    w.lv1.clear();
    std::atomic<bool> stop{false};
    LatestText sink;
    ScanContext ctx{stop, sink};
    ScanResult result;
    std::atomic<bool> done{false};

    QTimer statusTimer;
    QObject::connect(&statusTimer, &QTimer::timeout,
                     [&] { w.status.setText(QString::fromStdString(sink.take())); });
    statusTimer.start(40);
    QTimer ticker;
    auto lastTick = Clock::now();
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const auto now = Clock::now();
        t.longestBusy = std::max(t.longestBusy, std::chrono::duration<double>(now - lastTick).count());
        lastTick = now;
        if (done)
            app.quit();
    });
    ticker.start(5);
    StagedScan staged;
    const std::int64_t now = std::time(nullptr);
    std::thread worker([&] {
        result = 扫描文件2文件列表({tree}, ctx);
        if (!oneStretch)
            stageScan(staged, std::move(result), now);
        done = true;
    });
    app.exec();
    worker.join();
    ticker.stop();
    statusTimer.stop();
    t.walk = secondsSince(start);

    // The interface thread's part. As the scan runner does it: the rows handed over, then one
    // column sized per turn of the event loop, then the list shown. With --one-stretch as it was
    // done before: the rows built and all columns sized in one stretch.
    auto phase = Clock::now();
    Stretch slice;
    w.view.hide();
    t.totals = oneStretch ? applyScan(w.lv1, std::move(result), w.images, now)
                          : applyStagedScan(w.lv1, staged, w.images);
    t.build = secondsSince(phase);
    if (oneStretch) {
        AutoSizeColumns(&w.view);
    } else {
        t.longestSlice = slice.end();
        for (int column = 1; column <= w.table.columnCount(); ++column) {
            slice = Stretch();
            SetColumnWidth(&w.view, column, LVSCW_AUTOSIZE_USEHEADER);
            t.longestSlice = t.longestSlice.longer(slice.end());
            app.processEvents();
        }
        slice = Stretch();
    }
    t.size = secondsSince(phase) - t.build;
    phase = Clock::now();
    w.view.show();
    w.view.repaint();
    app.processEvents();
    t.show = secondsSince(phase);
    t.longestSlice = t.longestSlice.longer(slice.end());
    t.total = secondsSince(start);
    t.cpu = processCpu() - cpuStart;
    t.rows = w.lv1.count();
    return t;
}

double timeRepaint(QApplication& app, Window& w, const std::function<void()>& change) {
    const auto start = Clock::now();
    change();
    w.view.repaint();
    app.processEvents();
    return secondsSince(start);
}

}  // namespace
}  // namespace foldrune::bench

int main(int argc, char** argv) {
    using namespace foldrune;
    using namespace foldrune::bench;
    std::uint64_t files = 1000000, seed = 1;
    int runs = 1;
    bool withView = true;
    bool oneStretch = false;
    std::string tree;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--no-view")
            withView = false;
        if (std::string(argv[i]) == "--one-stretch")
            oneStretch = true;
    }
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string opt = argv[i];
        if (opt == "--tree")
            tree = argv[i + 1];
        if (opt == "--files")
            files = std::strtoull(argv[i + 1], nullptr, 10);
        if (opt == "--seed")
            seed = std::strtoull(argv[i + 1], nullptr, 10);
        if (opt == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
    }
    if (tree.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        tree = std::string(tmp && *tmp ? tmp : "/tmp") + "/foldrune-tree-" + std::to_string(files) + "-" +
               std::to_string(seed);
    }
    struct stat st {};
    if (::stat(tree.c_str(), &st) != 0) {
        std::printf("making the tree %s (%llu files, seed %llu)...\n", tree.c_str(),
                    static_cast<unsigned long long>(files), static_cast<unsigned long long>(seed));
        test::TreeStats stats;
        std::string error;
        const auto start = Clock::now();
        if (!test::TreeGenerator(files, seed).make(tree, stats, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::printf("  %llu files, %llu folders, %llu links in %.1f s\n",
                    static_cast<unsigned long long>(stats.files),
                    static_cast<unsigned long long>(stats.folders),
                    static_cast<unsigned long long>(stats.links), secondsSince(start));
    }

    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    foldrune::fixHeapThresholds();  // as the program does
    QApplication app(argc, argv);
    chooseIconTheme();
    useChineseTypeNames();
    Window w(withView);
    app.processEvents();

    timeFind(tree);  // warm the caches
    Timed find{1e9, 1e9};
    for (int r = 0; r < runs; ++r) {
        const Timed t = timeFind(tree);
        if (t.wall < find.wall)
            find = t;
    }

    // Memory is measured around the first scan; later runs only compete for the best time.
    const long before = residentBytes();
    const auto report = [](int run, const ScanTimes& t) {
        std::printf(
            "run %d: scan %.3f s, longest interface stretch after the walk %.1f ms (processor %.1f ms)\n",
            run, t.total, t.longestSlice.wall * 1000, t.longestSlice.cpu * 1000);
    };
    ScanTimes best = scan(app, w, tree, oneStretch);
    const long after = residentBytes();
    const struct mallinfo2 heap = ::mallinfo2();
    ::malloc_trim(0);
    const long trimmed = residentBytes();
    report(1, best);
    for (int r = 1; r < runs; ++r) {
        ScanTimes t = scan(app, w, tree, oneStretch);
        report(r + 1, t);
        if (t.total < best.total)
            best = t;
    }

    std::printf("tree %s\n", tree.c_str());
    std::printf("find -printf          %8.3f s, processor %.3f s\n", find.wall, find.cpu);
    std::printf("scan, command to list %8.3f s, processor %.3f s  (ratio to find %.2f, processor %.2f)\n",
                best.total, best.cpu, best.total / find.wall, best.cpu / find.cpu);
    std::printf("  walk                %8.3f s\n", best.walk);
    std::printf("  rows                %8.3f s%s\n", best.build,
                oneStretch ? "" : " (handed over; built on the worker in the walk's time)");
    std::printf("  column sizes        %8.3f s%s\n", best.size, oneStretch ? "" : " (one column a turn)");
    std::printf("  show                %8.3f s\n", best.show);
    std::printf("rows %zu, folders %d, %s, kinds %d\n", best.rows, best.totals.mScanDirCount,
                格式化文件大小(best.totals.mScanTotalBytes).c_str(), w.images.kindCount());
    std::printf("interface thread, longest busy stretch during the walk: %.1f ms\n", best.longestBusy * 1000);
    std::printf(
        "interface thread, longest stretch from the walk's end to the shown list: %.1f ms "
        "(its processor time %.1f ms)%s\n",
        best.longestSlice.wall * 1000, best.longestSlice.cpu * 1000,
        oneStretch ? ", rows and column sizes in one stretch" : "");
    std::printf(
        "resident memory added: %.1f MB, %.1f bytes per row (model's own rows %.1f bytes per row)\n",
        static_cast<double>(after - before) / 1e6,
        static_cast<double>(after - before) / static_cast<double>(std::max<std::size_t>(1, best.rows)),
        static_cast<double>(w.lv1.rowBytes()) / static_cast<double>(std::max<std::size_t>(1, best.rows)));

    {
        // Where the bytes of the list's rows go, per row; the rest of the resident memory added is
        // the view's (its vertical header keeps a few bytes a row), the icons' and the heap's.
        const double n = static_cast<double>(std::max<std::size_t>(1, best.rows));
        const FileList::RowBytes part = w.lv1.rowBytesByPart();
        const ReportList::TableBytes table = w.lv1.tableBytes();
        const double listed = static_cast<double>(part.total() + table.state + table.order + table.keyIndex);
        std::printf(
            "  per row: records %.1f, names %.1f, folder texts %.1f, folder runs %.1f, kinds %.1f, row "
            "states %.1f, display order %.1f, key index %.1f; the rest %.1f\n",
            static_cast<double>(part.records) / n, static_cast<double>(part.names) / n,
            static_cast<double>(part.folders) / n, static_cast<double>(part.runs) / n,
            static_cast<double>(part.kinds) / n, static_cast<double>(table.state) / n,
            static_cast<double>(table.order) / n, static_cast<double>(table.keyIndex) / n,
            (static_cast<double>(after - before) - listed) / n);
        std::printf("  after one more malloc_trim: %.1f bytes per row\n",
                    static_cast<double>(trimmed - before) / n);
        std::printf("  heap now: %.1f MB in use, %.1f MB free in the heap, %.1f MB in blocks of their own\n",
                    static_cast<double>(heap.uordblks) / 1e6, static_cast<double>(heap.fordblks) / 1e6,
                    static_cast<double>(heap.hblkhd) / 1e6);
    }
    const int rows = static_cast<int>(w.lv1.count());
    std::printf("scroll to the last row   %6.1f ms\n",
                1000 * timeRepaint(app, w, [&] { w.view.scrollTo(w.table.index(rows - 1, 0)); }));
    std::printf("scroll to the middle     %6.1f ms\n",
                1000 * timeRepaint(app, w, [&] { w.view.scrollTo(w.table.index(rows / 2, 0)); }));
    const char* names[] = {"文件名", "大小(KB)", "创建时间", "已存在(小时)", "扩展名", "所在目录", "类型"};
    for (int col = 0; col < 7; ++col) {
        // The list alone, then the list with the view told and repainted.
        ReportListObserver* const observer = w.lv1.observer();
        w.lv1.setObserver(nullptr);
        const auto start = Clock::now();
        w.lv1.sortByColumn(col, SortOrder::Ascending);
        const double alone = secondsSince(start);
        w.lv1.setObserver(observer);
        w.lv1.beginBatch();
        w.lv1.endBatch();
        app.processEvents();
        const double shown = timeRepaint(app, w, [&] { w.lv1.sortByColumn(col, SortOrder::Descending); });
        std::printf("sort by %s: list %6.1f ms, with the view %6.1f ms\n", names[col], 1000 * alone,
                    1000 * shown);
    }
    return 0;
}
