// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QMainWindow>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "report/ReportList.h"

class QCheckBox;
class QLabel;
class QMenu;
class QMouseEvent;
class QTimer;

namespace foldrune {

class AppContext;
class BusyPanel;
class CatalogueCommands;
class DuplicateCommands;
class FileList;
class HistoryCommands;
class HeaderStrip;
class IconCache;
class ReportListModel;
class ReportView;
class ScanRunner;
class SpaceMapCommands;
class StatsRunner;

// fMain: the catalogue above, the file list below, one menu bar whose first two menus are also the
// lists' context menus, two busy panels and the status bar. The window builds its controls, hands
// each command group the parts it works on, and binds its menus to the context's command table.
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(AppContext& context, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Start-up after construction, in the designed order: caption, list-file path, image list,
    // catalogue, system name, one yield, then the two lower-level counts. The folders named on the
    // command line are added to the catalogue and checked after the list file is read, and
    // scanned after the counts.
    void load(const std::vector<std::string>& commandLineFolders = {});

    Catalogue& catalogue() { return *catalogue_; }
    FileList& fileList() { return *fileList_; }
    IconCache& imageList1() { return *imageList1_; }
    ReportView* lv2() const { return lv2_; }
    ReportView* lv1() const { return lv1_; }
    BusyPanel* picture3() const { return picture3_; }
    BusyPanel* picture1() const { return picture1_; }
    QCheckBox* check1() const;
    QLabel* label(const char* name) const;
    StatsRunner& stats() const { return *stats_; }
    ScanRunner& scan() const { return *scan_; }
    HistoryCommands& history() const { return *history_; }
    DuplicateCommands& duplicates() const { return *duplicates_; }
    SpaceMapCommands& spaceMap() const { return *spaceMap_; }

    // The menu item with this design name (objectName), or nullptr.
    QAction* action(const QString& name) const;
    QMenu* menu(const QString& name) const;

    // 调整界面: places the lists, the strip and the panels from the window size and the splitter.
    void 调整界面();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void buildControls();
    std::pair<ReportView*, ReportListModel*> makeList(const QString& name, const QString& accessibleName,
                                                      const QString& toolTip, ReportList& rows,
                                                      bool checkable);
    void buildMenus();
    void buildStatusBar();
    void connectLists();
    void buildCommands();
    void saveAndEnd();
    void onResize();
    // The splitter: P1 dragged within its limits, Image2 flipping the split; size and split kept
    // between runs.
    void setUpSplitter();
    bool p1MouseEvent(QMouseEvent* event);
    bool image2MouseEvent(QMouseEvent* event);
    void saveLayout();
    // The least height, in twips, that shows a list's headers and a few rows.
    int minListHeight() const;
    QVariant imageListIcon(int image) const;

    AppContext& context_;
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
    QLabel* image2_ = nullptr;
    bool mSplitterDragging = false;
    std::optional<double>
        startupShare_;  // the split of the last run, a share of the height, until start-up ends
    bool shownOnce_ = false;
    QTimer* saveLayoutTimer_ = nullptr;
    HeaderStrip* picture2_ = nullptr;
    BusyPanel* picture3_ = nullptr;
    BusyPanel* picture1_ = nullptr;
    QIcon folderIcon_;

    StatsRunner* stats_ = nullptr;
    HistoryCommands* history_ = nullptr;
    ScanRunner* scan_ = nullptr;
    DuplicateCommands* duplicates_ = nullptr;
    SpaceMapCommands* spaceMap_ = nullptr;
    CatalogueCommands* catalogueCommands_ = nullptr;
    std::string listFilePath_;
    // Why the catalogue cannot be saved now; empty when it can.
    std::string listFileProblem() const;
    bool closing_ = false;
    bool listFileRead_ = true;
    std::string listFileError_;  // why the list file could not be read at start-up
};

}  // namespace foldrune
