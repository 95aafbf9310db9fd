// SPDX-License-Identifier: GPL-3.0-or-later
// The move dialog offscreen: loading, the run on the worker with its progress, the stop button
// inside a large file, closing during a run, the destination checks and what a run remembers.
#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <thread>

#include "TestContext.h"
#include "TestDir.h"
#include "TestEnv.h"
#include "copymove/ui/fCopyMove.h"
#include "text/Gb18030.h"

using namespace foldrune;
using test::TestDir;

namespace {

using test::exists;

}  // namespace

// Drives a real fCopyMove dialog through its widgets and checks the outcome on disk, in the
// settings, in the recorded prompts and in the history file. The usual path is a fresh Fixture,
// then any settings, history or move options, then load() and a click on Command1, which starts a
// run and stops one already going. Files are moved on a worker, so the tests wait with the QTRY
// macros, which keep the event loop turning until the dialog and the context are idle.
class CopyMoveDialogTest : public QObject {
    Q_OBJECT

    struct Fixture {
        test::TestContext ctx;
        TestDir dir;
        // Members are destroyed in reverse order, so the dialog goes before the folder that holds
        // its history file and the context it refers to.
        fCopyMove dialog{ctx.context, dir / "SaveList.dat"};

        void open(std::vector<std::string> sources) {
            dialog.文件全路径集合 = std::move(sources);
            dialog.移动文件 = true;
            dialog.load();
            dialog.show();
        }
        // Runs one whole move: the destination goes in as text, and both waits must pass before a
        // caller may look at files, prompts or widgets.
        void runTo(const std::string& destination) {
            dialog.Combo1->setEditText(QString::fromStdString(destination));
            QTest::mouseClick(dialog.Command1, Qt::LeftButton);
            QTRY_VERIFY(!dialog.running());
            QTRY_VERIFY(!ctx.context.busy());
        }
    };

  private Q_SLOTS:
    // Qt Test calls this once before the first test function, so it takes effect before any
    // Fixture exists.
    void initTestCase() { test::isolateUserFolders(); }

    void loadsDefaultsSettingsAndHistory() {
        Fixture f;
        f.dialog.移动文件 = true;
        f.dialog.load();
        QCOMPARE(f.dialog.windowTitle(), QStringLiteral("移动文件..."));
        // With no stored settings the destination falls back to the home folder with a separator,
        // and the policy to option 4.
        QCOMPARE(f.dialog.Combo1->currentText(), QDir::homePath() + "/");
        QVERIFY(f.dialog.Option1[4]->isChecked());
        for (int i = 1; i <= 5; ++i)
            QCOMPARE(f.dialog.Option1[i]->text(), QString::fromUtf8(policyCaption(i)));

        Fixture g;
        g.ctx.settings.values["fCopyMove/目的文件夹"] = "/srv/dest/";
        g.ctx.settings.values["fCopyMove/OpIndex"] = "2";
        // Five lines become three entries: the blank one is dropped, /a/ counts as a repeat of the
        // earlier /A/, and the rest come out sorted, not in file order. The last line is GB18030
        // bytes and must be decoded.
        g.dir.write("SaveList.dat", "/b/\r\n/A/\r\n\r\n/a/\r\n" + encodeGb18030("/数据/") + "\r\n");
        g.dialog.load();
        QCOMPARE(g.dialog.Combo1->currentText(), QStringLiteral("/srv/dest/"));
        QVERIFY(g.dialog.Option1[2]->isChecked());
        QStringList items;
        for (int i = 0; i < g.dialog.Combo1->count(); ++i)
            items << g.dialog.Combo1->itemText(i);
        QCOMPARE(items, (QStringList{"/A/", "/b/", "/数据/"}));
    }

