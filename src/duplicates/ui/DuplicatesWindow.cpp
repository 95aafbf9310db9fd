// SPDX-License-Identifier: GPL-3.0-or-later
#include "duplicates/ui/DuplicatesWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

#include "context/AppContext.h"
#include "context/BusyPanel.h"
#include "context/WindowJobs.h"
#include "copymove/DestinationHistory.h"
#include "copymove/ui/fCopyMove.h"
#include "filelist/ListCommands.h"
#include "shell/FolderPicker.h"
#include "text/SizeFormat.h"
#include "text/TimeFormat.h"

#include "shell/Prompter.h"
#include "widgets/Controls.h"
#include "widgets/Twips.h"
#include "widgets/WindowPlacement.h"

namespace foldrune {

namespace {

// Searches for duplicate files and deletes the chosen ones in background jobs behind a busy panel,
// and lets the user choose among the results. A finished search moves its groups into groups_,
// from which showGroups builds the list. The rows carry indexes into groups_, and chosen() and
// choose() translate between selected rows and those indexes. The list therefore has to be rebuilt
// after every change to groups_, as the search, the deletion and the move all do when they end.
constexpr int kGroupRole = Qt::UserRole;
// The two roles hold a row's group number and its file number in that group. Header rows have
// neither, which is how the other methods tell them apart.
constexpr int kFileRole = Qt::UserRole + 1;

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

QString joinedFolders(const std::vector<std::string>& folders) {
    QStringList list;
    for (const std::string& f : folders)
        list << qs(f);
    return list.join(QStringLiteral("；"));
}

}  // namespace

DuplicatesWindow::DuplicatesWindow(AppContext& context, std::function<std::vector<std::string>()> folders,
                                   QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context), folders_(std::move(folders)) {
    setObjectName(QStringLiteral("duplicatesWindow"));
    setWindowTitle(tr("查找重复文件"));
    jobs_ = new WindowJobs(context_, this);
    buildControls();
    placeCentred(this, 12000, 7800);
    // The window is on the screen before the search starts; while another operation runs, the
    // search waits until the worker is free.
    firstSearch_ = jobs_->startSoon(this, QStringLiteral("firstSearchTimer"), [this] { return 查找(); });
}

DuplicatesWindow::~DuplicatesWindow() = default;

void DuplicatesWindow::buildControls() {
    auto* grid = new QGridLayout(this);
    grid->addWidget(makeLabel(QStringLiteral("foldersLabel"), tr("查找范围："), this), 0, 0);
    foldersText_ = new QLineEdit(this);
    foldersText_->setObjectName(QStringLiteral("foldersText"));
    foldersText_->setReadOnly(true);
    grid->addWidget(foldersText_, 0, 1, 1, 4);
    compareBytesCheck_ = new QCheckBox(tr("删除前逐字节比较"), this);
    compareBytesCheck_->setObjectName(QStringLiteral("compareBytesCheck"));
    compareBytesCheck_->setToolTip(tr("删除之前把每个文件和同组保留的文件逐字节比较一遍，完全相同才删除。"));
    grid->addWidget(compareBytesCheck_, 0, 5);
    searchAgainButton_ = makeButton(QStringLiteral("searchAgainButton"), tr("重新查找"), this);
    auto* stopButton = makeButton(QStringLiteral("stopButton"), tr("停止"), this);
    grid->addWidget(searchAgainButton_, 0, 6);
    grid->addWidget(stopButton, 0, 7);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("duplicateList"));
    list_->setAccessibleName(tr("重复文件列表"));
    list_->setHeaderLabels({tr("文件"), tr("大小"), tr("修改时间")});
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Headers and files are all top-level rows, so there is nothing to expand.
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    list_->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    grid->addWidget(list_, 1, 0, 1, 8);
    // The busy panel covers the list while a search or a delete runs.
    busyPanel_ = new BusyPanel(QStringLiteral("busyPanel"), QStringLiteral("busyLabel"),
                               QStringLiteral("busyStopButton"), tr("正在查找重复文件，请稍候......"),
                               context_.stopFlag(), this);
    busyPanel_->hide();
    grid->addWidget(busyPanel_, 1, 0, 1, 8);
    grid->setRowStretch(1, 1);

