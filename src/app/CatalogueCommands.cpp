/*
 * Turns menu items, the Delete key and double-clicks on the folder list into edits of the
 * catalogue and into file scans. attachTo() ties menu names to the slots, while the constructor
 * hooks the list view itself, so both routes reach the same methods. A slot that needs a row asks
 * SelectedFolder() for its position and then works on the catalogue or opens a dialog over it. The
 * scan itself is a callback handed in from outside, called once the stop flag gStop is cleared.
 */
#include "app/CatalogueCommands.h"

#include <QAbstractItemView>
#include <QKeyEvent>

#include "app/MainWindow.h"
#include "catalogue/FolderEdit.h"
#include "catalogue/ui/fDirAdd.h"
#include "catalogue/ui/fDirEdit.h"
#include "shell/Desktop.h"
#include "util/Prompter.h"
#include "util/StopFlag.h"
#include "util/fs/FileSystem.h"
#include "util/ui/ColumnSizing.h"
#include "util/ui/ReportView.h"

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
    // Without a view the menu slots still work; only the key and the double-click are absent.
    if (view_) {
        view_->installEventFilter(this);
        // The clicked index is dropped: the slot takes its row from the selection instead.
        connect(view_, &QAbstractItemView::doubleClicked, this, &CatalogueCommands::scanOnlySelected);
    }
}

// Defined here because the header only forward-declares Prompter, and destroying ownPrompter_
// needs the complete type.
CatalogueCommands::~CatalogueCommands() = default;

// Shows every message with the prompter the window holds at that moment.
class CatalogueCommands::WindowPrompter : public Prompter {
  public:
    explicit WindowPrompter(MainWindow& window) : window_(window) {}
    void error(const std::string& text) override { window_.prompter().error(text); }
    bool question(const std::string& text) override { return window_.prompter().question(text); }
    void information(const std::string& text) override { window_.prompter().information(text); }

  private:
    MainWindow& window_;
};

CatalogueCommands* CatalogueCommands::attachTo(MainWindow& window, FolderPicker& picker,
                                               DesktopOpener& desktop, Callback scanChecked) {
    // Made before the commands, whose constructor binds a reference to it. Moving the unique_ptr
    // into ownPrompter_ afterwards leaves the object at the same address, so that reference stays
    // valid.
    auto prompter = std::make_unique<WindowPrompter>(window);
    auto* commands = new CatalogueCommands(
        window.catalogue(), window.lv2(), *prompter, picker, desktop, std::move(scanChecked),
        [&window] { AutoSizeColumns(window.lv2()); }, &window, &window);
    commands->ownPrompter_ = std::move(prompter);
    // Until this is set, busy() answers false and nothing is refused.
    commands->setBusyTest([&window] { return window.jobs().busy(); });

    using Slot = void (CatalogueCommands::*)();
    static const struct {
        const char* name;
        Slot slot;
    } kItems[] = {
        {"menu添加文件夹", &CatalogueCommands::addFolder},
        {"menu编辑文件夹", &CatalogueCommands::editFolder},
        {"menu_移走文件夹", &CatalogueCommands::removeFolder},
        {"menu_打开目录", &CatalogueCommands::openFolder},
        {"menu选择全部", &CatalogueCommands::checkAll},
        {"menu全部不选", &CatalogueCommands::checkNone},
        {"menu扫描勾选的文件夹", &CatalogueCommands::scanChecked},
    };
    for (const auto& item : kItems) {
        window.wire(QString::fromUtf8(item.name), [commands, slot = item.slot] { (commands->*slot)(); });
    }
    return commands;
}

void CatalogueCommands::addFolder() {
    if (busy())
        return;
    fDirAdd dialog(lv2_, picker_, prompter_, dialogParent_);
    dialog.exec();
    // The dialog's result is not looked at, so the columns are sized after a cancel too.
    if (autoSizeColumns_)
        autoSizeColumns_();
}

void CatalogueCommands::editFolder() {
    if (busy())
        return;
    // Positions count from 1; 0 means that no row is selected.
    const std::size_t pos = SelectedFolder(lv2_);
    if (pos == 0)
        return;
    fDirEdit dialog(lv2_, picker_, prompter_, dialogParent_);
    // Must be set before exec(), as it tells the dialog which row to edit.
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

// Has no busy test, since it changes no row and starts no scan.
void CatalogueCommands::openFolder() {
    const std::size_t pos = SelectedFolder(lv2_);
    if (pos == 0)
        return;
    const std::string path = lv2_.path(pos);
    // Looked up on disk at each call, because a catalogued folder may have been deleted or
    // unmounted since it was added.
    if (fs::FolderExists(path)) {
        desktop_.open(path);
    } else {
        prompter_.error(kOpenFolderMissing);
    }
}

void CatalogueCommands::checkAll() {
    CheckAllFolders(lv2_, true);
}

void CatalogueCommands::checkNone() {
    CheckAllFolders(lv2_, false);
}

void CatalogueCommands::scanChecked() {
    if (busy())
        return;
    // A stop left over from an earlier operation would otherwise still be set when the new scan
    // begins.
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
    // The new check marks stay after the scan; the earlier choice of folders is not restored.
    CheckOnlyFolder(lv2_, pos);
    if (scanChecked_)
        scanChecked_();
}

bool CatalogueCommands::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        removeFolder();
        // Delete is consumed even when removeFolder() refuses or finds no selection, so the view
        // never handles it itself.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace foldrune
