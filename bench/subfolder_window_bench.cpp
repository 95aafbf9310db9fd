// SPDX-License-Identifier: GPL-3.0-or-later
// The all-subfolders window through the real main window, offscreen, on parents of many subfolders
// (each holding one file and one folder of its own): opened on 1,000, 10,000 and 100,000 of them,
// timed from the opening to the end of its two counts ("统计文件数完成！") with every column sized;
// then the statistics command "计算所有目录大小" on a window of 200,000 rows. Beside each, in the same
// run, find over the same parent (find PARENT -printf '%s %T@ %p\n'), which reads every folder the
// counts read.
//
//   subfolder_window_bench [--work DIR] [--sizes 1000,10000,100000] [--stats-rows 200000] [--keep]
//
// The trees are made under DIR (default $TMPDIR or /tmp) once and kept with --keep, so a second run
// skips making them. Reported per case: the rows, the seconds, microseconds a row, the ratio to
// find and the interface thread's longest stretch without a turn of its event loop (StallWatch.h),
// in wall time and in that thread's processor time. The targets: the time a row stays within twice
// that of the smallest case (linear in the rows) and no stretch of 50 ms or more; the program exits
// non-zero when one is missed. On a machine loaded by other work the wall-time stretches include the
// time the thread waited for a processor; its processor time does not.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "FindTiming.h"
#include "StallWatch.h"
#include "TestContext.h"
#include "app/MainWindow.h"
#include "subfolders/ui/SubfolderWindows.h"
#include "subfolders/ui/fDirList.h"