    totalLabel_ = makeLabel(QStringLiteral("totalLabel"), QString(), this);
    grid->addWidget(totalLabel_, 2, 0, 1, 8);

    // QT_TR_NOOP only marks the captions for translation; the tr() call in the loop below looks
    // them up.
    const struct {
        const char* name;
        const char* caption;
        void (DuplicatesWindow::*slot)();
    } buttons[] = {
        {"keepNewestButton", QT_TR_NOOP("保留最新的文件"), &DuplicatesWindow::保留最新},
        {"keepOldestButton", QT_TR_NOOP("保留最旧的文件"), &DuplicatesWindow::保留最旧},
        {"chooseInFolderButton", QT_TR_NOOP("选中某文件夹中的文件..."),
         &DuplicatesWindow::选中文件夹中的文件},
        {"chooseNoneButton", QT_TR_NOOP("全部不选"), &DuplicatesWindow::全部不选},
        {"deleteButton", QT_TR_NOOP("删除选中项"), &DuplicatesWindow::删除选中项},
        {"moveButton", QT_TR_NOOP("移动选中的文件到..."), &DuplicatesWindow::移动选中的文件},
    };
    auto* row = new QHBoxLayout;
    for (const auto& b : buttons) {
        QPushButton* button = makeButton(QString::fromUtf8(b.name), tr(b.caption), this);
        connect(button, &QPushButton::clicked, this, b.slot);
        // Only these buttons depend on there being groups; the close button stays out of the list
        // and so remains usable during a job.
        choiceButtons_.push_back(button);
        row->addWidget(button);
    }
    row->addStretch(1);
    auto* closeButton = makeButton(QStringLiteral("closeButton"), tr("关闭"), this);
    row->addWidget(closeButton);
    grid->addLayout(row, 3, 0, 1, 8);
    grid->setColumnStretch(1, 1);

    connect(searchAgainButton_, &QPushButton::clicked, this, [this] { 查找(); });
    connect(stopButton, &QPushButton::clicked, this, &DuplicatesWindow::停止);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(new QShortcut(QKeySequence::Cancel, this), &QShortcut::activated, this, &QWidget::close);
    // The signal comes from the context's runner and not from this window's jobs_, so the buttons
    // can also follow operations started elsewhere.
    connect(&context_.jobs(), &JobRunner::busyChanged, this, [this] { updateButtons(); });
    // Has to come last, as it uses the search button and the choice buttons made above.
    updateButtons();
}

void DuplicatesWindow::updateButtons() {
    const bool idle = !context_.busy();
    searchAgainButton_->setEnabled(idle);
    for (QPushButton* b : choiceButtons_)
        b->setEnabled(idle && !groups_.empty());
}

bool DuplicatesWindow::running() const {
    return jobs_->running();
}

// The answer tells whether the request is settled: false when the worker is busy or the job did
// not start, true when a search began or there was no folder to search.
bool DuplicatesWindow::查找() {
    if (context_.busy())
        return false;
    const std::vector<std::string> folders = folders_();
    foldersText_->setText(joinedFolders(folders));
    if (folders.empty()) {
        firstSearch_->stop();
        context_.prompter().error(tr("请先勾选要查找的文件夹！").toStdString());
        return true;  // answered: nothing waits for the worker
    }
    // Shared by the job, which fills it, and the closing step, which reads it; both run after this
    // method has returned.
    auto result = std::make_shared<DuplicateSearchResult>();
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    const DuplicateSearchOptions options{hashCachePath(), 0};
    // The job captures these references and copies of its input, but not the window, so the worker
    // touches no widget or member.
    StatusText& status = context_.status();
    std::atomic<bool>& stop = context_.stopFlag();
    context_.beginBusy(busyPanel_, tr("正在查找重复文件，请稍候......"));
    const bool started = jobs_->start(
        [folders, options, result, &status, &stop] {
            *result = findDuplicates(folders, options, stop, status);
        },
        [this, result, clock] { showSearch(*result, static_cast<double>(clock->elapsed()) / 1000.0); });
    // Once any search has started the delayed first one is no longer needed, even if the user
    // pressed the button before it ran. A job that did not start never reaches showSearch, so the
    // panel is taken down here.
    if (started)
        firstSearch_->stop();
    else
        context_.endBusy(busyPanel_);
    return started;
}

