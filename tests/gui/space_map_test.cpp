// SPDX-License-Identifier: GPL-3.0-or-later
// The space map offscreen: its menu items follow the file list and the selected catalogue row; the
// window builds its tree from the list's rows and draws it; hovering names a tile, a click selects
// the file's row in the file list, a double-click enters a folder and 返回上一级 goes back; a resize
// draws the map again at the new size. With FOLDRUNE_SCREENSHOTS set, the window's picture is
// kept there as treemap.png.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "SyntheticFileList.h"
#include "TestContext.h"
#include "TestEnv.h"
#include "app/MainWindow.h"
#include "catalogue/Catalogue.h"
#include "context/BusyPanel.h"
#include "filelist/FileList.h"
#include "treemap/ui/MapCanvas.h"
#include "treemap/ui/MapRenderer.h"
#include "treemap/ui/SpaceMapCommands.h"
#include "treemap/ui/SpaceMapWindow.h"

using namespace foldrune;

namespace {

// The file tile of the frame shown whose name is name; 0 when there is none.
std::uint32_t tileOfFile(const SpaceMapWindow* w, const char* name) {
    const MapFrame* f = w->frame();
    for (std::uint32_t i = 0; f && i < f->layout.tiles.size(); ++i) {
        const MapTile& t = f->layout.tiles[i];
        if (t.what == TileWhat::File && w->tree()->name(w->tree()->files()[t.ref]) == name)
            return i;
    }
    return 0;
}

bool frameFits(const SpaceMapWindow* w) {
    const MapFrame* f = w->frame();
    const QSize pixels = (QSizeF(w->canvas()->size()) * w->canvas()->devicePixelRatioF()).toSize();
    return f && f->layout.folder == w->shownFolder() && pixels == QSize(f->layout.width, f->layout.height);
}

// The mouse moved over the canvas to pos (sent to it directly: offscreen there is no pointer).
void hover(SpaceMapWindow* w, QPoint pos) {
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(w->canvas()->mapToGlobal(pos)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w->canvas(), &move);
}

}  // namespace

class SpaceMapTest : public QObject {
    Q_OBJECT

    // A main window whose file list holds a scan of /m/ (rows made in memory), and a catalogue
    // with /m/ and a folder never scanned.
    struct Fixture {
        test::TestContext ctx;
        MainWindow window{ctx.context};

        Fixture() {
            window.load();
            window.show();
            QTRY_VERIFY(!ctx.context.busy());
            window.catalogue().appendFolder("m", "/m", true);
            window.catalogue().appendFolder("o", "/other", false);
        }
        void fill() {
            test::appendFiles(window.fileList(),
                              {{"/m/big.iso", 8'000'000, "光盘映像"},
                               {"/m/photos/a.jpg", 3'000'000, "JPEG 图像"},
                               {"/m/photos/b.jpg", 2'000'000, "JPEG 图像"},
                               {"/m/photos/old/c.jpg", 1'500'000, "JPEG 图像"},
                               {"/m/docs/notes.txt", 1'000'000, "纯文本文档"},
                               {"/m/docs/report.pdf", 2'500'000, "PDF 文档"}},
                              {"/m/"});
        }
        QAction* listItem() const { return window.action(QStringLiteral("menu查看空间分布图")); }
        QAction* rowItem() const { return window.action(QStringLiteral("menu查看目录空间分布图")); }
        void selectRow(std::size_t pos) {
            window.catalogue().selectAll(false);
            window.catalogue().setSelected(pos, true);
            window.catalogue().setCurrentPosition(pos);
            refreshMenus(&window);
        }
        SpaceMapWindow* open(QAction* item) {
            refreshMenus(&window);
            item->trigger();
            SpaceMapWindow* w = window.spaceMap().window();
            if (w) {
                w->setSettleInterval(0);
                [&] {
                    QVERIFY(QTest::qWaitForWindowExposed(w));
                    QTRY_VERIFY(w->tree() && !w->running() && !ctx.context.busy());
                    QTRY_VERIFY(frameFits(w));
                }();
            }
            return w;
        }
    };

  private Q_SLOTS:
    void initTestCase() { test::isolateUserFolders(); }

