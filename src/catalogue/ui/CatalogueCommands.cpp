#include "catalogue/ui/CatalogueCommands.h"

#include <QAbstractItemView>
#include <QKeyEvent>

#include "catalogue/FolderEdit.h"
#include "catalogue/ui/fDirAdd.h"
#include "catalogue/ui/fDirEdit.h"
#include "context/AppContext.h"
#include "shell/Desktop.h"
#include "util/Prompter.h"
#include "util/fs/FileSystem.h"

namespace foldrune {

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
        view_->installEventFilter(this);
        view_->viewport()->installEventFilter(this);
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
        context_.commands().add(
            command.name, [this, slot = command.slot] { (this->*slot)(); }, command.whileBusy);
    }
}

void CatalogueCommands::addFolder() {
    if (context_.busy())
        return;
    fDirAdd dialog(catalogue_, context_.picker(), context_.prompter(), dialogParent_);
    dialog.exec();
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
        context_.prompter().error(kOpenFolderMissing);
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
    checkOnlyFolder(catalogue_, pos);
    if (scan_)
        scan_(catalogue_.checkedPaths());
}

bool CatalogueCommands::eventFilter(QObject* watched, QEvent* event) {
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
