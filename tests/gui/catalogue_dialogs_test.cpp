// SPDX-License-Identifier: GPL-3.0-or-later
// The add and edit dialogs and the catalogue commands, driven offscreen with scripted message boxes,
// folder picker and desktop.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <functional>
#include <optional>

#include "FakePrompter.h"
#include "TestContext.h"
#include "TestDir.h"
#include "TestEnv.h"
#include "app/MainWindow.h"
#include "base/StopFlag.h"
#include "catalogue/ExclusionsFile.h"
#include "catalogue/FolderEdit.h"
#include "catalogue/ui/CatalogueCommands.h"
#include "catalogue/ui/fDirAdd.h"
#include "catalogue/ui/fDirEdit.h"
#include "context/StatusText.h"
#include "report/ReportListModel.h"
#include "report/ui/ReportView.h"
#include "shell/Desktop.h"
#include "shell/FolderPicker.h"
#include "shell/Prompter.h"
#include "shell/qt/QtFolderPicker.h"

using namespace foldrune;
using foldrune::test::TestDir;

namespace {

// The texts shown in one form ('E' error, 'Q' question).
std::vector<std::string> shownAs(const test::FakePrompter& prompter, char form) {
    // The order of showing is kept, so back() is the latest text. Comparing the whole vector also
    // proves that no other message of that form appeared.
    std::vector<std::string> texts;
    for (const auto& m : prompter.shown) {
        if (m.form == form)
            texts.push_back(m.text);
    }
    return texts;
}

using test::FakeDesktop;
using test::FakePicker;

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

template <class T>
T* child(QWidget* w, const char* name) {
    // Gives null when the name is missing or belongs to a widget of another type.
    return w->findChild<T*>(QString::fromUtf8(name));
}

// A point on a row's text, inside the viewport however wide the columns are (the check box is at
// the left edge of column 0).
QPoint inRow(QAbstractItemView* view, int row) {
    // A cell wider than the view would put the point out of reach of the mouse. With a cell ending
    // at 399 in a viewport 300 pixels wide, x is 299 - 10 = 289.
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    return {std::min(cell.right(), view->viewport()->rect().right()) - 10, cell.center().y()};
}

// Runs act on the next modal dialog once its event loop runs, and closes it if act left it open.
void onNextModal(std::function<void(QDialog*)> act) {
    // Call this before the dialog is opened, since opening blocks the caller; the timer then fires
    // inside the dialog's own event loop. The function is captured by copy because it runs after
    // this call has returned.
    QTimer::singleShot(0, qApp, [act] {
        QDialog* dialog = nullptr;
        // The timer may fire before the dialog is up, so its appearance is waited for instead of
        // assumed.
        const bool shown = QTest::qWaitFor([&] {
            dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            return dialog != nullptr;
        });
        // Without a dialog in time act is not called, and its checks do not run. What the caller
        // verifies afterwards has to show that.
        if (!shown)
            return;
        act(dialog);
        // A failed check inside act returns early and may leave the dialog open. Its modal loop
        // would then never end and the test would hang.
        if (dialog->isVisible())
            dialog->reject();
    });
}

}  // namespace

