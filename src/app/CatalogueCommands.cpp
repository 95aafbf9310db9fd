#include "app/CatalogueCommands.h"

#include <QAbstractItemView>
#include <QAction>
#include <QKeyEvent>

#include "catalogue/FolderEdit.h"
#include "catalogue/ui/fDirAdd.h"
#include "catalogue/ui/fDirEdit.h"
#include "shell/Desktop.h"
#include "util/Prompter.h"
#include "util/StopFlag.h"
#include "util/fs/FileSystem.h"

namespace foldrune {

CatalogueCommands::CatalogueCommands(Catalogue& lv2, QAbstractItemView* view, Prompter& prompter,
                                     FolderPicker& picker, DesktopOpener& desktop, Callback scanChecked,
                                     Callback autoSizeColumns, QWidget* dialogParent, QObject* parent)
    : QObject(parent),
      lv2_(lv2),
      view_(view),
      prompter_(prompter),
      picker_(picker),
      desktop_(desktop),
      scanChecked_(std::move(scanChecked)),
      autoSizeColumns_(std::move(autoSizeColumns)),
      dialogParent_(dialogParent) {
    if (view_) {
        view_->installEventFilter(this);
        connect(view_, &QAbstractItemView::doubleClicked, this, &CatalogueCommands::scanOnlySelected);
    }
}

void CatalogueCommands::connectTo(QObject* window) {
    using Slot = void (CatalogueCommands::*)();
    static const struct {
        const char* name;
        Slot slot;
    } kActions[] = {
        {"menu添加文件夹", &CatalogueCommands::addFolder},
        {"menu编辑文件夹", &CatalogueCommands::editFolder},
        {"menu_移走文件夹", &CatalogueCommands::removeFolder},
        {"menu_打开目录", &CatalogueCommands::openFolder},
        {"menu选择全部", &CatalogueCommands::checkAll},
        {"menu全部不选", &CatalogueCommands::checkNone},
        {"menu扫描勾选的文件夹", &CatalogueCommands::scanChecked},
    };
    for (const auto& action : kActions) {
        if (auto* a = window->findChild<QAction*>(QString::fromUtf8(action.name))) {
            connect(a, &QAction::triggered, this, action.slot);
        }
    }
}

void CatalogueCommands::addFolder() {
    if (busy())
        return;
    fDirAdd dialog(lv2_, picker_, prompter_, dialogParent_);
    dialog.exec();
    if (autoSizeColumns_)
        autoSizeColumns_();
}

void CatalogueCommands::editFolder() {
    if (busy())
        return;
    const std::size_t pos = SelectedFolder(lv2_);
    if (pos == 0)
        return;
    fDirEdit dialog(lv2_, picker_, prompter_, dialogParent_);
    dialog.li = pos;
    dialog.exec();
    if (autoSizeColumns_)
        autoSizeColumns_();
}

void CatalogueCommands::removeFolder() {
    if (busy())
        return;
    const std::size_t pos = SelectedFolder(lv2_);
    if (pos == 0)
        return;
    gStop = false;
    if (prompter_.question(RemoveFolderQuestion(lv2_, pos)))
        lv2_.remove(pos);
}

void CatalogueCommands::openFolder() {
    const std::size_t pos = SelectedFolder(lv2_);
    if (pos == 0)
        return;
    const std::string path = lv2_.path(pos);
    if (fs::FolderExists(path)) {
        desktop_.open(path);
    } else {
        prompter_.error(kOpenFolderMissing);
    }
}

void CatalogueCommands::checkAll() {
    if (!busy())
        CheckAllFolders(lv2_, true);
}

void CatalogueCommands::checkNone() {
    if (!busy())
        CheckAllFolders(lv2_, false);
}

void CatalogueCommands::scanChecked() {
    if (busy())
        return;
    gStop = false;
    if (scanChecked_)
        scanChecked_();
}

void CatalogueCommands::scanOnlySelected() {
    if (busy())
        return;
    gStop = false;
    const std::size_t pos = SelectedFolder(lv2_);
    if (pos == 0)
        return;
    CheckOnlyFolder(lv2_, pos);
    if (scanChecked_)
        scanChecked_();
}

bool CatalogueCommands::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        removeFolder();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace foldrune
