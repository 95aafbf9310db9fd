// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "treemap/MapZoom.h"
#include "treemap/SpaceTree.h"

class QCloseEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace foldrune {

class AppContext;
class BusyPanel;
class FileList;
class MapCanvas;
class MapRenderer;
class WindowJobs;
struct MapFrame;

// SpaceMapWindow (空间分布图): the files of the last scan as a squarified treemap, each file a tile of
// area in proportion to its size, nested in its folders and shaded as cushions, coloured by its
// type with a legend of the ten biggest types. The tree is built from the file list's records on
// the worker behind the busy panel (no second walk); the map is drawn on a thread of its
// own (MapRenderer). Hovering shows a tile's path and size, a click on a file asks for its row in
// the file list (fileChosen), a double-click enters a folder and the up button goes back a level.
class SpaceMapWindow : public QWidget {
    Q_OBJECT
  public:
    // roots: the folders to show (empty: every folder the list was scanned under).
    SpaceMapWindow(AppContext& context, const FileList& list, std::vector<std::string> roots,
                   QWidget* parent = nullptr);
    ~SpaceMapWindow() override;

    // Builds the tree again from the list, for these folders, once the worker is free.
    void rebuild(std::vector<std::string> roots);
    // Starts building the tree now; false while another operation runs.
    bool build();
    void 返回上一级();
    // Shows folder (a folder of the tree below the one shown).
    bool enter(std::uint32_t folder);

    const SpaceTree* tree() const { return tree_.get(); }
    std::uint32_t shownFolder() const { return zoom_ ? zoom_->folder() : 0; }
    MapCanvas* canvas() const { return canvas_; }
    const MapFrame* frame() const;
    BusyPanel* busyPanel() const { return busyPanel_; }
    bool running() const;
    // How long to wait after the last resize before drawing the map at the new size.
    void setSettleInterval(int ms);

  Q_SIGNALS:
    // A click on a file: its path, the file list's key of its row.
    void fileChosen(const QString& path);
    // A frame of the shown folder at the canvas's size is on the screen.
    void frameShown();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildControls();
    void showTree(std::shared_ptr<const SpaceTree> tree, double seconds);
    void requestFrame();
    void showFrame(std::shared_ptr<const MapFrame> frame);
    void showLegend();
    void describe(QPoint pos);
    void click(QPoint pos);
    void doubleClick(QPoint pos);
    void updateControls();

    AppContext& context_;
    const FileList& list_;
    std::vector<std::string> roots_;
    WindowJobs* jobs_ = nullptr;
    MapRenderer* renderer_ = nullptr;
    std::shared_ptr<const SpaceTree> tree_;
    std::optional<MapZoom> zoom_;
    QLineEdit* locationText_ = nullptr;
    QPushButton* upButton_ = nullptr;
    MapCanvas* canvas_ = nullptr;
    BusyPanel* busyPanel_ = nullptr;
    QLabel* hoverLabel_ = nullptr;  // what the mouse is over
    QLabel* legendLabel_ = nullptr;
    QTimer* firstBuild_ = nullptr;  // the first build, a moment after the window shows
    QTimer* settle_ = nullptr;      // a resize ends
};

}  // namespace foldrune