    void aRunMovesRemembersAndReports() {
        Fixture f;
        const std::string a = f.dir.write("src/a.txt", "NEW");
        f.dir.write("dst/a.txt", "OLD");
        f.open({a});
        f.dialog.Option1[3]->click();
        f.runTo(f.dir / "dst:x/../dst");  // an existing level is kept, a new one cleaned
        QCOMPARE(f.ctx.prompter.last(), std::string("移动文件完成！"));
        // Policy 3 keeps both files: dst/a.txt is taken, so the moved file gets a numbered name.
        QCOMPARE(TestDir::read(f.dir / "dst/a[001].txt"), std::string("NEW"));
        QVERIFY(!exists(a));
        // The level dst:x does not exist, so its colon is removed and it becomes dstx, while the
        // existing folders above it stay as typed. A separator is appended, and this final form is
        // what the box, the settings and the history hold.
        const std::string destination = f.dir / "dstx/../dst/";
        QCOMPARE(f.dialog.Combo1->currentText().toStdString(), destination);
        QCOMPARE(f.ctx.settings.values["fCopyMove/目的文件夹"], destination);
        QCOMPARE(f.ctx.settings.values["fCopyMove/OpIndex"], std::string("3"));
        QCOMPARE(TestDir::read(f.dir / "SaveList.dat"), destination + "\r\n");
        QCOMPARE(f.dialog.ProgressBar1->value(), 0);
        QCOMPARE(f.dialog.Label3->text(), QString());
        QCOMPARE(f.dialog.Command1->text(), QStringLiteral("开始"));

        // The same destination in another letter case is not added again.
        f.dir.write("src/b.txt", "B");
        // Only the sources are replaced; the dialog is not loaded again, so the history from the
        // first run is still in the box.
        f.dialog.文件全路径集合 = {f.dir / "src/b.txt"};
        f.runTo(destination);
        QCOMPARE(f.dialog.Combo1->count(), 1);
    }

