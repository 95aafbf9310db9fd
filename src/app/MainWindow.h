#pragma once

#include <QIcon>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "app/JobRunner.h"
#include "catalogue/Catalogue.h"
#include "util/ReportList.h"

class QCheckBox;
class QLabel;
class QMenu;

namespace foldrune {

class BusyPanel;
class ReportListModel;
class Prompter;
class ReportView;
class StatusText;
class StatsRunner;
class ScanRunner;
class FileList;
class IconCache;
class PickerSwitch;
class DesktopSwitch;
class FolderPicker;
class DesktopOpener;
class ReportList;

// fMain: the catalogue above, the file list below, one menu bar whose first two menus are also the
// lists' context menus, two busy panels and the status bar. The window builds its controls and
// routes commands; the commands' logic lives in the subsystems.
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Start-up after construction, in the designed order: caption, list-file path, image list,
    // catalogue, system name, one yield, then the two lower-level counts.
    void load();

    Catalogue& catalogue() { return *catalogue_; }
    FileList& fileList() { return *fileList_; }
    IconCache& imageList1() { return *imageList1_; }
    ReportView* lv2() const { return lv2_; }
    ReportView* lv1() const { return lv1_; }
    BusyPanel* picture3() const { return picture3_; }
    BusyPanel* picture1() const { return picture1_; }
    QCheckBox* check1() const { return check1_; }
    QLabel* label(const char* name) const;
    StatusText& status() const { return *status_; }
    JobRunner& jobs() { return jobs_; }
    StatsRunner& stats() const { return *stats_; }
    ScanRunner& scan() const { return *scan_; }
    Prompter& prompter() const { return *prompter_; }

    // The menu item with this design name (objectName), or nullptr.
    QAction* action(const QString& name) const;
    QMenu* menu(const QString& name) const;

    // Connects a menu item to its command and enables it. Items never wired stay disabled.
    void wire(const QString& name, std::function<void()> command);

    // Replaces the message boxes (tests answer them) and the process end (tests keep running).
    void setPrompter(Prompter* prompter);
    void setEndProcess(std::function<void()> endProcess) { endProcess_ = std::move(endProcess); }
    // Replaces the folder picker and the desktop opener (nullptr: the real ones again).
    void setFolderPicker(FolderPicker* picker);
    void setDesktopOpener(DesktopOpener* desktop);

    // Busy-panel protocol: lower the stop flag and show the panel with the command's text; hide it
    // and write the completion text (if any) to the status panel.
    void beginBusy(BusyPanel* panel, const QString& text);
    void endBusy(BusyPanel* panel, const QString& completion = {});

    // The icon of an image-list number (1 is the folder icon).
    QVariant imageListIcon(int image) const;

    // 调整界面: places the lists, the strip and the panels from the window size and the splitter.
    void 调整界面();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls();
    std::pair<ReportView*, ReportListModel*> makeList(const QString& name, const QString& accessibleName,
                                                      const QString& toolTip, ReportList& rows,
                                                      bool checkable);
    void buildMenus();
    void buildStatusBar();
    void connectLists();
    void updateCommandStates();
    void saveAndEnd();
    void onResize();
    void startupCounts();

    std::unique_ptr<Catalogue> catalogue_;
    std::unique_ptr<FileList> fileList_;
    std::unique_ptr<IconCache> imageList1_;
    std::unique_ptr<TextReportList> lv3List_;
    ReportListModel* lv2Model_ = nullptr;
    ReportListModel* lv1Model_ = nullptr;
    ReportListModel* lv3Model_ = nullptr;

    QWidget* area_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    ReportView* lv2_ = nullptr;
    ReportView* lv1_ = nullptr;
    ReportView* lv3_ = nullptr;
    QWidget* p1_ = nullptr;
    QWidget* picture2_ = nullptr;
    QCheckBox* check1_ = nullptr;
    BusyPanel* picture3_ = nullptr;
    BusyPanel* picture1_ = nullptr;
    QIcon folderIcon_;

    std::unique_ptr<StatusText> status_;
    std::unique_ptr<Prompter> ownPrompter_;
    Prompter* prompter_ = nullptr;
    JobRunner jobs_;
    StatsRunner* stats_ = nullptr;
    ScanRunner* scan_ = nullptr;
    std::unique_ptr<PickerSwitch> folderPicker_;
    std::unique_ptr<DesktopSwitch> desktop_;
    std::set<QString> wired_;
    std::string listFilePath_;
    std::function<void()> endProcess_;
    bool closing_ = false;
    bool listFileRead_ = true;
};

}  // namespace foldrune
