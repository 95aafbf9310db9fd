// SPDX-License-Identifier: GPL-3.0-or-later
// Sorting the file list by each column, from the click on the column's header to the repainted
// list, with a list of N rows (default a million) made in memory: 1,000 folders of names with
// digits, spaces and Chinese, sizes from 0 to 4 GB, creation times over two years (a few ahead of
// now, so negative ages), 40 kinds of file.
//
//   sort_bench [--rows N] [--seed S]
//
// Each column is clicked three times (descending, ascending, descending again); the table shows
// every click's time and the slowest. Then the names alone are ordered collated, as a click orders
// them, and by their bytes, as a click ordered them before the collation, in turns: the ratio of
// the medians is the cost of the collation (target: at most 2). Runs offscreen unless QT_QPA_PLATFORM says
// otherwise.
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "filelist/FileList.h"
#include "report/ReportListModel.h"
#include "report/ui/HeaderSort.h"
#include "report/ui/ReportView.h"
#include "text/Collation.h"
#include "text/RadixSort.h"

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

    // The names' order alone, collated (as a click now sorts them) and by their bytes (as a click
    // sorted them before), in turns on the same names; a click adds the same work to both, so the
    // ratio of the orderings bounds the ratio of the clicks.
    std::vector<std::string> texts;
    texts.reserve(list.count());
    for (std::size_t pos = 1; pos <= list.count(); ++pos)
        texts.push_back(list.text(pos, 0));
    std::vector<const char*> bytes(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        bytes[i] = texts[i].c_str();
    std::vector<double> collatedMs, bytesMs;
    for (int round = 0; round < 5; ++round) {
        auto start = Clock::now();
        const auto collated = collatedOrder(texts.size(), round % 2 == 1,
                                            [&texts](std::size_t i, std::string& out) { out = texts[i]; });
        collatedMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        start = Clock::now();
        // The order before the collation: the names' bytes, on one thread.
        const auto byBytes = orderPartByBytes(bytes, 0, bytes.size(), round % 2 == 1);
        bytesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (collated.size() != byBytes.size())
            return 1;
    }
    std::sort(collatedMs.begin(), collatedMs.end());
    std::sort(bytesMs.begin(), bytesMs.end());
    const double ratio = collatedMs[2] / bytesMs[2];
    std::printf(
        "names ordered, median of 5: collated %.1f ms, by bytes %.1f ms, ratio %.2f (target at most 2) "
        "on %u threads\n",
        collatedMs[2], bytesMs[2], ratio, std::thread::hardware_concurrency());
    return slowest < 1000 && ratio <= 2 ? 0 : 1;
}
