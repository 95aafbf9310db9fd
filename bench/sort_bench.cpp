// Sorting the file list by each column, from the click on the column's header to the repainted
// list, with a list of N rows (default a million) made in memory: 1,000 folders of names with
// digits, spaces and Chinese, sizes from 0 to 4 GB, creation times over two years (a few ahead of
// now, so negative ages), 40 kinds of file.
//
//   sort_bench [--rows N] [--seed S]
//
// Each column is clicked three times (descending, ascending, descending again); the table shows
// every click's time and the slowest. Runs offscreen unless QT_QPA_PLATFORM says otherwise.
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "filelist/FileList.h"
#include "util/ReportListModel.h"
#include "util/ui/HeaderSort.h"
#include "util/ui/ReportView.h"

namespace {

using namespace foldrune;
using Clock = std::chrono::steady_clock;

std::uint64_t next(std::uint64_t& seed) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    return seed >> 17;
}

void fill(FileList& list, std::size_t rows, std::uint64_t seed, std::int64_t now) {
    ScanResult result;
    const char* stems[] = {"报告", "photo ", "IMG_", "notes", "数据 表", "backup-", "a", "Zeta"};
    const char* exts[] = {"txt", "jpg", "png", "doc", "pdf", "mp3", "zip", "cpp", "h", ""};
    for (int k = 0; k < 40; ++k) {
        const std::string ext = std::string(exts[k % 10]) + (k >= 10 ? std::to_string(k) : "");
        result.kinds.push_back({ext, "类型 " + std::to_string(k), "", ""});
    }
    std::vector<std::uint32_t> folders;
    for (int f = 0; f < 1000; ++f)
        folders.push_back(result.folders.add("/data/项目 " + std::to_string(next(seed) % 500) + "/子目录" +
                                             std::to_string(f) + "/"));
    result.records.reserve(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        FileRecord r;
        const std::size_t folder = i * 1000 / rows;  // the files of a folder together, as a walk gives them
        r.name = result.names.add(std::string(stems[next(seed) % 8]) + std::to_string(i) + "." +
                                  std::to_string(next(seed) % 100));
        r.size = next(seed) % (std::uint64_t{1} << (next(seed) % 33));
        r.created = now - static_cast<std::int64_t>(next(seed) % (2 * 365 * 86400)) + 600;
        r.kind = static_cast<std::uint32_t>(next(seed) % 40);
        result.append(r, folders[folder]);
    }
    std::vector<std::uint32_t> kindOf;
    for (const FileKind& kind : result.kinds)
        kindOf.push_back(list.internKind(kind.ext, kind.type));
    list.appendScan(result, kindOf, now);
}

// A left click on the middle of a header section, as the mouse gives it.
void clickHeader(ReportView& view, int col) {
    QHeaderView* header = view.header();
    const QPointF at(header->sectionViewportPosition(col) + header->sectionSize(col) / 2.0,
                     header->height() / 2.0);
    const QPointF global = header->viewport()->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &press);
    QApplication::sendEvent(header->viewport(), &release);
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t rows = 1000000;
    std::uint64_t seed = 1;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string opt = argv[i];
        if (opt == "--rows")
            rows = std::strtoull(argv[i + 1], nullptr, 10);
        else if (opt == "--seed")
            seed = std::strtoull(argv[i + 1], nullptr, 10);
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);

    FileList list;
    const auto madeAt = Clock::now();
    fill(list, rows, seed, 1760000000);
    std::printf("rows %zu made in %.2f s\n", list.count(),
                std::chrono::duration<double>(Clock::now() - madeAt).count());

    ReportView view;
    ReportListModel model(list, false);
    view.setModel(&model);
    model.attach(view.selectionModel());
    view.resize(1200, 700);
    for (int c = 0; c < list.columnCount(); ++c)
        view.header()->resizeSection(c, 160);
    sortOnHeaderClicks(&view, list);
    view.show();
    app.processEvents();

    const char* names[] = {"文件名", "大小(KB)", "创建时间", "已存在(小时)", "扩展名", "所在目录", "类型"};
    double slowest = 0;
    for (int col = 0; col < list.columnCount(); ++col) {
        std::printf("%-14s", names[col]);
        for (int click = 0; click < 3; ++click) {
            const auto start = Clock::now();
            clickHeader(view, col);
            view.viewport()->repaint();
            app.processEvents();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            slowest = std::max(slowest, ms);
            std::printf(" %8.1f ms", ms);
        }
        std::printf("   first rows: %s | %s\n", list.text(1, col).c_str(), list.text(2, col).c_str());
    }
    std::printf("slowest click to repainted list: %.1f ms (target under 1000 ms)\n", slowest);
    return 0;
}
