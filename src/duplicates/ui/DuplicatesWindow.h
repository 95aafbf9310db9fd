// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "duplicates/DuplicateSearch.h"
#include "duplicates/DuplicateSelection.h"

class QCheckBox;
class QCloseEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidget;

namespace foldrune {

class AppContext;
class BusyPanel;
class WindowJobs;

// DuplicatesWindow: the groups of files with the same content under the checked catalogue folders. Each
// group is a header row (how many files, their size, what keeping one copy frees) with its files
// below (path, size, modification time); the window's total is under the list. The search runs on
// the worker behind the busy panel, whose stop button ends it. Helpers choose all files
// but the newest or the oldest of each group, or all in a folder; the chosen files go to the
// trash as the file list's do (each checked against the search first, one copy of every group
// always kept, optionally compared byte for byte) or to the move dialog.
class DuplicatesWindow : public QWidget {
    Q_OBJECT
  public:
    // folders: answers the folders to search (the checked catalogue rows) each time a search starts.
    DuplicatesWindow(AppContext& context, std::function<std::vector<std::string>()> folders,
                     QWidget* parent = nullptr);
    ~DuplicatesWindow() override;

    // Starts a search of the folders now; false while another operation runs.
    bool 查找();
    void 停止();
    void 保留最新();            // all but the newest of each group
    void 保留最旧();            // all but the oldest
    void 选中文件夹中的文件();  // all in a folder the picker gives
    void 全部不选();
    void 删除选中项();
    void 移动选中的文件();

    const std::vector<DuplicateGroup>& groups() const { return groups_; }
    std::vector<FileRef> chosen() const;
    void choose(const std::vector<FileRef>& refs);
    bool running() const;
    QTreeWidget* list() const { return list_; }
    BusyPanel* busyPanel() const { return busyPanel_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildControls();
    void showGroups();
    void showSearch(DuplicateSearchResult& result, double seconds);
    void updateButtons();

    AppContext& context_;
    std::function<std::vector<std::string>()> folders_;
    WindowJobs* jobs_ = nullptr;
    std::vector<DuplicateGroup> groups_;
    std::vector<fs::ScanRoot> roots_;
    QLineEdit* foldersText_ = nullptr;
    QCheckBox* compareBytesCheck_ = nullptr;
    QPushButton* searchAgainButton_ = nullptr;
    QTreeWidget* list_ = nullptr;
    BusyPanel* busyPanel_ = nullptr;
    QLabel* totalLabel_ = nullptr;
    std::vector<QPushButton*> choiceButtons_;  // enabled while groups are shown and nothing runs
    QTimer* firstSearch_ = nullptr;            // the first search, a moment after the window shows
};

}  // namespace foldrune
