// SPDX-License-Identifier: GPL-3.0-or-later
// Every window on a small screen: at 800 × 600, and (the same program run a second time, see
// tests/CMakeLists.txt) at a scale factor of 2 on a 1600 × 1200 screen. Each control that shows
// lies wholly inside its window and keeps at least its smallest useful size, only the folder boxes
// giving way.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <QTimer>

#include "SyntheticFileList.h"
#include "TestContext.h"
#include "TestDir.h"
#include "TestEnv.h"
#include "app/MainWindow.h"
#include "catalogue/ui/fDirAdd.h"
#include "copymove/ui/fCopyMove.h"
#include "duplicates/ui/DuplicatesWindow.h"
#include "filelist/ui/HeaderStrip.h"
#include "help/AboutTexts.h"
#include "help/ui/frmAbout.h"
#include "shell/qt/MessageBoxPrompter.h"
#include "subfolders/ui/SubfolderWindows.h"
#include "subfolders/ui/fDirList.h"
#include "subfolders/ui/fDirListBlank.h"
#include "treemap/ui/SpaceMapWindow.h"
#include "widgets/Twips.h"

using namespace foldrune;

namespace {

bool isControl(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w);
}

// The controls of a window that show, with their names: those a part of Qt adds inside a control
// (scroll areas' viewports, a combo box's line edit) are left to their control.
QList<QWidget*> shownControls(QWidget* window) {
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(window) || !isControl(w) || w->objectName().isEmpty() ||
            w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        out.push_back(w);
    }
    return out;
}

}  // namespace

class WindowSizesTest : public QObject {
    Q_OBJECT

  private:
    // Every shown control of the window inside it; buttons, labels and lists at least their
    // smallest size, boxes of a folder path (which may scroll) at least a little.
    static void controlsFit(QWidget* window, const QSize& size) {
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_VERIFY2(window->width() <= size.width() && window->height() <= size.height(),
                     qPrintable(QStringLiteral("%1: %2x%3, at least %4x%5")
                                    .arg(window->objectName())
                                    .arg(window->width())
                                    .arg(window->height())
                                    .arg(window->minimumSizeHint().width())
                                    .arg(window->minimumSizeHint().height())));
        QApplication::processEvents();
        const QList<QWidget*> controls = shownControls(window);
        QVERIFY(controls.size() >= 3);
        const QRect inside = window->rect();
        for (QWidget* w : controls) {
            const QRect at(w->mapTo(window, QPoint(0, 0)), w->size());
            const QByteArray what = (window->objectName() + "/" + w->objectName()).toUtf8() + " (least " +
                                    QByteArray::number(w->minimumSizeHint().width()) + "x" +
                                    QByteArray::number(w->minimumSizeHint().height()) + ") at " +
                                    QByteArray::number(at.x()) + "," + QByteArray::number(at.y()) + " " +
                                    QByteArray::number(at.width()) + "x" + QByteArray::number(at.height()) +
                                    " in " + QByteArray::number(inside.width()) + "x" +
                                    QByteArray::number(inside.height());
            QVERIFY2(inside.contains(at), what.constData());
            if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractItemView*>(w)) {
                QVERIFY2(at.width() >= 60 && at.height() >= w->minimumSizeHint().height(), what.constData());
            } else if (auto* label = qobject_cast<QLabel*>(w); !label || !label->text().isEmpty()) {
                // A picture may be drawn smaller than its own size; a text may not be cut.
                QVERIFY2(at.width() >= w->minimumSizeHint().width() &&
                             at.height() >= w->minimumSizeHint().height(),
                         what.constData());
            }
        }
    }

    static QSize screenSize() {
        // The small screen itself: 800 × 600, or 1600 × 1200 at a scale factor of 2.
        return QApplication::primaryScreen()->availableGeometry().size().boundedTo(QSize(800, 600));
    }

  private Q_SLOTS:
    void initTestCase() {
        test::isolateUserFolders();
        QCOMPARE(screenSize(), QSize(800, 600));
    }

    void mainWindow() {
        test::TestContext ctx;
        MainWindow window(ctx.context);
        window.catalogue().appendFolder("一个很长的说明文字", "/tmp/a/long/folder/path/of/many/levels", true);
        window.showMaximized();
        controlsFit(&window, screenSize());
        window.showNormal();
        window.resize(screenSize());
        controlsFit(&window, screenSize());
        // The totals of a large scan still leave every text whole.
        window.findChild<HeaderStrip*>()->setTexts({"文件总数：123456", "目录总数：4567",
                                                    "目录大小：12,345,678.90KB", "文件种类：87",
                                                    "扫描文件所用时间：3.21秒"});
        controlsFit(&window, screenSize());
    }

    void subfolderWindows() {
        test::TestDir dir;
        dir.mkdir(std::string(120, 'p') + "/子文件夹");
        test::TestContext ctx;
        MainWindow window(ctx.context);
        auto* windows = window.findChild<SubfolderWindows*>();
        fDirList* all = windows->openAll(dir / std::string(120, 'p'));
        QTRY_VERIFY(!ctx.context.busy() && !all->running());
        controlsFit(all, screenSize());  // maximised
        all->showNormal();
        all->resize(screenSize());
        controlsFit(all, screenSize());

        fDirListBlank* empty = windows->openEmpty(dir / std::string(120, 'p'));
        controlsFit(empty, screenSize());
        empty->showMaximized();
        QTRY_VERIFY(empty->isMaximized());
        controlsFit(empty, screenSize());
    }

    // The windows of the duplicate files and of the space map, larger than the small screen by design.
    void laterWindows() {
        test::TestContext ctx;
        MainWindow window(ctx.context);
        test::appendFiles(window.fileList(),
                          {{"/m/a.iso", 8'000'000, "光盘映像"}, {"/m/d/b.txt", 1'000, "纯文本文档"}},
                          {"/m/"});
        DuplicatesWindow duplicates(ctx.context, [] { return std::vector<std::string>(); });
        duplicates.show();
        controlsFit(&duplicates, screenSize());
        QTRY_VERIFY(!ctx.context.busy());
        SpaceMapWindow map(ctx.context, window.fileList(), {});
        map.show();
        controlsFit(&map, screenSize());
        QTRY_VERIFY(!ctx.context.busy());
    }

    void dialogs() {
        test::TestContext ctx;
        test::TestDir dir;
        Catalogue lv2;
        fDirAdd add(lv2, ctx.picker, ctx.prompter);
        add.show();
        controlsFit(&add, screenSize());
        fCopyMove move(ctx.context, dir / "SaveList.dat");
        move.show();
        controlsFit(&move, screenSize());
        frmAbout about(aboutTexts("Debian GNU/Linux 12 (bookworm) [Version: 6.1.0-18-amd64]",
                                  "/usr/share/doc/foldrune/guide/"),
                       ctx.prompter, {});
        about.show();
        controlsFit(&about, screenSize());
    }

    // The box after a deletion says only "OK": it is still wide enough to show its caption whole.
    void aShortMessageKeepsItsCaption() {
        MessageBoxPrompter prompter;
        int width = 0;
        int caption = 0;
        QTimer::singleShot(0, this, [&] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            width = box->width();
            caption = box->fontMetrics().horizontalAdvance(box->windowTitle());
            box->close();
        });
        prompter.information("OK");
        QVERIFY2(width >= 2 * caption && width >= twipsToPixels(nullptr, 3600), QByteArray::number(width));
        QVERIFY(width <= screenSize().width());
    }
};

QTEST_MAIN(WindowSizesTest)
#include "window_sizes_test.moc"
