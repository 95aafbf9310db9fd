// SPDX-License-Identifier: GPL-3.0-or-later
#include "filelist/ui/FileListCommands.h"

#include <QAction>
#include <QMenu>
#include <memory>

#include "context/AppContext.h"
#include "context/BusyPanel.h"
#include "context/ListExport.h"
#include "copymove/DestinationHistory.h"
#include "copymove/ui/fCopyMove.h"
#include "filelist/FileList.h"
#include "filelist/ListCommands.h"
#include "filelist/ui/ConditionDialog.h"
#include "filelist/ui/HeaderStrip.h"
#include "fs/FileSystem.h"
#include "report/ui/ReportView.h"
#include "shell/Clipboard.h"
#include "shell/Desktop.h"
#include "shell/Prompter.h"
#include "text/Translate.h"

namespace foldrune {

namespace {

// This property marks the entries made at run time, so that refreshMenu() removes those and leaves
// the fixed entries of the submenu alone.
constexpr const char* kTypeEntry = "menu_全选_entry";  // objectName stays empty for the table

// Gives null both for a missing menu and for one without the submenu, so callers need a single
// test.
QMenu* selectMenu(QMenu* menu) {
    return menu ? menu->findChild<QMenu*>(QStringLiteral("menu选择")) : nullptr;
}

}  // namespace

FileListCommands::FileListCommands(AppContext& context, FileListTarget target, QWidget* dialogParent,
                                   QObject* parent)
    : QObject(parent), context_(context), target_(target), dialogParent_(dialogParent) {
    // The conditions run long after the constructor has returned, so they go through the member
    // target_ and not the parameter.
    const auto oneSelected = [this] { return target_.rows.selectedCount() == 1; };
    const auto anySelected = [this] { return target_.rows.selectedCount() > 0; };
    using Slot = void (FileListCommands::*)();
    // One row per command without arguments. An empty enabledWhen sets no condition of its own,
    // and only the three opening commands are allowed while a job runs.
    const struct {
        const char* name;
        Slot slot;
        bool whileBusy;
        std::function<bool()> enabledWhen;
    } commands[] = {
        {"menu_打开所在目录", &FileListCommands::openFolder, true, oneSelected},
        {"menu_打开文件", &FileListCommands::openFile, true, oneSelected},
        {"menu_用记事本打开文件", &FileListCommands::openAsText, true, oneSelected},
        {"menu复制选中项到资源管理器", &FileListCommands::copyToClipboard, false, anySelected},
        {"menu移动选中的文件到", &FileListCommands::moveSelected, false, anySelected},
        {"menu_删除选中项", &FileListCommands::deleteSelected, false, anySelected},
        {"menu清空列表", &FileListCommands::clearList, false, {}},
        {"menu按条件选择", &FileListCommands::selectByCondition, false,
         [this] { return target_.rows.count() > 0; }},
        {"menu导出文件列表", &FileListCommands::exportList, false,
         [this] { return target_.rows.count() > 0; }},
    };
    for (const auto& c : commands) {
        // The slot is captured by value because the table is a local array that is gone when the
        // command is invoked.
        context_.commands().add(Command{QString::fromUtf8(c.name), [this, slot = c.slot] { (this->*slot)(); },
                                        c.whileBusy, c.enabledWhen});
    }
    // Added apart from the table because selectEntry() takes a number; 0 stands for all rows.
    context_.commands().add(Command{QStringLiteral("menu_全选"), [this] { selectEntry(0); }, false,
                                    [this] { return target_.rows.count() > 0; }});
    if (target_.menu)
        connect(target_.menu, &QMenu::aboutToShow, this, &FileListCommands::refreshMenu);
    if (target_.view) {
        connect(target_.view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
            if (!index.isValid())
                return;
            // Model rows count from 0 and list positions from 1, so a double click on row 0 opens
            // position 1.
            const auto pos = static_cast<std::size_t>(index.row()) + 1;
            target_.rows.setCurrentPosition(pos);
            openFileAt(pos);
        });
    }
}