    // Typed text is never completed into a remembered folder of another letter case or a longer name.
    void theDestinationIsWhatWasTyped() {
        // With abc/ and photos2020/ remembered, ABC differs only in case, photos is a mere prefix,
        // and abc lacks just the separator.
        for (const char* typed : {"ABC", "photos", "abc"}) {
            Fixture f;
            f.dir.write("SaveList.dat", f.dir / "abc/" + "\r\n" + f.dir / "photos2020/" + "\r\n");
            const std::string a = f.dir.write("src/a.txt", "A");
            f.open({a});
            QLineEdit* edit = f.dialog.Combo1->lineEdit();
            // Keyboard focus needs an active window, so activation is awaited before the line edit
            // is focused.
            f.dialog.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&f.dialog));
            edit->setFocus();
            edit->clear();
            const std::string wanted = f.dir / typed;
            // Real key events are sent because setting the text from code would not trigger a
            // combo box's completion.
            QTest::keyClicks(edit, QString::fromStdString(wanted));
            QCOMPARE(edit->text().toStdString(), wanted);
            QTest::keyClick(edit, Qt::Key_Return);
            QCOMPARE(f.dialog.Combo1->currentText().toStdString(), wanted);
            QTest::mouseClick(f.dialog.Command1, Qt::LeftButton);
            QTRY_VERIFY(!f.ctx.context.busy());
            QCOMPARE(TestDir::read(wanted + "/a.txt"), std::string("A"));
        }
    }

    void badDestinationsCopyNothing() {
        Fixture f;
        const std::string a = f.dir.write("src/a.txt", "A");
        f.dir.write("file", "F");
        f.open({a});
        // An empty path, a folder below a regular file and a relative path all end in the same
        // message, with the source left in place.
        for (const std::string& bad : {std::string(), f.dir / "file/below", std::string("relative/dst")}) {
            f.ctx.prompter.shown.clear();
            f.runTo(bad);
            QCOMPARE(f.ctx.prompter.last(), std::string("创建文件夹出错！"));
            QVERIFY(exists(a));
        }
        // A relative path would have been created under the working directory of the test, outside
        // the fixture's folder.
        QVERIFY(!exists("relative"));
        // Nothing left to move: the run ends without a message.
        ::unlink(a.c_str());
        // Drops the message of the last bad destination, so an empty list proves this run was
        // silent.
        f.ctx.prompter.shown.clear();
        f.runTo(f.dir / "dst");
        QVERIFY(f.ctx.prompter.shown.empty());
    }

    void stopInsideALargeFileKeepsTheDialogLive() {
        Fixture f;
        // 32 MiB in 64 KiB chunks is 512 chunks; at 20 ms each the copy lasts over ten seconds,
        // ample time to stop it.
        const std::string big = f.dir.write("src/big.bin", std::string(32 << 20, 'b'));
        const std::string after = f.dir.write("src/after.txt", "A");
        f.dir.mkdir("dst");
        // Atomic because the worker increments it while the test thread polls it.
        std::atomic<int> chunks{0};
        // A slow disk: small chunks with a pause, so the run is still inside big.bin when stopped.
        f.dialog.setMoveOptions({.copier =
                                     [&](int in, int out, std::size_t) {
                                         ++chunks;
                                         std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                         return fs::copyChunk(in, out, 64 * 1024);
                                     },
                                 .renameWithinFileSystem = false});
        // Source and destination share a file system, where a plain rename would finish at once
        // without calling the copier; that is why renaming is switched off above.
        f.open({big, after});
        f.dialog.Combo1->setEditText(QString::fromStdString(f.dir / "dst/"));
        QTest::mouseClick(f.dialog.Command1, Qt::LeftButton);
        QVERIFY(f.dialog.running());
        QCOMPARE(f.dialog.Command1->text(), QStringLiteral("停止"));
        QTRY_VERIFY(chunks > 3);
        QTRY_COMPARE(f.dialog.Label3->text(), QStringLiteral("big.bin"));
        QTest::mouseClick(f.dialog.Command1, Qt::LeftButton);
        QTRY_VERIFY(!f.ctx.context.busy());
        QVERIFY(f.dialog.lastRun().stopped);
        QCOMPARE(f.ctx.prompter.last(), std::string("移动文件完成！"));
        QVERIFY(exists(big) && exists(after));
        // The partly written big.bin is removed and after.txt was never begun, so a stopped run
        // leaves nothing behind.
        QVERIFY(test::folderEntries(f.dir / "dst").empty());
    }

    void closingDuringARunStopsItFirst() {
        Fixture f;
        const std::string big = f.dir.write("src/big.bin", std::string(32 << 20, 'b'));
        f.dir.mkdir("dst");
        f.dialog.setMoveOptions({.copier =
                                     [&](int in, int out, std::size_t) {
                                         std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                         return fs::copyChunk(in, out, 64 * 1024);
                                     },
                                 .renameWithinFileSystem = false});
        f.open({big});
        f.dialog.Combo1->setEditText(QString::fromStdString(f.dir / "dst/"));
        QTest::mouseClick(f.dialog.Command1, Qt::LeftButton);
        // Closing is only of interest once the worker has the job, so wait for the context to
        // become busy.
        QTRY_VERIFY(f.ctx.context.busy());
        f.dialog.close();
        QVERIFY(f.dialog.isVisible());  // still open until the run has ended
        // The close request is completed later from the event loop, which this wait keeps running;
        // by then the context is idle and the source list has been emptied.
        QTRY_VERIFY(!f.dialog.isVisible());
        QVERIFY(!f.ctx.context.busy());
        QVERIFY(f.dialog.文件全路径集合.empty());
        QVERIFY(exists(big));
    }

    void browseAppendsTheSeparator() {
        Fixture f;
        f.open({});
        // The picker returns this canned path, which has no trailing separator; the dialog adds
        // it.
        f.ctx.picker.answer = f.dir.path();
        QTest::mouseClick(f.dialog.Command3, Qt::LeftButton);
        QCOMPARE(f.dialog.Combo1->currentText().toStdString(), f.dir.path() + "/");
        QCOMPARE(f.ctx.picker.titles.back(), std::string("请选择要浏览的文件夹:"));
        // The cast gives both sides of QCOMPARE the same pointer type.
        QCOMPARE(f.ctx.picker.owners.back(), static_cast<QObject*>(&f.dialog));
    }
};

QTEST_MAIN(CopyMoveDialogTest)
#include "copy_move_dialog_test.moc"
