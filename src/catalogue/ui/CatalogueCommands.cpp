// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/ui/CatalogueCommands.h"

#include <QAbstractItemView>
#include <QDropEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMimeData>
#include <algorithm>

#include "catalogue/ExclusionsFile.h"
#include "catalogue/FolderEdit.h"
#include "catalogue/ui/fDirAdd.h"
#include "catalogue/ui/fDirEdit.h"
#include "context/AppContext.h"
#include "context/CommandTable.h"
#include "fs/FileSystem.h"
#include "shell/Desktop.h"
#include "shell/Prompter.h"
#include "text/Translate.h"

namespace foldrune {

// Turns menu commands and events of the list view into changes of the catalogue, scans and edits
// of the exclusion rules. The constructor registers the slots in the command table and installs
// this object as event filter, so that the Delete key, a double-click and a drop end in the same
// kind of methods as the menu. Methods that add, edit or remove rows, start a scan or edit the
// rules ask context_.busy() themselves, which also covers calls that bypass the table. Position 0
// stands for no selected row.
CatalogueCommands::CatalogueCommands(AppContext& context, Catalogue& catalogue, QAbstractItemView* view,
                                     ScanFolders scan, AutoSize autoSizeColumns, QWidget* dialogParent,
                                     QObject* parent)
    : QObject(parent),
      context_(context),
      catalogue_(catalogue),
      view_(view),
      scan_(std::move(scan)),
      autoSizeColumns_(std::move(autoSizeColumns)),
      dialogParent_(dialogParent) {
    if (view_) {
        // Both objects need the filter: key presses go to the view, while mouse and drag events go
        // to its viewport. eventFilter tells them apart by watched.
        view_->installEventFilter(this);
        view_->viewport()->installEventFilter(this);
        view_->viewport()->setAcceptDrops(true);
    }
    using Slot = void (CatalogueCommands::*)();
    static const struct {
        const char* name;
        Slot slot;
        bool whileBusy;
    } kCommands[] = {
        {"menu添加文件夹", &CatalogueCommands::addFolder, false},
        {"menu编辑文件夹", &CatalogueCommands::editFolder, false},
        {"menu_移走文件夹", &CatalogueCommands::removeFolder, false},
        {"menu_打开目录", &CatalogueCommands::openFolder, true},
        {"menu选择全部", &CatalogueCommands::checkAll, true},
        {"menu全部不选", &CatalogueCommands::checkNone, true},
        {"menu扫描勾选的文件夹", &CatalogueCommands::scanChecked, false},
    };
    for (const auto& command : kCommands) {
        // The slot pointer is copied into the callable, but this is held as a bare pointer, so the
        // registered commands must not run after this object is gone.
        context_.commands().add(
            command.name, [this, slot = command.slot] { (this->*slot)(); }, command.whileBusy);
    }
    context_.commands().add(Command{QStringLiteral("menu排除规则"), [this] { editExclusions(); }, false,
                                    [this] { return catalogue_.selectedPosition() != 0; }});
}

void CatalogueCommands::addFolder() {
    if (context_.busy())
        return;
    fDirAdd dialog(catalogue_, context_.picker(), context_.prompter(), dialogParent_);
    dialog.exec();
    // Runs however the dialog was closed, as its result is not looked at.
    if (autoSizeColumns_)
        autoSizeColumns_();
}

void CatalogueCommands::editFolder() {
    if (context_.busy())
        return;
    const std::size_t pos = selectedFolder(catalogue_);
    if (pos == 0)
        return;
    fDirEdit dialog(catalogue_, context_.picker(), context_.prompter(), dialogParent_);
    // The row has to be handed over before exec(), which returns only when the dialog has closed.
    dialog.li = pos;
    dialog.exec();
    if (autoSizeColumns_)
        autoSizeColumns_();
}

void CatalogueCommands::removeFolder() {
    if (context_.busy())
        return;
    const std::size_t pos = selectedFolder(catalogue_);
    if (pos == 0)
        return;
    context_.beginCommand();
    if (context_.prompter().question(removeFolderQuestion(catalogue_, pos)))
        catalogue_.remove(pos);
}

void CatalogueCommands::openFolder() {
    const std::size_t pos = selectedFolder(catalogue_);
    if (pos == 0)
        return;
    const std::string path = catalogue_.path(pos);
    if (fs::FolderExists(path)) {
        context_.desktop().open(path);
    } else {
        context_.prompter().error(translated("foldrune::FolderEdit", kOpenFolderMissing));
    }
}

void CatalogueCommands::checkAll() {
    checkAllFolders(catalogue_, true);
}

void CatalogueCommands::checkNone() {
    checkAllFolders(catalogue_, false);
}

void CatalogueCommands::scanChecked() {
    if (context_.busy())
        return;
    context_.beginCommand();
    if (scan_)
        scan_(catalogue_.checkedPaths());
}

void CatalogueCommands::scanOnlySelected() {
    if (context_.busy())
        return;
    context_.beginCommand();
    const std::size_t pos = selectedFolder(catalogue_);
    if (pos == 0)
        return;
    // The check marks are really changed: afterwards only this row is checked, and it stays so
    // after the scan. checkedPaths() then yields just this folder.
    checkOnlyFolder(catalogue_, pos);
    if (scan_)
        scan_(catalogue_.checkedPaths());
}

void CatalogueCommands::editExclusions() {
    if (context_.busy())
        return;
    const std::size_t pos = selectedFolder(catalogue_);
    if (pos == 0)
        return;
    const std::string folder = catalogue_.path(pos);
    // Edits a copy of the rules in force. Cancelling or a failed save returns early and drops the
    // copy, so the current rules stay as they were.
    ExclusionTable table = *currentExclusions();
    std::string current;
    for (const std::string& pattern : table.patternsOf(folder))
        current += pattern + "\n";
    QInputDialog dialog(dialogParent_);
    dialog.setObjectName(QStringLiteral("exclusionsDialog"));
    dialog.setWindowTitle(tr("排除规则"));
    dialog.setLabelText(tr("扫描和统计以下目录时略过这些名称的文件和文件夹（每行一个，可用 * 和 ?，例如 "
                           "node_modules、.git、*.tmp）：\n%1")
                            .arg(QString::fromStdString(folder)));
    dialog.setOption(QInputDialog::UsePlainTextEditForTextInput);
    dialog.setTextValue(QString::fromStdString(current));
    dialog.setOkButtonText(tr("确定"));
    dialog.setCancelButtonText(tr("取消"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    std::vector<std::string> patterns;
    // Lines are passed on as typed, empty ones included. Each pattern was shown with a line break
    // after it, so "a" and "b" left unchanged come back as "a", "b" and "".
    for (const QString& line : dialog.textValue().split(QLatin1Char('\n')))
        patterns.push_back(line.toStdString());
    table.set(folder, patterns);
    const FileReplaceResult saved = saveExclusions(exclusionsFilePath(), table);
    // The table becomes current only once it has been written, so the rules in use do not get
    // ahead of the rules file.
    if (!saved.replaced) {
        context_.prompter().error(
            tr("排除规则无法保存：%1").arg(QString::fromStdString(saved.error)).toStdString());
        return;
    }
    setCurrentExclusions(std::make_shared<const ExclusionTable>(std::move(table)));
}

void CatalogueCommands::dropFolders(const QList<QUrl>& urls) {
    if (context_.busy())
        return;
    // Holds each refusal once, in the order of first occurrence. std::find compares the pointers
    // here, not the characters, so a message counts as repeated only when it comes from the same
    // constant.
    std::vector<const char*> refusals;
    const auto refuse = [&refusals](const char* text) {
        if (text && std::find(refusals.begin(), refusals.end(), text) == refusals.end())
            refusals.push_back(text);
    };
    bool added = false;
    for (const QUrl& url : urls) {
        // A URL that is not a local file becomes an empty path and is refused like a dropped file.
        const std::string path = url.isLocalFile() ? url.toLocalFile().toStdString() : std::string();
        if (path.empty() || !fs::FolderExists(path)) {
            refuse(kDroppedNotFolder);
            continue;
        }
        const FolderEditVerdict verdict = addNamedFolder(catalogue_, path);
        // addNamedFolder is called in a statement of its own above; placed inside this expression,
        // it would be skipped by || after the first success.
        added = added || verdict == FolderEditVerdict::Done;
        refuse(refusalText(verdict));
    }
    if (added && autoSizeColumns_)
        autoSizeColumns_();
    // Messages wait until all the URLs are handled. Dropping one new folder with five files adds
    // the folder, fits the columns once and shows a single message for the files.
    for (const char* text : refusals)
        context_.prompter().error(translated("foldrune::FolderEdit", text));
}

bool CatalogueCommands::eventFilter(QObject* watched, QEvent* event) {
    // Drops from a file manager: offered paths are taken while no job runs; the drop sorts them.
    if (view_ && watched == view_->viewport()) {
        const QEvent::Type type = event->type();
        if (type == QEvent::DragEnter || type == QEvent::DragMove) {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (drag->mimeData()->hasUrls() && !context_.busy())
                drag->acceptProposedAction();
            else
                drag->ignore();
            // Returning true keeps the event from the view's own drag handling, which could
            // otherwise change the answer given here.
            return true;
        }
        if (type == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            // Accepted without asking whether a job runs; dropFolders makes that test and then
            // adds nothing.
            drop->acceptProposedAction();
            dropFolders(drop->mimeData()->urls());
            return true;
        }
    }
    if (watched == view_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        removeFolder();
        return true;
    }
    // A double-click anywhere in the list, on a row or on the empty space below the rows, scans
    // the selected row; the first click of it has already chosen that row.
    if (view_ && watched == view_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        scanOnlySelected();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace foldrune