// Rebuilds the entries per file type each time the menu is about to show, so they follow the
// current content of the list.
void FileListCommands::refreshMenu() {
    QMenu* select = selectMenu(target_.menu);
    if (!select)
        return;
    select->menuAction()->setEnabled(target_.rows.count() > 0);
    // actions() returns a list of its own, so removing entries does not disturb the loop. Their
    // destruction is left to the event loop.
    for (QAction* entry : select->actions()) {
        if (entry->property(kTypeEntry).isValid()) {
            select->removeAction(entry);
            entry->deleteLater();
        }
    }
    // The stored order is what the entry numbers refer to, so this list and the actions have to be
    // replaced together.
    typeEntries_ = gatherExtensions(target_.rows, target_.lv3);
    for (std::size_t k = 0; k < typeEntries_.size(); ++k) {
        const QString ext = QString::fromStdString(typeEntries_[k]);
        QAction* entry = select->addAction(tr("%1 类型文件").arg(ext));
        // Numbers start at 1 because 0 means all rows: the first extension gets 1, and
        // selectEntry(1) reads typeEntries_[0].
        entry->setProperty(kTypeEntry, static_cast<int>(k + 1));
        entry->setData(ext);
        entry->setEnabled(!context_.busy());
        connect(entry, &QAction::triggered, this, [this, k] { selectEntry(static_cast<int>(k + 1)); });
    }
}

void FileListCommands::selectEntry(int k) {
    if (k <= 0) {
        target_.rows.selectAll(true);
        return;
    }
    // A number beyond the current list is ignored instead of reading past its end.
    if (static_cast<std::size_t>(k) > typeEntries_.size())
        return;
    // Painting stops while many rows change; showSelection() turns it on again, so no return may
    // come between the two.
    if (target_.view)
        target_.view->setUpdatesEnabled(false);
    showSelection(selectByType(target_.rows, typeEntries_[static_cast<std::size_t>(k) - 1]));
}