// A stopped search changes neither groups_ nor the list, so the earlier results stay usable. A
// cache that could not be saved only adds a note to the status text.
void DuplicatesWindow::showSearch(DuplicateSearchResult& result, double seconds) {
    QString done;
    if (result.stopped) {
        done = tr("已停止查找重复文件。");
    } else {
        groups_ = std::move(result.groups);
        roots_ = std::move(result.roots);
        showGroups();
        done = tr("查找重复文件完成，用时 %1 秒。").arg(seconds, 0, 'f', 2);
    }
    if (!result.cacheError.empty())
        done += tr(" 哈希缓存无法保存：%1").arg(qs(result.cacheError));
    context_.endBusy(busyPanel_, done);
    // Needed here as well, because a stopped search does not pass through showGroups.
    updateButtons();
}

// Lays the groups out as flat rows, each header followed by its files: groups of 2 and 3 files
// give 7 rows, with headers at rows 0 and 3.
void DuplicatesWindow::showGroups() {
    list_->setUpdatesEnabled(false);
    list_->clear();
    QList<QTreeWidgetItem*> items;
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        const DuplicateGroup& group = groups_[g];
        auto* header = new QTreeWidgetItem({qs(groupCaption(group))});
        // Enabled but not selectable, so a click or a select-all cannot choose a header.
        header->setFlags(Qt::ItemIsEnabled);
        QFont bold = header->font(0);
        bold.setBold(true);
        header->setFont(0, bold);
        items.append(header);
        for (std::size_t f = 0; f < group.files.size(); ++f) {
            const DuplicateFile& file = group.files[f];
            auto* item =
                new QTreeWidgetItem({qs(file.path), qs(格式化文件大小(static_cast<double>(group.size))),
                                     qs(formatDateTime(file.modified))});
            // These numbers are positions in groups_ and go stale as soon as a file or group is
            // removed from it.
            item->setData(0, kGroupRole, static_cast<qulonglong>(g));
            item->setData(0, kFileRole, static_cast<qulonglong>(f));
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            items.append(item);
        }
    }
    list_->addTopLevelItems(items);
    // Spanning has no effect on an item outside a tree, so it is set only after the rows have been
    // added.
    for (QTreeWidgetItem* item : items) {
        if (!item->data(0, kGroupRole).isValid())
            item->setFirstColumnSpanned(true);
    }
    list_->setUpdatesEnabled(true);
    totalLabel_->setText(qs(totalCaption(groups_)));
    updateButtons();
}

// Reads the selection in row order, which is group order and then file order, since showGroups
// adds the rows that way.
std::vector<FileRef> DuplicatesWindow::chosen() const {
    std::vector<FileRef> out;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list_->topLevelItem(i);
        if (item->isSelected() && item->data(0, kGroupRole).isValid())
            out.push_back({item->data(0, kGroupRole).toULongLong(), item->data(0, kFileRole).toULongLong()});
    }
    return out;
}

// Replaces the selection. Each reference must lie within groups_, as the indexes are not checked.
// With groups of 2 and 3 files, the references {0,1} and {1,2} select rows 2 and 6 and scroll to
// row 6.
void DuplicatesWindow::choose(const std::vector<FileRef>& refs) {
    list_->clearSelection();
    // One mark per file lets a single pass over the rows do the work, instead of searching refs
    // for each row.
    std::vector<std::vector<bool>> marks(groups_.size());
    for (std::size_t g = 0; g < groups_.size(); ++g)
        marks[g].assign(groups_[g].files.size(), false);
    for (const FileRef& r : refs)
        marks[r.group][r.file] = true;
    QTreeWidgetItem* last = nullptr;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        if (!item->data(0, kGroupRole).isValid())
            continue;
        const auto g = item->data(0, kGroupRole).toULongLong();
        const auto f = item->data(0, kFileRole).toULongLong();
        if (marks[g][f]) {
            item->setSelected(true);
            last = item;
        }
    }
    if (last)
        list_->scrollToItem(last);
    context_.status().setNow(tr("您选中了%1个文件。").arg(refs.size()));
}

// The stop flag belongs to the context, so it is set only while a job of this window runs;
// otherwise it could end someone else's operation.
void DuplicatesWindow::停止() {
    if (running())
        context_.stopFlag() = true;
}