// Each test starts from real folders x, y, z and data/photos and a catalogue whose row 1 is x
// (checked) and row 2 is y (unchecked). The folders z and data exist but are not listed, so they
// can be added. Dialogs and commands work on these members by reference, which lets a test script
// the answers beforehand and read the effects afterwards.
class CatalogueDialogsTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TestDir> dir_;
    std::unique_ptr<Catalogue> catalogue_;
    test::FakePrompter prompter_;
    FakePicker picker_;
    FakeDesktop desktop_;
    test::FakeClipboard clipboard_;
    test::MemorySettings settings_;

    // The result keeps rel as written, so path("x/") is the form the catalogue stores and
    // path("x") the one a user might type.
    std::string path(const char* rel) const { return *dir_ / rel; }
    // A context over this test's prompter, picker and desktop.
    std::unique_ptr<AppContext> context() {
        // The context works on the fixture's own fakes, so answers scripted in prompter_ reach the
        // commands and opened folders turn up in desktop_. The stop flag is the global gStop,
        // which outlives a test.
        return std::make_unique<AppContext>(
            AppServices{prompter_, picker_, desktop_, clipboard_, settings_, [] {}, gStop, 0});
    }

  private Q_SLOTS:
    void initTestCase() { foldrune::test::isolateUserFolders(); }

    void init() {
        // Replaced for each test, so folders made by one, such as a|b, are not there for the next.
        dir_ = std::make_unique<TestDir>();
        for (const char* name : {"x", "y", "z", "data/photos"})
            dir_->mkdir(name);
        catalogue_ = std::make_unique<Catalogue>();
        // Catalogue rows are counted from 1, while the rows of the models and views below are
        // counted from 0.
        catalogue_->appendFolder("x", path("x/"), true);
        catalogue_->appendFolder("y", path("y/"), false);
        prompter_ = {};
        picker_ = {};
        desktop_ = {};
        // A global that outlives the dialogs. Left set, it would change where the next test's
        // folder picker starts.
        gLastBrowseFolder.clear();
    }

    // Waits for dialogs that are deleted later through the event loop, so none is left pointing at
    // the catalogue that init() replaces. A window that never goes away fails the test.
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void captionsLabelsAndFrame_data() {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("confirm");
        QTest::newRow("add") << false << "添加文件夹"
                             << "确定添加";
        QTest::newRow("edit") << true << "编辑文件夹"
                              << "确定修改";
    }
    void captionsLabelsAndFrame() {
        QFETCH(bool, edit);
        QFETCH(QString, caption);
        QFETCH(QString, confirm);
        std::unique_ptr<FolderDialog> dialog;
        if (edit) {
            dialog = std::make_unique<fDirEdit>(*catalogue_, picker_, prompter_);
        } else {
            dialog = std::make_unique<fDirAdd>(*catalogue_, picker_, prompter_);
        }
        QCOMPARE(dialog->windowTitle(), caption);
        QCOMPARE(child<QLabel>(dialog.get(), "Label1")->text(), QStringLiteral("文件夹说明："));
        QCOMPARE(child<QLabel>(dialog.get(), "Label2")->text(), QStringLiteral("文件夹路径："));
        QCOMPARE(child<QPushButton>(dialog.get(), "Command1")->text(), QStringLiteral("指定"));
        QCOMPARE(child<QPushButton>(dialog.get(), "Command2")->text(), confirm);
        QCOMPARE(child<QPushButton>(dialog.get(), "Command3")->text(), QStringLiteral("取消"));
        QVERIFY(child<QLineEdit>(dialog.get(), "Text1"));
        QVERIFY(child<QLineEdit>(dialog.get(), "Text2"));
        QVERIFY(dialog->isModal());
        const Qt::WindowFlags flags = dialog->windowFlags();
        // The type is compared under the mask because the value of Qt::Tool contains the bits of
        // Qt::Dialog; a plain bit test could not tell the two apart.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // 10350 x 2175 twips: 690 x 145 pixels at 96 DPI.
        QCOMPARE(dialog->width(), qRound(10350 * dialog->logicalDpiX() / 1440.0));
        // There are 1440 twips to an inch, so the size follows the screen: at 144 DPI the height
        // is 217.5, rounded to 218, and the width 1035.
        QCOMPARE(dialog->height(), qRound(2175 * dialog->logicalDpiY() / 1440.0));
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QVERIFY(child<QLineEdit>(dialog.get(), "Text1")->width() >
                child<QLineEdit>(dialog.get(), "Text2")->width());
        const QPoint centre = dialog->screen()->availableGeometry().center();
        // Halving an even or odd size may move the centre by a pixel in each direction, which the
        // sum of 2 allows for.
        QVERIFY((dialog->frameGeometry().center() - centre).manhattanLength() <= 2);
    }

    void addCleansDescriptionAndNormalisesPath() {
        fDirAdd dialog(*catalogue_, picker_, prompter_);
        dialog.show();
        QTest::keyClicks(dialog.Text2, "a|b|c");
        QTest::keyClicks(dialog.Text1, q(path("z")));
        QTest::mouseClick(dialog.Command2, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        // The cleaned description is also written back to the box. A bar is dropped from a
        // description without a message, while in a path it is refused.
        QCOMPARE(dialog.Text2->text(), QStringLiteral("abc"));
        QCOMPARE(catalogue_->count(), 3u);
        QCOMPARE(catalogue_->description(3), std::string("abc"));
        // Typed without the closing slash, stored with it. Paths in the catalogue end in a slash,
        // which is what lets x and x/ count as the same folder.
        QCOMPARE(catalogue_->path(3), path("z/"));
        QVERIFY(!catalogue_->checked(3));
        QVERIFY(shownAs(prompter_, 'E').empty());
    }

    // An empty message stands for a silent refusal: a blank field keeps the dialog open without an
    // error box.
    void refusalsKeepTheDialogOpen_data() {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("pathText");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank description") << "   "
                                           << "z"
                                           << "";
        QTest::newRow("blank path") << "d"
                                    << ""
                                    << "";
        QTest::newRow("missing folder") << "d"
                                        << "gone"
                                        << "该文件夹不存在！不能添加。";
        // The catalogue holds this folder as x/, so the duplicate has to be found although the
        // slash was not typed.
        QTest::newRow("duplicate") << "d"
                                   << "x"
                                   << "列表中文件夹已经存在！不能重复添加.";
    }
    void refusalsKeepTheDialogOpen() {
        QFETCH(QString, description);
        QFETCH(QString, pathText);
        QFETCH(QString, message);
        fDirAdd dialog(*catalogue_, picker_, prompter_);
        dialog.show();
        // A blank path has to stay blank; passed through path() it would become a path in the test
        // folder and no longer test an empty box.
        const QString typed = pathText.isEmpty() ? QString() : q(path(pathText.toUtf8().constData()));
        dialog.Text2->setText(description);
        dialog.Text1->setText(typed);
        QTest::mouseClick(dialog.Command2, Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        // A refusal leaves the typed text as it was, so the user can correct it.
        QCOMPARE(dialog.Text1->text(), typed);
        QCOMPARE(catalogue_->count(), 2u);
        if (message.isEmpty()) {
            QVERIFY(shownAs(prompter_, 'E').empty());
        } else {
            QCOMPARE(shownAs(prompter_, 'E'), std::vector<std::string>{message.toStdString()});
        }
        QTest::mouseClick(dialog.Command3, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(catalogue_->count(), 2u);
    }

    // Paths the list file cannot hold are refused in both dialogs, even where the folder exists.
    void unfitPathsAreRefusedInBothDialogs() {
        // Both folders really exist, so the refusal below cannot come from the check for a missing
        // folder.
        const std::string bar = dir_->mkdir("a|b");
        const std::string lineBreak = dir_->mkdir("c\nd");
        for (const bool edit : {false, true}) {
            for (const std::string& typed : {bar, lineBreak, path("x") + "\r\n"}) {
                // The messages of the round before are dropped, since the exact list of errors is
                // compared below.
                prompter_ = {};
                std::unique_ptr<FolderDialog> dialog;
                if (edit) {
                    // Held by its own type first, because the member set next is not reached
                    // through a FolderDialog pointer.
                    auto editor = std::make_unique<fDirEdit>(*catalogue_, picker_, prompter_);
                    editor->li = 2;
                    dialog = std::move(editor);
                } else {
                    dialog = std::make_unique<fDirAdd>(*catalogue_, picker_, prompter_);
                }
                dialog->show();
                dialog->Text2->setText(QStringLiteral("d"));
                dialog->Text1->setText(q(typed));
                // Makes sure that the line edit kept the bar or line break; had it been stripped,
                // the refusal would not be tested.
                QCOMPARE(dialog->Text1->text(), q(typed));
                QTest::mouseClick(dialog->Command2, Qt::LeftButton);
                QVERIFY(dialog->isVisible());
                QCOMPARE(shownAs(prompter_, 'E'),
                         std::vector<std::string>{"文件夹路径中不能含有“|”或换行符！"});
                // Covers both dialogs at once: the add dialog must not have added a row, the edit
                // dialog must not have changed row 2.
                QCOMPARE(catalogue_->count(), 2u);
                QCOMPARE(catalogue_->path(2), path("y/"));
                dialog->reject();
            }
        }
    }

    // Enter confirms through the confirm button; Esc cancels like 取消.
    void enterConfirmsAndEscapeCancels() {
        // The catalogue is shared by both rounds: the add round leaves three rows, and the edit
        // round then changes row 2 of those.
        for (const bool edit : {false, true}) {
            std::unique_ptr<FolderDialog> dialog;
            fDirEdit* editor = nullptr;
            if (edit) {
                dialog = std::make_unique<fDirEdit>(*catalogue_, picker_, prompter_);
                editor = static_cast<fDirEdit*>(dialog.get());
            } else {
                dialog = std::make_unique<fDirAdd>(*catalogue_, picker_, prompter_);
            }
            // The edit dialog forgets its row whenever it closes.
            const auto open = [&] {
                if (editor)
                    editor->li = 2;
                dialog->show();
            };
            QVERIFY(dialog->Command2->isDefault());
            // 2 in the add round and 3 in the edit round, so the count is taken anew instead of
            // written as a number.
            const std::size_t rows = catalogue_->count();
            open();
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
            dialog->Text2->setText(QStringLiteral("escaped"));
            dialog->Text1->setText(q(path("data")));
            // The key is sent to the path box, not the dialog, as when a user presses it while
            // typing; the box has to let it through.
            dialog->Text1->setFocus();
            QTest::keyClick(dialog->Text1, Qt::Key_Escape);
            QVERIFY(!dialog->isVisible());
            QCOMPARE(dialog->result(), int(QDialog::Rejected));
            QCOMPARE(catalogue_->count(), rows);
            QCOMPARE(catalogue_->description(2), std::string("y"));

            open();
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
            dialog->Text2->setText(QStringLiteral("entered"));
            // The add round has already listed data, so the edit round needs a folder that is not
            // yet in the catalogue, or it would be refused as a duplicate.
            dialog->Text1->setText(q(path(edit ? "z" : "data")));
            dialog->Text1->setFocus();
            QTest::keyClick(dialog->Text1, Qt::Key_Return);
            QVERIFY(!dialog->isVisible());
            QCOMPARE(dialog->result(), int(QDialog::Accepted));
        }
        // Two rows from init() and one from the add round; the edit changed its row in place.
        QCOMPARE(catalogue_->count(), 3u);
        QCOMPARE(catalogue_->description(2), std::string("entered"));
        QCOMPARE(catalogue_->path(2), path("z/"));
        QCOMPARE(catalogue_->path(3), path("data/"));
        QVERIFY(prompter_.shown.empty());
    }

    void browseButtonRemembersTheLastFolder() {
        fDirAdd dialog(*catalogue_, picker_, prompter_);
        dialog.show();
        // Cancelled with nothing browsed before: the box stays empty.
        picker_.answer = "";
        // The empty answer plays the part of a cancelled picker.
        QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        QCOMPARE(dialog.Text1->text(), QString());
        QCOMPARE(gLastBrowseFolder, std::string());
        // With nothing browsed before, the picker starts at the root.
        QCOMPARE(picker_.starts.back(), std::string("/"));
        QCOMPARE(picker_.titles.back(), std::string("请选择要搜索的目录:"));
        QCOMPARE(picker_.owners.back(), static_cast<QObject*>(&dialog));

        picker_.answer = path("data/photos");
        QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        // The picker's answer comes without a closing slash. The box and the remembered folder
        // both get one.
        QCOMPARE(dialog.Text1->text(), q(path("data/photos/")));
        QCOMPARE(gLastBrowseFolder, path("data/photos/"));

        // The edit dialog starts where the add dialog left off; a cancel brings that folder back.
        fDirEdit edit(*catalogue_, picker_, prompter_);
        edit.li = 1;
        edit.show();
        picker_.answer = "";
        QTest::mouseClick(edit.Command1, Qt::LeftButton);
        // The start is the parent of the remembered folder: data/photos/ was chosen last, so the
        // picker opens in data/.
        QCOMPARE(picker_.starts.back(), path("data/"));
        // The box held row 1's path x/ until now; the cancelled picker replaced it with the folder
        // browsed last.
        QCOMPARE(edit.Text1->text(), q(path("data/photos/")));

        // The root is a folder like any other, not "nothing chosen".
        picker_.answer = "/";
        QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        // The slash is not added twice: the root stays "/" and does not become "//".
        QCOMPARE(dialog.Text1->text(), QStringLiteral("/"));
        QCOMPARE(gLastBrowseFolder, std::string("/"));
        edit.reject();
        dialog.reject();
    }

    void editKeepsMarkAndStatistics() {
        // Scan results of row 1, written by hand. They would be lost if an edit removed the row
        // and added it again.
        catalogue_->setText(1, Catalogue::kSize, "12.00");
        catalogue_->setText(1, Catalogue::kTotalFiles, "3");
        fDirEdit dialog(*catalogue_, picker_, prompter_);
        dialog.li = 1;
        dialog.show();
        QCOMPARE(dialog.Text1->text(), q(path("x/")));
        QCOMPARE(dialog.Text2->text(), QStringLiteral("x"));

        // Its own path is no duplicate; another row's is.
        dialog.Text1->setText(q(path("y")));
        // Folder y is row 2 of the catalogue, so row 1 may not take its path.
        QTest::mouseClick(dialog.Command2, Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        QCOMPARE(shownAs(prompter_, 'E'), std::vector<std::string>{kAddFolderDuplicate});

        // Blanks around the text and the bar inside it are both removed, which leaves the four
        // characters 新说明 without a gap.
        dialog.Text2->setText(QStringLiteral(" 新|说明 "));
        dialog.Text1->setText(q(path("z")));
        QTest::mouseClick(dialog.Command2, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.li, std::size_t{0});
        QCOMPARE(catalogue_->description(1), std::string("新说明"));
        QCOMPARE(catalogue_->path(1), path("z/"));
        QVERIFY(catalogue_->checked(1));
        QCOMPARE(catalogue_->text(1, Catalogue::kSize), std::string("12.00"));
        QCOMPARE(catalogue_->text(1, Catalogue::kTotalFiles), std::string("3"));
    }

    void closingEditClearsRowWithoutChanges() {
        fDirEdit dialog(*catalogue_, picker_, prompter_);
        dialog.li = 2;
        dialog.show();
        dialog.Text2->setText(QStringLiteral("changed"));
        // QDialog treats closing the window as a rejection, so the typed description must not
        // reach the catalogue.
        dialog.close();
        QCOMPARE(dialog.li, std::size_t{0});
        QCOMPARE(catalogue_->description(2), std::string("y"));
    }

    // The Qt picker: a folders-only dialog over its owner, titled as asked, opened at the start.
    void qtFolderPickerAsksForAFolder() {
        QWidget owner;
        owner.show();
        QtFolderPicker picker;
        // Set up before pickFolder(), which does not return until the dialog is closed.
        onNextModal([&](QDialog* shown) {
            auto* dialog = qobject_cast<QFileDialog*>(shown);
            QVERIFY(dialog);
            QCOMPARE(dialog->parentWidget(), &owner);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("请选择要搜索的目录:"));
            QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
            QVERIFY(dialog->testOption(QFileDialog::ShowDirsOnly));
            QCOMPARE(dialog->directory().absolutePath(), q(path("data")));
            // The dialog is moved to another folder and accepted without selecting an entry, so
            // the folder it shows is the answer.
            dialog->setDirectory(q(path("data/photos")));
            shown->accept();  // QFileDialog::accept, through the public QDialog one
        });
        QCOMPARE(picker.pickFolder(&owner, path("data/"), kBrowsePrompt),
                 std::optional<std::string>(path("data/photos")));

        onNextModal([](QDialog* shown) { shown->reject(); });
        // A cancel comes back as an empty string inside the optional, not as an optional without a
        // value. The fake picker's empty answer above copies this.
        QCOMPARE(picker.pickFolder(&owner, path("data/"), kBrowsePrompt), std::optional<std::string>(""));
    }

    // The commands, over a real view of the catalogue.
    void commandsActOnTheSelectedRow() {
        QTableView view;
        view.setObjectName(QStringLiteral("LV2"));
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.setSelectionMode(QAbstractItemView::SingleSelection);
        ReportListModel model(*catalogue_, true);
        view.setModel(&model);
        model.attach(view.selectionModel());
        int scans = 0, autoSizes = 0;
        const auto ctx = context();
        // The callbacks stand in for the scan and for the sizing of the columns. The scan one
        // counts its calls and returns true each time, so the commands see a scan that started.
        CatalogueCommands commands(
            *ctx, *catalogue_, &view, [&](auto) { return ++scans > 0; }, [&] { ++autoSizes; }, &view);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        // Nothing selected: the row commands do nothing.
        QTest::keyClick(&view, Qt::Key_Delete);
        commands.editFolder();
        commands.openFolder();
        QVERIFY(shownAs(prompter_, 'Q').empty());
        QCOMPARE(autoSizes, 0);
        QVERIFY(desktop_.opened.empty());

        // Takes the view's row, counted from 0: select(1) is catalogue row 2, the folder y. Both
        // the current index and the selection are set.
        const auto select = [&](int row) {
            view.selectionModel()->setCurrentIndex(
                model.index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        };
        select(1);
        // Used up in order: the Delete key gets the no and leaves both rows, removeFolder() then
        // gets the yes.
        prompter_.answers = {false, true};
        QTest::keyClick(&view, Qt::Key_Delete);
        QCOMPARE(shownAs(prompter_, 'Q').back(), "确定要移走选中的目录：\r\ny\r\n" + path("y/") + "？");
        QCOMPARE(catalogue_->count(), 2u);
        // Set by hand as if an earlier operation had been stopped. The removal has to clear it, as
        // scanChecked() does further down.
        gStop = true;
        commands.removeFolder();
        QVERIFY(!gStop);
        QCOMPARE(catalogue_->count(), 1u);
        QCOMPARE(catalogue_->path(1), path("x/"));

        // Open: the file manager for an existing folder, the message for one that has gone.
        select(0);
        commands.openFolder();
        QCOMPARE(desktop_.opened, std::vector<std::string>{path("x/")});
        // This folder was never made on disk, so the catalogue has a row for a folder that is
        // gone.
        catalogue_->appendFolder("gone", path("gone/"), false);
        select(1);
        commands.openFolder();
        QCOMPARE(shownAs(prompter_, 'E'), std::vector<std::string>{kOpenFolderMissing});
        // Still the one opening from before: the missing folder was not handed to the desktop.
        QCOMPARE(desktop_.opened.size(), 1u);

        commands.checkAll();
        QVERIFY(catalogue_->checked(1) && catalogue_->checked(2));
        commands.checkNone();
        QVERIFY(!catalogue_->checked(1) && !catalogue_->checked(2));

        gStop = true;
        commands.scanChecked();
        QVERIFY(!gStop);
        // One in total, which also shows that removing, opening and marking did not ask for a
        // scan.
        QCOMPARE(scans, 1);
    }

    void doubleClickScansOnlyThatRow() {
        // Rows 1 and 3 start checked and row 2 unchecked, so the double-click has to turn all
        // three marks around.
        catalogue_->appendFolder("z", path("z/"), true);
        QTableView view;
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.setSelectionMode(QAbstractItemView::SingleSelection);
        ReportListModel model(*catalogue_, true);
        view.setModel(&model);
        model.attach(view.selectionModel());
        std::vector<std::vector<bool>> scanned;
        const auto ctx = context();
        CatalogueCommands commands(
            *ctx, *catalogue_, &view,
            [&](auto) {
                // The marks are noted at the moment the scan is asked for, which proves that they
                // are changed before it and not after.
                scanned.push_back({catalogue_->checked(1), catalogue_->checked(2), catalogue_->checked(3)});
                return true;
            },
            {}, &view);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        // The point lies at the right end of the cell, since a click on the check box at the left
        // would change the mark itself.
        const QPoint middle = inRow(&view, 1);
        // A real double-click begins with a single one. That first click must not scan, so just
        // one entry is expected below.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, middle);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, middle);
        QCOMPARE(scanned, (std::vector<std::vector<bool>>{{false, true, false}}));
        QVERIFY(!catalogue_->checked(1) && catalogue_->checked(2) && !catalogue_->checked(3));
    }

    void busyRefusesRowChangesAndScans() {
        QTableView view;
        ReportListModel model(*catalogue_, true);
        view.setModel(&model);
        model.attach(view.selectionModel());
        int scans = 0;
        const auto ctx = context();
        CatalogueCommands commands(
            *ctx, *catalogue_, &view, [&](auto) { return ++scans > 0; }, {}, &view);
        // A long operation runs until the end of the test.
        std::atomic<bool> release{false};
        // The job loops until release is set, which keeps the context busy for as long as the test
        // needs.
        QVERIFY(ctx->jobs().start([&release] {
            while (!release)
                QThread::msleep(1);
        }));
        // Runs on leaving the function, a failed check included; without it the job would loop for
        // ever. Being declared after ctx and release, it runs while both still exist, and it waits
        // until the job no longer reads release.
        const auto finish = qScopeGuard([&] {
            release = true;
            QTRY_VERIFY(!ctx->jobs().busy());
        });
        view.selectionModel()->setCurrentIndex(
            model.index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // A yes is ready, so a removal that wrongly asked its question would go through and show
        // in the count.
        prompter_.answers = {true};
        QTest::keyClick(&view, Qt::Key_Delete);
        commands.removeFolder();
        commands.scanOnlySelected();
        commands.scanChecked();
        commands.addFolder();  // would block in its modal loop if it opened
        commands.editFolder();
        QCOMPARE(catalogue_->count(), 2u);
        QCOMPARE(scans, 0);
        // Refusals while busy are silent: no question and no error box.
        QVERIFY(prompter_.shown.empty());
        // Looking and check marks stay available.
        commands.openFolder();
        QCOMPARE(desktop_.opened.size(), 1u);
        commands.checkNone();
        QVERIFY(!catalogue_->checked(1));
    }

    // The main window's menu items reach the commands, which open the dialogs modally over the window,
    // show messages with the window's current prompter and size the columns when a dialog closes.
    void mainWindowMenuItems() {
        const auto ctx = context();
        MainWindow window(*ctx);
        // A scan of the checked rows ran to its end.
        const auto scanned = [&ctx] {
            (void)QTest::qWaitFor([&ctx] { return !ctx->jobs().busy(); }, 10000);
            // The wait's own result is not needed, since a scan that has not finished leaves
            // another text here. The text is emptied with setNow({}) before each scan, so that of
            // an earlier one cannot pass for a new one.
            return ctx->status().text().startsWith(QStringLiteral("扫描目录完成."));
        };
        Catalogue& catalogue = window.catalogue();
        catalogue.appendFolder("x", path("x/"), true);
        catalogue.appendFolder("y", path("y/"), false);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The item has to be enabled first, because triggering a disabled QAction does nothing and
        // the test would miss the cause.
        const auto trigger = [&](const char* name) {
            QAction* item = window.action(QString::fromUtf8(name));
            QVERIFY2(item && item->isEnabled(), name);
            item->trigger();
        };

        const int narrow = window.lv2()->columnWidth(Catalogue::kDescription);
        onNextModal([&](QDialog* dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("fDirAdd"));
            QCOMPARE(dialog->parentWidget(), static_cast<QWidget*>(&window));
            QVERIFY(child<QLineEdit>(dialog, "Text1")->text().isEmpty());
            // Sixty wide characters are far longer than "x" or "y", so the column has to grow once
            // the dialog has closed.
            child<QLineEdit>(dialog, "Text2")->setText(QString(60, QChar(u'长')));
            child<QLineEdit>(dialog, "Text1")->setText(q(path("z")));
            QTest::mouseClick(child<QPushButton>(dialog, "Command2"), Qt::LeftButton);
        });
        // Returns when the dialog has closed, so the function above has to be in place before it.
        trigger("menu添加文件夹");
        QCOMPARE(catalogue.count(), 3u);
        QCOMPARE(catalogue.path(3), path("z/"));
        QVERIFY(window.lv2()->columnWidth(Catalogue::kDescription) > narrow);  // sized to the new row

        trigger("menu编辑文件夹");  // nothing selected: no dialog
        QVERIFY(!QApplication::activeModalWidget());
        window.lv2()->selectionModel()->setCurrentIndex(
            window.lv2()->model()->index(1, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        onNextModal([&](QDialog* dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("fDirEdit"));
            QCOMPARE(child<QLineEdit>(dialog, "Text2")->text(), QStringLiteral("y"));
            child<QLineEdit>(dialog, "Text1")->setText(q(path("x")));
            QTest::mouseClick(child<QPushButton>(dialog, "Command2"), Qt::LeftButton);
            // Just one error in the whole list, so adding the folder before gave none.
            QCOMPARE(shownAs(prompter_, 'E'), std::vector<std::string>{kAddFolderDuplicate});
            // The refused edit leaves the dialog open, and it is closed through its cancel button.
            QTest::mouseClick(child<QPushButton>(dialog, "Command3"), Qt::LeftButton);
        });
        trigger("menu编辑文件夹");
        QCOMPARE(catalogue.path(2), path("y/"));

        // The selected folder's exclusion rules: kept in the rules file, read by the walks.
        onNextModal([&](QDialog* dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("exclusionsDialog"));
            auto* input = qobject_cast<QInputDialog*>(dialog);
            QVERIFY(input->textValue().isEmpty());
            // Blanks around a rule and empty lines are dropped, so these four lines give the two
            // rules compared below.
            input->setTextValue(QStringLiteral("node_modules\n *.tmp \n\n"));
            input->accept();
        });
        Q_EMIT window.menu(QStringLiteral("menu_LV2"))->aboutToShow();  // the items follow the selection
        trigger("menu排除规则");
        const std::vector<std::string> rules{"node_modules", "*.tmp"};
        // The rules are looked at in three places: the table in use, the file read back from disk,
        // and what applies in a folder below y. They are found for y with or without the closing
        // slash.
        QCOMPARE(currentExclusions()->patternsOf(path("y/")), rules);
        QCOMPARE(loadExclusions(exclusionsFilePath()).table.patternsOf(path("y")), rules);
        QVERIFY(currentExclusions()->rulesFor(path("y/sub"))->leavesOut("node_modules"));
        onNextModal([&](QDialog* dialog) {
            auto* input = qobject_cast<QInputDialog*>(dialog);
            // The text is rebuilt from the stored rules, one to a line with a line break after the
            // last, and not kept as typed.
            QCOMPARE(input->textValue(), QStringLiteral("node_modules\n*.tmp\n"));
            input->setTextValue(QString());
            input->accept();
        });
        trigger("menu排除规则");
        // Emptying the text removes the folder's rules, and rulesFor() then gives null for the
        // folder below it.
        QVERIFY(!currentExclusions()->rulesFor(path("y/sub")));

        trigger("menu全部不选");
        QVERIFY(!catalogue.checked(1));
        trigger("menu选择全部");
        QVERIFY(catalogue.checked(1) && catalogue.checked(2) && catalogue.checked(3));
        ctx->status().setNow({});
        trigger("menu扫描勾选的文件夹");
        QVERIFY(scanned());
        // Row 2 is still selected from the edit above, so y is opened here and removed next.
        trigger("menu_打开目录");
        QCOMPARE(desktop_.opened, std::vector<std::string>{path("y/")});
        prompter_.answers = {true};
        trigger("menu_移走文件夹");
        QCOMPARE(catalogue.count(), 2u);
        // With y gone, z has moved up from row 3 to row 2.
        QCOMPARE(catalogue.path(2), path("z/"));

        // Delete and double-click on LV2 itself.
        window.lv2()->setFocus();
        window.lv2()->selectionModel()->setCurrentIndex(
            window.lv2()->model()->index(0, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Taken after the removal, so the view's row 1 is now z.
        const QPoint row1 = inRow(window.lv2(), 1);
        ctx->status().setNow({});
        QTest::mouseClick(window.lv2()->viewport(), Qt::LeftButton, {}, row1);
        QTest::mouseDClick(window.lv2()->viewport(), Qt::LeftButton, {}, row1);
        QVERIFY(scanned());
        QVERIFY(!catalogue.checked(1) && catalogue.checked(2));
        prompter_.answers = {true};
        // The click has also moved the selection to z, so Delete removes that row and x stays,
        // although x was the one selected before.
        QTest::keyClick(window.lv2(), Qt::Key_Delete);
        QCOMPARE(catalogue.count(), 1u);
        QCOMPARE(catalogue.path(1), path("x/"));
    }
};

QTEST_MAIN(CatalogueDialogsTest)
#include "catalogue_dialogs_test.moc"