void FileListCommands::selectByCondition() {
    if (context_.busy() || target_.rows.count() == 0)
        return;
    // The dialog stays alive until its conditions have been read, since they come straight from
    // its controls.
    ConditionDialog dialog(dialogParent_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (target_.view)
        target_.view->setUpdatesEnabled(false);
    showSelection(selectByConditions(target_.rows, dialog.conditions()));
}

void FileListCommands::exportList() {
    const FileList& rows = target_.rows;
    // The list columns are joined by the full path and the exact byte count. Both readers refer to
    // the list itself, not to a copy, so they give the rows as they are when called.
    std::vector<CsvExtraColumn> extra = {
        {QT_TRANSLATE_NOOP("foldrune::Columns", "完整路径"),
         [&rows](std::size_t pos) { return rows.path(pos); }, true},
        {QT_TRANSLATE_NOOP("foldrune::Columns", "大小(字节)"),
         [&rows](std::size_t pos) { return std::to_string(rows.size(pos)); }, false},
    };
    exportListAsCsv(
        context_, dialogParent_, target_.busyPanel,
        {rows, std::move(extra), tr("导出文件列表").toStdString(), tr("文件列表.csv").toStdString()});
}

// Second half of every selection by type or condition. Updates come back before the message opens,
// so the user sees the new selection behind it. A last position of 0 means that nothing was
// selected and there is no row to scroll to.
void FileListCommands::showSelection(const TypeSelection& selection) {
    if (target_.view) {
        target_.view->setUpdatesEnabled(true);
        if (selection.last > 0)
            target_.view->scrollTo(target_.view->model()->index(static_cast<int>(selection.last) - 1, 0));
    }
    context_.prompter().information(selectedFilesMessage(selection.count));
}

// Chooses the row for the commands that act on one file. A selected current row wins; otherwise a
// sole selected row is taken. With current position 5 unselected and only 8 selected, the answer
// is 8. In other cases the current position is returned even if it is not selected, and 0 means
// there is none.
std::size_t FileListCommands::currentRow() const {
    const FileList& rows = target_.rows;
    const std::size_t current = rows.currentPosition();
    if (current != 0 && rows.selected(current))
        return current;
    if (rows.selectedCount() == 1) {
        for (std::size_t pos = 1; pos <= rows.count(); ++pos) {
            if (rows.selected(pos))
                return pos;
        }
    }
    return current;
}

void FileListCommands::openFolder() {
    const std::size_t pos = currentRow();
    if (pos == 0)
        return;
    const std::string folder = target_.rows.text(pos, FileList::kFolder);
    // Existence is tested first so that a missing folder and one replaced since the scan get
    // different messages.
    if (!fs::FolderExists(folder)) {
        context_.prompter().error(tr("文件夹不存在！").toStdString());
    } else if (!stillInScannedTree(target_.rows, folder)) {
        context_.prompter().error(translated("foldrune::ListCommands", kFolderReplacedMessage));
    } else {
        context_.desktop().open(folder);
    }
}

void FileListCommands::openFile() {
    openFileAt(currentRow());
}

void FileListCommands::openFileAt(std::size_t pos) {
    // openFile() passes the result of currentRow() on untested, so a 0 for no row has to be turned
    // away here.
    if (!target_.rows.validPosition(pos))
        return;
    const std::string path = target_.rows.key(pos);
    if (fs::FileExists(path)) {
        context_.desktop().open(path);
    } else {
        context_.prompter().error(tr("此文件不存在！").toStdString());
    }
}

void FileListCommands::openAsText() {
    const std::size_t pos = currentRow();
    if (pos == 0)
        return;
    const std::string path = target_.rows.key(pos);
    if (fs::FileExists(path)) {
        if (context_.desktop().openAsText(path) == DesktopOpener::TextOpen::NoTerminal)
            context_.prompter().error(translated("foldrune::Desktop", kNoTerminalMessage));
    } else {
        context_.prompter().error(tr("此文件不存在！").toStdString());
    }
}

void FileListCommands::copyToClipboard() {
    context_.beginBusy(target_.busyPanel, tr("正在复制，请稍候......"));
    const std::vector<std::string> keys = selectedKeys(target_.rows);
    // An empty selection and a refused clipboard both give 0 and so share one error message.
    const std::size_t n = !keys.empty() && context_.clipboard().setFiles(keys) ? keys.size() : 0;
    // The busy state ends before a message is shown, so the panel does not stay up while the user
    // reads it.
    context_.endBusy(target_.busyPanel);
    if (n == 0) {
        context_.prompter().error(tr("无法拷贝文件！").toStdString());
    } else {
        context_.prompter().information(tr("%1个文件拷贝成功.").arg(n).toStdString());
    }
}

void FileListCommands::moveSelected() {
    if (context_.busy())
        return;
    context_.beginBusy(target_.busyPanel, tr("正在移动文件，请稍候......"));
    // The paths are copied out first, because they are needed again for removing rows after the
    // dialog has closed.
    const std::vector<std::string> keys = selectedKeys(target_.rows);
    {
        fCopyMove dialog(context_, historyFilePath(), dialogParent_);
        dialog.文件全路径集合 = keys;
        dialog.scanRoots = target_.rows.scanRoots();
        dialog.移动文件 = true;
        // load() comes after the file set, the scan roots and the move mode have been filled in,
        // and before the dialog is shown.
        dialog.load();
        dialog.setWindowTitle(tr("正在移动：%1 个文件...").arg(keys.size()));
        dialog.exec();
    }
    // Runs whatever way the dialog ended, as some files may have been moved before it was closed.
    removeGoneRows(keys);
    context_.endBusy(target_.busyPanel);
}

void FileListCommands::deleteSelected() {
    if (context_.busy())
        return;
    // The paths and the failure list are shared between the job and its completion handler, both
    // of which can outlive this call.
    auto keys = std::make_shared<const std::vector<std::string>>(selectedKeys(target_.rows));
    auto failures = std::make_shared<TrashFailures>();
    context_.beginBusy(target_.busyPanel, tr("正在删除，请稍候......"));
    std::atomic<bool>& stop = context_.stopFlag();
    const bool started =
        context_.jobs().start([keys, roots = target_.rows.scanRoots(), failures,
                               &stop] { *failures = deleteFilesToTrash(*keys, roots, stop); },
                              [this, keys, failures] {
                                  // The rows go first, then the busy state, and the message comes
                                  // last, when list and totals already show the result.
                                  removeGoneRows(*keys);
                                  context_.endBusy(target_.busyPanel);
                                  context_.prompter().information(deleteDoneMessage(*failures));
                              });
    // Without a started job the completion handler does not run, so the busy state must be ended
    // here.
    if (!started)
        context_.endBusy(target_.busyPanel);
}

void FileListCommands::removeGoneRows(const std::vector<std::string>& acted) {
    if (target_.view)
        target_.view->setUpdatesEnabled(false);
    // The qualifier is needed because this member hides the free function of the same name, which
    // updates the rows and the totals together.
    foldrune::removeGoneRows(target_.rows, target_.totals, {acted.begin(), acted.end()});
    if (target_.view)
        target_.view->setUpdatesEnabled(true);
    // The strip is written after the removal, so it shows the totals that remain.
    if (target_.strip)
        target_.strip->setTexts(remainingTotalsTexts(target_.rows, target_.totals));
}

void FileListCommands::clearList() {
    // The completion handler of a deletion still works on these rows, so the list is left alone
    // while a job runs.
    if (context_.busy())
        return;
    target_.rows.clear();
}

}  // namespace foldrune