void DuplicatesWindow::保留最新() {
    choose(allButOne(groups_, KeepRule::Newest));
}

void DuplicatesWindow::保留最旧() {
    choose(allButOne(groups_, KeepRule::Oldest));
}

void DuplicatesWindow::选中文件夹中的文件() {
    // The picker opens at the first folder of the last completed search, or with an empty path
    // before there is one.
    const std::string start = roots_.empty() ? std::string() : roots_.front().path;
    const std::optional<std::string> folder =
        context_.picker().pickFolder(this, start, tr("选择一个文件夹，选中其中的全部重复文件").toStdString());
    // Without a folder from the picker the present selection stays as it is.
    if (folder && !folder->empty())
        choose(allInFolder(groups_, *folder));
}

void DuplicatesWindow::全部不选() {
    list_->clearSelection();
}

// Refuses a choice that covers a whole group, then checks and deletes the files in one job, and
// finally rebuilds the list from what is left on disk.
void DuplicatesWindow::删除选中项() {
    if (context_.busy())
        return;
    const std::vector<FileRef> refs = chosen();
    if (refs.empty())
        return;
    if (const auto whole = wholeGroupsChosen(groups_, refs); !whole.empty()) {
        context_.prompter().error(wholeGroupRefusal(whole.size()));
        return;
    }
    // The job works on its own copy, so refs keep pointing at the right files whatever happens to
    // groups_ meanwhile.
    auto groups = std::make_shared<const std::vector<DuplicateGroup>>(groups_);
    auto held = std::make_shared<std::vector<std::string>>();
    auto failures = std::make_shared<TrashFailures>();
    // Read here because the worker must not touch widgets.
    const bool compare = compareBytesCheck_->isChecked();
    std::atomic<bool>& stop = context_.stopFlag();
    context_.beginBusy(busyPanel_, tr("正在删除，请稍候......"));
    const bool started = jobs_->start(
        [groups, refs, compare, held, failures, roots = roots_, &stop] {
            // The check runs in the same job, right before the deletion, to leave little time for
            // a file to change in between. Files it holds back are reported separately from those
            // the trash refused.
            const std::vector<std::string> safe = filesSafeToRemove(*groups, refs, compare, stop, *held);
            *failures = deleteFilesToTrash(safe, roots, stop);
        },
        [this, held, failures, compare] {
            // Looks at the disk instead of trusting the list of deleted files, so a file that
            // could not be deleted stays in its group. A group of 3 that loses 2 files disappears
            // altogether.
            dropGoneFiles(groups_);
            showGroups();
            // The panel goes before the messages, so that it does not cover the updated list while
            // they are shown.
            context_.endBusy(busyPanel_);
            context_.prompter().information(deleteDoneMessage(*failures));
            if (!held->empty())
                context_.prompter().error(heldMessage(held->size(), compare));
        });
    if (!started)
        context_.endBusy(busyPanel_);
}

// Unlike 删除选中项, this accepts a choice that covers whole groups, and it runs through the dialog
// instead of jobs_.
void DuplicatesWindow::移动选中的文件() {
    if (context_.busy())
        return;
    const std::vector<FileRef> refs = chosen();
    if (refs.empty())
        return;
    std::vector<std::string> paths;
    for (const FileRef& r : refs)
        paths.push_back(groups_[r.group].files[r.file].path);
    {
        fCopyMove dialog(context_, historyFilePath(), this);
        // The dialog gets its work through these fields, which are filled before load() and exec()
        // are called.
        dialog.文件全路径集合 = paths;
        dialog.scanRoots = roots_;
        dialog.移动文件 = true;
        dialog.load();
        dialog.setWindowTitle(tr("正在移动：%1 个文件...").arg(paths.size()));
        dialog.exec();
    }
    // Moved files are no longer at their old paths and drop out here. If the dialog was cancelled,
    // files still in place as listed remain in the groups.
    dropGoneFiles(groups_);
    showGroups();
}

void DuplicatesWindow::closeEvent(QCloseEvent* event) {
    // The timer is stopped first, so that no delayed search can begin while the window's jobs are
    // being closed.
    firstSearch_->stop();
    jobs_->close();
    QWidget::closeEvent(event);
}

}  // namespace foldrune
