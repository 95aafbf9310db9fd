// SPDX-License-Identifier: GPL-3.0-or-later
// The file-list menu on a list of a million rows: the refresh when menu_LV1 opens (the type
// entries gathered through Lv3 and the six enabled states, each counting the selection),
// select-by-type and select-by-conditions with the view's selection brought in step, against a
// target of one second each; and the export of the whole list as CSV, against five seconds.
//
//   list_menu_bench [--rows N] [--kinds K] [--runs R]
//
// The rows are made in memory (no disk): N files over K extensions in 1000 folders, all selected
// at first; each run selects another type, scattered over the whole list. Reported: the best and the median
// of R runs of each step, in seconds.
#include <unistd.h>
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "RepeatedTimes.h"
#include "filelist/ConditionSelect.h"
#include "filelist/FileList.h"
#include "filelist/ListCommands.h"
#include "report/CsvExport.h"
#include "report/ReportListModel.h"
#include "report/ui/ReportView.h"

namespace foldrune::bench {
namespace {

void fill(FileList& list, std::size_t rows, std::size_t kinds) {
    ScanResult r;
    std::vector<std::uint32_t> kindOf;
    for (std::size_t k = 0; k < kinds; ++k) {
        const std::string ext = "e" + std::to_string(k);
        r.kinds.push_back({ext, "类型" + ext, "", ""});
        kindOf.push_back(list.internKind(ext, "类型" + ext));
    }
    const std::size_t perFolder = std::max<std::size_t>(1, rows / 1000);
    std::uint32_t folder = 0;
    for (std::size_t i = 0; i < rows; ++i) {
        if (i % perFolder == 0)
            folder = r.folders.add("/data/folder" + std::to_string(i / perFolder) + "/");
        FileRecord rec;
        const std::size_t kind = (i * 7919) % kinds;
        rec.name = r.names.add("file" + std::to_string(i) + ".e" + std::to_string(kind));
        rec.size = i * 13 % 100000;
        rec.created = 1'700'000'000 - static_cast<std::int64_t>(i % 1000) * 86400;
        rec.kind = static_cast<std::uint32_t>(kind);
        r.append(rec, folder);
    }
    list.appendScan(r, kindOf, 1'700'000'000);
}

}  // namespace
}  // namespace foldrune::bench

int main(int argc, char** argv) {
    using namespace foldrune;
    using namespace foldrune::bench;
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::size_t rows = 1000000, kinds = 40;
    int runs = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--rows"))
            rows = std::strtoull(argv[i + 1], nullptr, 10);
        else if (!std::strcmp(argv[i], "--kinds"))
            kinds = std::strtoull(argv[i + 1], nullptr, 10);
        else if (!std::strcmp(argv[i], "--runs"))
            runs = std::max(1, std::atoi(argv[i + 1]));
    }
    QApplication app(argc, argv);
    FileList lv1;
    TextReportList lv3({{"扩展名"}});
    fill(lv1, rows, kinds);
    ReportListModel model(lv1, false);
    ReportView view;
    view.setModel(&model);
    model.attach(view.selectionModel());
    view.resize(1000, 600);
    view.show();
    lv1.selectAll(true);  // 全选 first, as a user would
    QApplication::processEvents();

    Times refresh, select, conditions, exportCsvTimes;
    std::size_t entries = 0, selected = 0, matched = 0;
    char folder[] = "/tmp/list_menu_bench_XXXXXX";
    if (!::mkdtemp(folder))
        return 2;
    const std::string csv = std::string(folder) + "/list.csv";
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        const std::size_t before = lv1.selectedCount();
        (void)before;
        entries = gatherExtensions(lv1, lv3).size();
        bool states[6];
        for (bool& s : states)
            s = lv1.selectedCount() > 0;
        (void)states;
        refresh.runs.push_back(t.nsecsElapsed() / 1e9);

        t.restart();
        selected = selectByType(lv1, "e" + std::to_string(run % kinds)).count;
        QApplication::processEvents();  // the view takes the new selection
        select.runs.push_back(t.nsecsElapsed() / 1e9);

        t.restart();
        SelectConditions c;
        c.olderThanDays = 100 + run;
        c.largerThan = 1000;
        c.smallerThan = 90000;
        c.namePattern = "file*7?.E" + std::to_string(run % kinds);
        c.folderContains = "FOLDER1";
        matched = selectByConditions(lv1, c).count;
        QApplication::processEvents();
        conditions.runs.push_back(t.nsecsElapsed() / 1e9);

        t.restart();
        const std::vector<CsvExtraColumn> extra = {
            {"完整路径", [&lv1](std::size_t pos) { return lv1.path(pos); }, true},
            {"大小(字节)", [&lv1](std::size_t pos) { return std::to_string(lv1.size(pos)); }, false}};
        if (!exportCsv(lv1, extra, csv).written)
            return 2;
        exportCsvTimes.runs.push_back(t.nsecsElapsed() / 1e9);
        // The next run's export replaces this file, which would go to the trash: remove it first.
        ::unlink(csv.c_str());
    }
    ::rmdir(folder);
    std::printf("rows %zu, extensions %zu, rows of one type %zu, runs %d\n", lv1.count(), entries, selected,
                runs);
    std::printf("%-34s %10s %10s %8s\n", "step", "best s", "median s", "target");
    std::printf("%-34s %10.3f %10.3f %8s\n", "menu refresh (Lv3 + 6 states)", refresh.best(),
                refresh.median(), "< 1 s");
    std::printf("%-34s %10.3f %10.3f %8s\n", "select by type (+ view in step)", select.best(),
                select.median(), "< 1 s");
    std::printf("%-34s %10.3f %10.3f %8s   (%zu rows matched)\n", "select by conditions (+ view)",
                conditions.best(), conditions.median(), "< 1 s", matched);
    std::printf("%-34s %10.3f %10.3f %8s\n", "export as CSV", exportCsvTimes.best(), exportCsvTimes.median(),
                "< 5 s");
    return refresh.median() < 1.0 && select.median() < 1.0 && conditions.median() < 1.0 &&
                   exportCsvTimes.median() < 5.0
               ? 0
               : 1;
}