namespace {

using namespace foldrune;
using namespace foldrune::bench;

// PARENT/dNNNNNNN/{f, s/} for n subfolders; a tree already there (a run with --keep) is kept.
std::string makeParent(const std::string& work, std::size_t n) {
    const std::string parent = work + "/parent-" + std::to_string(n);
    const std::string done = parent + "/.complete";
    struct stat st {};
    if (::stat(done.c_str(), &st) == 0)
        return parent;
    std::filesystem::remove_all(parent);
    ::mkdir(parent.c_str(), 0755);
    char name[32];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(name, sizeof name, "/d%07zu", i);
        const std::string folder = parent + name;
        ::mkdir(folder.c_str(), 0755);
        ::mkdir((folder + "/s").c_str(), 0755);
        const int fd = ::open((folder + "/f").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) {
            (void)::ftruncate(fd, static_cast<off_t>(1024 * (i % 64)));
            ::close(fd);
        }
    }
    // Hidden, so no window lists it: made last, it tells a later run the tree is whole.
    ::close(::open(done.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    return parent;
}

struct Case {
    std::string what;
    std::size_t rows = 0;
    double seconds = 0, find = 0, stall = 0, stallCpu = 0;
};

void waitUntil(QApplication& app, const std::function<bool()>& done) {
    while (!done())
        app.processEvents(QEventLoop::WaitForMoreEvents);  // blocks; the timed overload spins
    // The columns are sized a column a turn after the command ends.
    for (int turn = 0; turn < 20; ++turn)
        app.processEvents();
}

void print(const Case& c) {
    std::printf(
        "%-26s %7zu rows %8.3f s %6.2f us/row  find %7.3f s  ratio %5.2f  longest stall %5.1f ms "
        "(%4.1f ms of its processor time)\n",
        c.what.c_str(), c.rows, c.seconds,
        c.seconds * 1e6 / static_cast<double>(std::max<std::size_t>(c.rows, 1)), c.find,
        c.find > 0 ? c.seconds / c.find : 0, c.stall * 1000, c.stallCpu * 1000);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const char* tmp = std::getenv("TMPDIR");
    std::string work = std::string(tmp && *tmp ? tmp : "/tmp") + "/foldrune-subfolder-bench";
    std::vector<std::size_t> sizes{1000, 10000, 100000};
    std::size_t statsRows = 200000;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string opt = argv[i];
        if (opt == "--keep") {
            keep = true;
            continue;
        }
        if (i + 1 == argc)
            break;
        if (opt == "--work")
            work = argv[++i];
        else if (opt == "--stats-rows")
            statsRows = std::strtoull(argv[++i], nullptr, 10);
        else if (opt == "--sizes") {
            sizes.clear();
            std::istringstream list(argv[++i]);
            for (std::string n; std::getline(list, n, ',');)
                sizes.push_back(std::strtoull(n.c_str(), nullptr, 10));
        }
    }
    std::filesystem::create_directories(work);
    const std::string home = work + "/home";
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    std::printf("making the trees in %s ...\n", work.c_str());
    std::fflush(stdout);
    std::vector<std::string> parents;
    for (std::size_t n : sizes)
        parents.push_back(makeParent(work, n));
    const std::string statsParent = statsRows > 0 ? makeParent(work, statsRows) : std::string();

    QApplication app(argc, argv);
    test::TestContext ctx(40);  // the status interval main() uses
    MainWindow window(ctx.context);
    window.load();
    window.resize(1280, 800);
    window.show();
    waitUntil(app, [&] { return !ctx.context.busy(); });
    auto* windows = window.findChild<SubfolderWindows*>();

    // Opens the window on a parent and waits for its two counts; answers the window, still open.
    const auto open = [&](const std::string& parent, Case& c) {
        c.find = timeFind(parent).wall;
        ctx.context.status().setNow(QString());
        StallWatch stalls;
        stalls.start();
        const auto start = Clock::now();
        fDirList* w = windows->openAll(parent);
        waitUntil(app, [&] {
            return !w->running() && !ctx.context.busy() &&
                   ctx.context.status().text() == QStringLiteral("统计文件数完成！");
        });
        c.seconds = secondsSince(start);
        c.stall = stalls.stop();
        c.stallCpu = stalls.longestCpu();
        c.rows = w->rows().count();
        return w;
    };

    bool met = true;
    double firstPerRow = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        timeFind(parents[i]);  // warm the caches
        Case c{"open with its two counts"};
        fDirList* w = open(parents[i], c);
        print(c);
        const double perRow = c.seconds / static_cast<double>(std::max<std::size_t>(c.rows, 1));
        if (i == 0)
            firstPerRow = perRow;
        met = met && c.stall < 0.05 && perRow <= 2 * firstPerRow;
        w->close();
        app.processEvents();
    }

    if (!statsParent.empty()) {
        timeFind(statsParent);
        Case opened{"open with its two counts"};
        fDirList* w = open(statsParent, opened);
        print(opened);
        Case size{"计算所有目录大小"};
        size.rows = w->rows().count();
        size.find = timeFind(statsParent).wall;
        StallWatch stalls;
        stalls.start();
        const auto start = Clock::now();
        ctx.context.status().setNow(QString());
        for (QAction* a : w->findChildren<QAction*>(QStringLiteral("menu计算所有目录大小")))
            a->trigger();
        waitUntil(app, [&] { return !w->running() && !ctx.context.busy(); });
        size.seconds = secondsSince(start);
        size.stall = stalls.stop();
        size.stallCpu = stalls.longestCpu();
        print(size);
        met = met && opened.stall < 0.05 && size.stall < 0.05;
        w->close();
        app.processEvents();
    }

    double load[3] = {0, 0, 0};
    ::getloadavg(load, 3);
    std::printf("load average %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    std::printf("targets (per-row time within 2x of the smallest case, no stall of 50 ms): %s\n",
                met ? "met" : "MISSED");
    std::filesystem::remove_all(home);
    if (!keep) {
        for (const std::string& parent : parents)
            std::filesystem::remove_all(parent);
        if (!statsParent.empty())
            std::filesystem::remove_all(statsParent);
    }
    return met ? 0 : 1;
}
