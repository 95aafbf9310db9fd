// SPDX-License-Identifier: GPL-3.0-or-later
// Desktop habits of the main window offscreen: folders dropped on the catalogue from a file
// manager, folders named on the command line scanned at start-up, the line an empty catalogue
// shows, and the busy panel's progress line.
#include <unistd.h>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QThread>
#include <QUrl>

#include "TestContext.h"
#include "TestDir.h"
#include "TestEnv.h"
#include "app/MainWindow.h"
#include "catalogue/FolderEdit.h"
#include "catalogue/ListFile.h"
#include "context/BusyPanel.h"
#include "filelist/FileList.h"
#include "report/ui/ReportView.h"
#include "shell/DataFolder.h"

using namespace foldrune;
using test::TestDir;

namespace {

QUrl fileUrl(const std::string& path) {
    return QUrl::fromLocalFile(QString::fromStdString(path));
}

// Drags urls over a list and, when the list takes them, drops them there, as a file manager does.
bool dragAndDrop(ReportView* list, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = list->viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &drop);
    return drop.isAccepted();
}

}  // namespace

class DesktopHabitsTest : public QObject {
    Q_OBJECT

    struct Fixture {
        test::TestContext ctx;
        TestDir dir;
        MainWindow window{ctx.context};
        Catalogue& lv2 = window.catalogue();
        Fixture() { ::unlink(listFilePath().c_str()); }
        bool idle() {
            return QTest::qWaitFor([this] { return !ctx.context.busy(); });
        }
    };

  private Q_SLOTS:
    void initTestCase() { test::isolateUserFolders(); }

    void droppedFoldersAreAddedFilesRefused() {
        Fixture f;
        f.window.load();
        f.window.show();
        QVERIFY(f.idle());
        const std::string photos = f.dir.mkdir("照片");
        const std::string spaced = f.dir.mkdir("a b");
        const std::string file = f.dir.write("note.txt");
        QVERIFY(dragAndDrop(f.window.lv2(), {fileUrl(photos), fileUrl(file), fileUrl(spaced + "/"),
                                             QUrl(QStringLiteral("https://example.org/")), fileUrl(photos)}));
        QCOMPARE(f.lv2.count(), 2u);
        QCOMPARE(f.lv2.description(1), std::string("照片"));
        QCOMPARE(f.lv2.path(1), photos + "/");
        QCOMPARE(f.lv2.description(2), std::string("a b"));
        QCOMPARE(f.lv2.path(2), spaced + "/");
        QVERIFY(!f.lv2.checked(1) && !f.lv2.checked(2));
        // One message per kind of refusal: the files and the folder already listed.
        QCOMPARE(f.ctx.prompter.shown.size(), 2u);
        QCOMPARE(f.ctx.prompter.shown[0].form, 'E');
        QCOMPARE(f.ctx.prompter.shown[0].text, std::string(kDroppedNotFolder));
        QCOMPARE(f.ctx.prompter.shown[1].text, std::string(kAddFolderDuplicate));

        // While a job walks the rows, nothing may be dropped.
        std::atomic<bool> release{false};
        QVERIFY(f.ctx.context.jobs().start([&release] {
            while (!release)
                QThread::msleep(1);
        }));
        const std::string later = f.dir.mkdir("later");
        QVERIFY(!dragAndDrop(f.window.lv2(), {fileUrl(later)}));
        // Not even a drop that comes without a drag before it.
        QMimeData data;
        data.setUrls({fileUrl(later)});
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f.window.lv2()->viewport(), &drop);
        QCOMPARE(f.lv2.count(), 2u);
        release = true;
        QVERIFY(f.idle());
    }

    void commandLineFoldersAreCheckedAndScanned() {
        Fixture f;
        const std::string old = f.dir.mkdir("old");
        f.dir.write("old/skip.txt");
        f.dir.write("new/a.txt");
        f.dir.write("new/sub/b.txt");
        f.lv2.appendFolder("old", old + "/", true);
        QVERIFY(保存文件夹列表到文件(f.lv2, listFilePath()).saved);
        f.lv2.clear();

        f.window.load({f.dir / "new", f.dir / "gone"});
        f.window.show();
        QVERIFY(f.idle());
        QTRY_COMPARE(f.window.fileList().count(), 2u);
        QVERIFY(f.idle());
        QCOMPARE(f.window.fileList().count(), 2u);  // the scan of the named folder only
        QCOMPARE(f.lv2.count(), 2u);
        QCOMPARE(f.lv2.path(2), f.dir / "new/");
        QVERIFY(f.lv2.checked(1) && f.lv2.checked(2));
        QCOMPARE(f.window.label("Label2")->text(), QStringLiteral("1"));  // the rows of the list file
        // The lower-level counts ran first, over every row.
        QCOMPARE(f.lv2.text(2, Catalogue::kLevelFiles), std::string("1"));
        QCOMPARE(f.ctx.prompter.shown.size(), 1u);
        QCOMPARE(f.ctx.prompter.shown[0].text, (f.dir / "gone") + "\r\n" + kAddFolderMissing);
    }

    void emptyCatalogueSaysHowToAddAFolder() {
        Fixture f;
        f.window.load();
        ReportView* lv2 = f.window.lv2();
        const QString hint = lv2->emptyText();
        QVERIFY(hint.contains(QStringLiteral("添加文件夹")));
        QVERIFY(hint.contains(QStringLiteral("拖到这里")));
        QVERIFY(hint.contains(QStringLiteral("foldrune")));
        QCOMPARE(lv2->accessibleDescription(), hint);
        f.lv2.appendFolder("a", f.dir.path() + "/", false);
        QCOMPARE(lv2->accessibleDescription(), QString());
        f.lv2.clear();
        QCOMPARE(lv2->accessibleDescription(), hint);
        // The file list says nothing when empty.
        QVERIFY(f.window.lv1()->emptyText().isEmpty());
    }

    void busyPanelCountsAsTheWalkGoes() {
        QCOMPARE(BusyPanel::progressText({}, 0), QStringLiteral("用时 0 秒"));
        QCOMPARE(BusyPanel::progressText({12, 3456}, 7),
                 QStringLiteral("已统计 12 个目录、3456 个文件，用时 7 秒"));

        Fixture f;
        f.window.show();
        BusyPanel* panel = f.window.picture3();
        f.ctx.context.status().counted(99, 99);  // left from an earlier walk
        f.ctx.context.beginBusy(panel, QStringLiteral("正在扫描，请稍候......"));
        QCOMPARE(panel->progress()->text(), QStringLiteral("用时 0 秒"));
        QThread* walk = QThread::create([&f] {
            for (int i = 0; i < 3; ++i)
                f.ctx.context.status().counted(1, 4);
        });
        walk->start();
        walk->wait();
        delete walk;
        QTRY_COMPARE(panel->progress()->text(), QStringLiteral("已统计 3 个目录、12 个文件，用时 0 秒"));
        QVERIFY(panel->progress()->isVisible());
        f.ctx.context.endBusy(panel);
    }
};

QTEST_MAIN(DesktopHabitsTest)
#include "desktop_habits_test.moc"
