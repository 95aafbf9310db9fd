#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QAbstractItemView;
class QWidget;

namespace foldrune {

class Catalogue;
class DesktopOpener;
class FolderPicker;
class MainWindow;
class Prompter;

// The catalogue commands of the main window: add, edit and remove folders, open one in the file
// manager, check all or none, and start the file scan of the checked folders. Each acts on the
// selected row of LV2 where it needs one and does nothing when none is selected.
//
// The constructor hooks LV2 itself: the Delete key removes the selected row and a double-click
// checks only that row and scans it. attachTo() builds the commands for the main window and wires
// its menu items.
class CatalogueCommands : public QObject {
    Q_OBJECT
  public:
    using Callback = std::function<void()>;

    // scanChecked runs the file scan over the checked rows; autoSizeColumns sizes LV2's columns.
    // The dialogs open over dialogParent.
    CatalogueCommands(Catalogue& lv2, QAbstractItemView* view, Prompter& prompter, FolderPicker& picker,
                      DesktopOpener& desktop, Callback scanChecked, Callback autoSizeColumns,
                      QWidget* dialogParent, QObject* parent = nullptr);
    ~CatalogueCommands() override;

    // Builds the commands over the window's catalogue, LV2, message boxes (whichever prompter the
    // window holds when a message is shown) and job runner, wires the window's menu items to them and
    // returns them, owned by the window. scanChecked runs the file scan over the checked rows.
    static CatalogueCommands* attachTo(MainWindow& window, FolderPicker& picker, DesktopOpener& desktop,
                                       Callback scanChecked);

    // While this answers true (a long operation runs), the commands that change rows or start a
    // scan are quietly refused, the LV2 key and double-click included.
    void setBusyTest(std::function<bool()> busy) { busy_ = std::move(busy); }

  public Q_SLOTS:
    void addFolder();         // menu添加文件夹
    void editFolder();        // menu编辑文件夹
    void removeFolder();      // menu_移走文件夹, Delete in LV2
    void openFolder();        // menu_打开目录
    void checkAll();          // menu选择全部
    void checkNone();         // menu全部不选
    void scanChecked();       // menu扫描勾选的文件夹
    void scanOnlySelected();  // double-click in LV2

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool busy() const { return busy_ && busy_(); }

    class WindowPrompter;
    std::unique_ptr<Prompter> ownPrompter_;

    Catalogue& lv2_;
    QAbstractItemView* view_;
    Prompter& prompter_;
    FolderPicker& picker_;
    DesktopOpener& desktop_;
    Callback scanChecked_;
    Callback autoSizeColumns_;
    QWidget* dialogParent_;
    std::function<bool()> busy_;
};

}  // namespace foldrune