    void theMenuItemsFollowTheListAndTheSelectedRow() {
        Fixture f;
        refreshMenus(&f.window);
        QVERIFY(f.listItem() && f.rowItem());
        QCOMPARE(f.listItem()->text(), QStringLiteral("查看空间分布图..."));
        // No scan yet: both disabled.
        QVERIFY(!f.listItem()->isEnabled());
        f.selectRow(1);
        QVERIFY(!f.rowItem()->isEnabled());
        f.fill();
        refreshMenus(&f.window);
        QVERIFY(f.listItem()->isEnabled());
        QVERIFY(f.rowItem()->isEnabled());
        // A row whose folder was never scanned.
        f.selectRow(2);
        QVERIFY(!f.rowItem()->isEnabled());
        // Another operation on the worker disables them.
        f.selectRow(1);
        std::atomic<bool> release{false};
        QVERIFY(f.ctx.context.jobs().start([&release] {
            while (!release)
                QThread::msleep(5);
        }));
        refreshMenus(&f.window);
        QVERIFY(!f.listItem()->isEnabled());
        QVERIFY(!f.rowItem()->isEnabled());
        release = true;
        QTRY_VERIFY(!f.ctx.context.busy());
    }

    void drawsTheMapOfTheScanWithItsLegend() {
        Fixture f;
        f.fill();
        SpaceMapWindow* w = f.open(f.listItem());
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("空间分布图"));
        QVERIFY(w->busyPanel()->isHidden());
        QCOMPARE(w->tree()->folder(w->tree()->top()).size, 18'000'000u);
        QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("locationText"))->text(), QStringLiteral("/m/"));
        QVERIFY(!w->findChild<QPushButton*>(QStringLiteral("upButton"))->isEnabled());
        const QString legend = w->findChild<QLabel*>(QStringLiteral("legendLabel"))
                                   ->text()
                                   .remove(QChar(0x2060))
                                   .replace(QChar(0x00A0), QLatin1Char(' '))
                                   .replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
        QVERIFY2(legend.contains(QStringLiteral("光盘映像")) && legend.contains(QStringLiteral("JPEG 图像")),
                 qPrintable(legend));
        QVERIFY(legend.indexOf(QStringLiteral("光盘映像")) < legend.indexOf(QStringLiteral("JPEG 图像")));
        QVERIFY(f.ctx.context.status().text().startsWith(QStringLiteral("空间分布统计完成")));
        // The picture is painted: the biggest file's middle is no grey.
        const std::uint32_t iso = tileOfFile(w, "big.iso");
        QVERIFY(iso != 0);
        const QPoint middle = w->canvas()->centreOf(iso);
        const QColor c = w->canvas()->grab().toImage().pixelColor(middle);
        QVERIFY2(c.red() != c.green() || c.green() != c.blue(), qPrintable(c.name()));
    }

    // A picture for a reader: the map of a scan of 30,000 files with the mouse over a file.
    void pictureOfAScan() {
        const QString dir = qEnvironmentVariable("FOLDRUNE_SCREENSHOTS");
        if (dir.isEmpty())
            QSKIP("FOLDRUNE_SCREENSHOTS is not set");
        Fixture f;
        test::appendSyntheticScan(f.window.fileList(), 30'000, 42, "/m/");
        SpaceMapWindow* w = f.open(f.listItem());
        QVERIFY(w);
        w->resize(1100, 760);
        QTRY_VERIFY(frameFits(w));
        std::uint32_t biggest = 0;
        for (std::uint32_t i = 0; i < w->frame()->layout.tiles.size(); ++i) {
            const MapTile& t = w->frame()->layout.tiles[i];
            if (t.what == TileWhat::File && (biggest == 0 || t.size > w->frame()->layout.tiles[biggest].size))
                biggest = i;
        }
        hover(w, w->canvas()->centreOf(biggest));
        QTRY_VERIFY(!w->findChild<QLabel*>(QStringLiteral("hoverLabel"))->text().isEmpty());
        QDir().mkpath(dir);
        QVERIFY(w->grab().save(dir + QStringLiteral("/treemap.png")));
    }

    void hoverClickDoubleClickAndBack() {
        Fixture f;
        f.fill();
        SpaceMapWindow* w = f.open(f.listItem());
        QVERIFY(w);
        const std::uint32_t a = tileOfFile(w, "a.jpg");
        QVERIFY(a != 0);
        const QPoint at = w->canvas()->centreOf(a);
        hover(w, at);
        QTRY_COMPARE(w->findChild<QLabel*>(QStringLiteral("hoverLabel"))->text(),
                     QStringLiteral("/m/photos/a.jpg    大小：2.86 MB    类型：JPEG 图像"));
        // A click selects the file's row in the file list.
        QTest::mouseClick(w->canvas(), Qt::LeftButton, {}, at);
        FileList& list = f.window.fileList();
        const std::size_t pos = list.positionOfKey("/m/photos/a.jpg");
        QVERIFY(pos != 0);
        QVERIFY(list.selected(pos));
        QCOMPARE(list.selectedCount(), 1u);
        QCOMPARE(list.currentPosition(), pos);
        // A double-click enters the folder of the file, and 返回上一级 comes back.
        QTest::mouseDClick(w->canvas(), Qt::LeftButton, {}, at);
        QCOMPARE(QString::fromStdString(w->tree()->path(w->shownFolder())), QStringLiteral("/m/photos/"));
        QTRY_VERIFY(frameFits(w));
        QCOMPARE(w->frame()->layout.tiles[0].size, 6'500'000u);
        auto* back = w->findChild<QPushButton*>(QStringLiteral("upButton"));
        QVERIFY(back->isEnabled());
        QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("locationText"))->text(),
                 QStringLiteral("/m/photos/"));
        // Deeper: old/ inside photos/.
        const std::uint32_t c = tileOfFile(w, "c.jpg");
        QVERIFY(c != 0);
        QTest::mouseDClick(w->canvas(), Qt::LeftButton, {}, w->canvas()->centreOf(c));
        QCOMPARE(QString::fromStdString(w->tree()->path(w->shownFolder())), QStringLiteral("/m/photos/old/"));
        back->click();
        QCOMPARE(QString::fromStdString(w->tree()->path(w->shownFolder())), QStringLiteral("/m/photos/"));
        back->click();
        QCOMPARE(w->shownFolder(), w->tree()->top());
        QVERIFY(!back->isEnabled());
        QTRY_VERIFY(frameFits(w));
        // A file the list no longer holds: the status says so, the selection stays.
        list.remove(pos);
        QVERIFY(!f.window.spaceMap().selectFile(QStringLiteral("/m/photos/a.jpg")));
        QVERIFY(f.ctx.context.status().text().contains(QStringLiteral("文件列表中已没有这个文件")));
    }

    void theNewestRequestIsTheFrameThatStays() {
        FileList list;
        test::appendSyntheticScan(list, 100'000, 3, "/d/");
        const std::atomic<bool> go{false};
        auto tree = std::make_shared<const SpaceTree>(SpaceTree::build(list, {}, go));
        MapRenderer renderer;
        std::vector<std::shared_ptr<const MapFrame>> frames;
        connect(&renderer, &MapRenderer::frameReady, this,
                [&frames](std::shared_ptr<const MapFrame> frame) { frames.push_back(std::move(frame)); });
        // Asked three times at once (a resize in steps): the last answer is the last size, and an
        // older frame never comes after it.
        renderer.request(tree, tree->top(), QSize(300, 200), 1);
        renderer.request(tree, tree->top(), QSize(500, 300), 1);
        const std::uint64_t last = renderer.request(tree, tree->top(), QSize(640, 480), 1);
        QTRY_VERIFY(!frames.empty() && frames.back()->serial == last);
        QCOMPARE(frames.back()->image.size(), QSize(640, 480));
        for (std::size_t i = 1; i < frames.size(); ++i)
            QVERIFY(frames[i - 1]->serial < frames[i]->serial);
        // A frame of a pixel ratio of 2 has twice the pixels, the same tiles per logical pixel.
        const std::uint64_t sharp = renderer.request(tree, tree->top(), QSize(320, 240), 2);
        QTRY_VERIFY(frames.back()->serial == sharp);
        QCOMPARE(frames.back()->image.size(), QSize(640, 480));
        QCOMPARE(frames.back()->layout.width, 640);
        QCOMPARE(frames.back()->layout.tiles[0].size, tree->folder(tree->top()).size);
    }

    void aResizeDrawsTheMapAgain() {
        Fixture f;
        f.fill();
        SpaceMapWindow* w = f.open(f.listItem());
        QVERIFY(w);
        const int before = w->frame()->layout.width;
        w->resize(w->width() + 120, w->height() + 40);
        QTRY_VERIFY(frameFits(w) && w->frame()->layout.width != before);
        // Every byte still has its share of the bigger map.
        const MapLayout& l = w->frame()->layout;
        QCOMPARE(l.tiles[0].size, 18'000'000u);
    }

    void theCatalogueRowShowsItsFolderOnly() {
        Fixture f;
        f.fill();
        f.window.catalogue().appendFolder("p", "/m/photos", false);
        f.selectRow(3);
        QVERIFY(f.rowItem()->isEnabled());
        SpaceMapWindow* w = f.open(f.rowItem());
        QVERIFY(w);
        QCOMPARE(QString::fromStdString(w->tree()->path(w->tree()->top())), QStringLiteral("/m/photos/"));
        QCOMPARE(w->tree()->folder(w->tree()->top()).size, 6'500'000u);
        // Opened again from the file list menu: the same window, built again for the whole scan.
        SpaceMapWindow* again = f.open(f.listItem());
        QCOMPARE(again, w);
        QTRY_COMPARE(QString::fromStdString(w->tree()->path(w->tree()->top())), QStringLiteral("/m/"));
    }
};

QTEST_MAIN(SpaceMapTest)
#include "space_map_test.moc"
