// SPDX-License-Identifier: GPL-3.0-or-later
#include "subfolders/ui/fDirList.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "context/AppContext.h"
#include "context/WindowJobs.h"
#include "filelist/ApplyScan.h"
#include "filelist/ui/ScanRunner.h"
#include "fs/FileSystem.h"
#include "report/ReportListModel.h"
#include "report/ui/ColumnSizing.h"
#include "report/ui/HeaderSort.h"
#include "report/ui/ReportView.h"
#include "shell/Clipboard.h"
#include "shell/Desktop.h"
#include "shell/Prompter.h"
#include "stats/StatsCommands.h"
#include "subfolders/SubfolderScan.h"
#include "subfolders/SubfolderStats.h"
#include "subfolders/ui/RowFeed.h"
#include "subfolders/ui/SubfolderWindows.h"
#include "subfolders/ui/WindowParts.h"
#include "text/Translate.h"
#include "text/Trim.h"
#include "widgets/Controls.h"
#include "widgets/MenuKeys.h"
#include "widgets/Twips.h"

namespace foldrune {

namespace {

// The folders of a statistics command: the keys of the last scan, made on the worker and shared,
// by row id (ids stay while rows are removed), and per position the row's id and check mark, taken
// on the interface thread without touching a key. The worker unpacks them into the rows the command
// loop reads.
struct CommandRows {
    // Indexed by row id, not by position. Shared with the window, so starting a command copies no
    // paths; a later scan gives the window a new vector and leaves this one as it is.
    std::shared_ptr<const std::vector<std::string>> keys;
    // Entry i belongs to position i + 1, here and in checked.
    std::vector<ReportList::RowId> ids;
    std::vector<bool> checked;

    // Runs on the interface thread, which owns the rows, and gathers just an id and a flag per row
    // to keep that turn short. The path strings are copied later, in unpack.
    CommandRows(const SubfolderList& rows, std::shared_ptr<const std::vector<std::string>> scanned)
        : keys(std::move(scanned)) {
        ids.reserve(rows.count());
        checked.reserve(rows.count());
        for (std::size_t pos = 1; pos <= rows.count(); ++pos) {
            ids.push_back(rows.rowId(pos));
            checked.push_back(rows.checked(pos));
        }
    }

    // Called on the worker. The ids lead from the list's present order to the scan's keys: if
    // sorting and deleting have left rows with ids 5, 2 and 9, the result holds keys 5, 2 and 9 in
    // that order, so result i still matches position i + 1. This needs the shown rows to keep the
    // ids they had in the staged list.
    std::vector<StatsRow> unpack() const {
        std::vector<StatsRow> rows;
        rows.reserve(ids.size());
        for (std::size_t i = 0; i < ids.size(); ++i)
            rows.push_back({(*keys)[ids[i]], checked[i]});
        return rows;
    }
};

}  // namespace

fDirList::fDirList(AppContext& context, SubfolderWindows& windows, ScanRunner& scan, std::string folder,
                   QWidget* parent)
    : SubfolderWindow(context, windows, std::move(folder), QStringLiteral("fDirList"), parent, Qt::Window),
      scan_(scan) {
    // The controls come first: buildMenu ties the popup and the Ctrl+A key to the list that
    // buildControls makes. jobs_ is already there, made by the base constructor.
    buildControls();
    buildMenu();
    text1_->setText(QString::fromStdString(folder_));
    setWindowTitle(QCoreApplication::translate("foldrune::SubfolderWindows", kAllWindowCaption)
                       .arg(QString::fromStdString(folder_)));
    resize(twipsToPixels(this, 14000), twipsToPixels(this, 9000));
}

void fDirList::buildControls() {
    // One row of controls above the list; on a narrow screen the parent-folder box gives way
    // first, so every button stays in the window.
    auto* label1 = makeLabel(QStringLiteral("Label1"), tr("父文件夹："), this);
    text1_ = makeFolderBox(QString(), this);
    auto* command5 = makeButton(QStringLiteral("Command5"), tr("打开"), this);
    auto* label5 = makeLabel(QStringLiteral("Label5"), tr("子目录层数："), this);
    combo1_ = new QComboBox(this);
    command3_ = makeButton(QStringLiteral("Command3"), tr("重新扫描"), this);
    auto* command2 = makeButton(QStringLiteral("Command2"), tr("停止"), this);
    auto* top = new QHBoxLayout;
    top->addWidget(label1);
    top->addWidget(text1_, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{command5, label5, combo1_, command3_, command2})
        top->addWidget(w);

    auto* second = new QHBoxLayout;
    second->addWidget(makeLabel(QStringLiteral("Label2"), tr("子文件夹列表："), this));
    label3_ = makeLabel(QStringLiteral("Label3"), QStringLiteral("0"), this);
    second->addWidget(label3_);
    second->addSpacing(twipsToPixels(this, 300));
    second->addWidget(makeWaitNote(*jobs_, this));
    second->addStretch(1);

    combo1_->setObjectName(QStringLiteral("Combo1"));
    combo1_->setAccessibleName(tr("子目录层数"));
    // The choices cover the same 1 to 100 that depthOfChoice allows. The first one is preset, so a
    // new window lists one level below its folder.
    for (int depth = 1; depth <= 100; ++depth)
        combo1_->addItem(QString::number(depth));
    combo1_->setCurrentIndex(0);

    buildList(/*checkable=*/true, tr("子文件夹列表"));
    lv1_->setToolTip(tr("双击打开所在目录"));
    // Sorting has to wait for this window's own work: a running statistics command addresses its
    // cells by position, and after a reorder its values would land in other folders' rows.
    sortOnHeaderClicks(lv1_, rows_, [this] { return !running(); });

    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(second);
    all->addWidget(lv1_, 1);

    connect(command5, &QPushButton::clicked, this, &fDirList::打开);
    // Called without a follow-up, so a rescan lists the folders but does not run the two counts
    // that load chains after the first scan.
    connect(command3_, &QPushButton::clicked, this, [this] { 扫描(); });
    connect(command2, &QPushButton::clicked, this, &fDirList::停止);
    // The index is just tested for validity. The folder opened is that of the selected row, the
    // same one the menu item would open.
    connect(lv1_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            打开目录();
    });
    // Rescanning rests while any operation runs.
    const auto idle = [this](bool busy) { command3_->setEnabled(!busy); };
    // The signal tells of changes alone, so the present state is applied once by hand below; a
    // window opened during another operation would otherwise start with the button enabled.
    connect(&context_.jobs(), &JobRunner::busyChanged, this, idle);
    idle(context_.busy());
}

void fDirList::buildMenu() {
    QMenu* under = buildPopup();
    addItem(under, "menu主界面显示所有文件",
            QT_TRANSLATE_NOOP("foldrune::SubfolderWindows", "主界面显示勾选目录的所有文件"));
    menuLV1_->addSeparator();
    addItem(menuLV1_, "menu复制目录路径", QT_TRANSLATE_NOOP("foldrune::SubfolderWindows", "复制目录路径"));
    addItem(menuLV1_, "menu打开目录", QT_TRANSLATE_NOOP("foldrune::SubfolderWindows", "打开目录"));
    addItem(menuLV1_, "menu查看该目录下文件",
            QT_TRANSLATE_NOOP("foldrune::SubfolderWindows", "查看该目录下文件(资源管理器)"));
    menuLV1_->addSeparator();
    // The statistics items' captions are their names after "menu", listed here for the translations.
    [[maybe_unused]] static constexpr const char* kStatsCaptions[] = {
        QT_TRANSLATE_NOOP("foldrune::SubfolderWindows", "计算所有目录大小"),
        QT_TRANSLATE_NOOP("foldrune::SubfolderWindows", "统计所有目录的子目录总数"),
        QT_TRANSLATE_NOOP("foldrune::SubfolderWindows", "统计所有目录的子目录文件总数"),
        QT_TRANSLATE_NOOP("foldrune::SubfolderWindows", "统计所有目录下层目录数"),
        QT_TRANSLATE_NOOP("foldrune::SubfolderWindows", "统计所有目录下层文件数")};
    for (const StatsCommand& command : subfolderStatsCommands()) {
        const QString name = QString::fromUtf8(command.menuName);
        // Skips the four bytes of "menu": "menu计算所有目录大小" gives the caption "计算所有目录大小". A
        // statistics command's name must therefore begin with "menu", and its remainder must be
        // listed above to be translated.
        addItem(menuLV1_, command.menuName, command.menuName + 4);  // the caption is the name after "menu"
        // Capturing the entry by reference is sound because subfolderStatsCommands views a static
        // array, which outlives the window.
        commands_.add(Command{name, [this, &command] { runStats(command); }, false, {}});
    }
    menuLV1_->addSeparator();
    addItem(menuLV1_, "menu全选", QT_TRANSLATE_NOOP("foldrune::SubfolderWindows", "全选"));
    addItem(menuLV1_, "menu删除选中项", QT_TRANSLATE_NOOP("foldrune::SubfolderWindows", "删除选中项"));
    menuLV1_->addSeparator();
    addItem(menuLV1_, "menu关闭本窗口", QT_TRANSLATE_NOOP("foldrune::SubfolderWindows", "关闭本窗口"));

    using Slot = void (fDirList::*)();
    // Pairs each item's name with its method and whether it may run while the worker is busy.
    // Copying, opening and selecting may; scanning into the main window and deleting may not. Two
    // items share one method, as both open the selected folder.
    static const struct {
        const char* name;
        Slot slot;
        bool whileBusy;
    } kCommands[] = {
        {"menu主界面显示所有文件", &fDirList::主界面显示所有文件, false},
        {"menu复制目录路径", &fDirList::复制目录路径, true},
        {"menu打开目录", &fDirList::打开目录, true},
        {"menu查看该目录下文件", &fDirList::打开目录, true},
        {"menu全选", &fDirList::全选, true},
        {"menu删除选中项", &fDirList::删除选中项, false},
    };
    for (const auto& command : kCommands)
        commands_.add(
            command.name, [this, slot = command.slot] { (this->*slot)(); }, command.whileBusy);
    commands_.add(
        "menu关闭本窗口", [this] { close(); }, true);
    // Escape closes the window as its close item does; a running walk stops first.
    setMenuKeys(findChild<QAction*>(QStringLiteral("menu关闭本窗口")), QStringLiteral("Esc"), this);
    // The item is looked up by its object name, so this has to follow the addItem call that made
    // it.
    setMenuKeys(findChild<QAction*>(QStringLiteral("menu全选")), QStringLiteral("Ctrl+A"), this, lv1_);
    bindPopup(QT_TRANSLATE_NOOP("foldrune::SubfolderWindows", "导出子文件夹列表"),
              QT_TRANSLATE_NOOP("foldrune::SubfolderWindows", "子文件夹列表.csv"));
}

// Three steps in a chain: list the folders, count their direct subfolders, then count their direct
// files. Each step starts from the completion of the one before, as the worker takes one job at a
// time. startWhenIdle repeats just the first step until it starts; if the worker is taken when a
// count is due, that count is refused and the chain ends there.
void fDirList::load() {
    jobs_->startWhenIdle([this] {
        return 扫描(
            [this] { runStats(lowerLevelFoldersCommand(), [this] { runStats(lowerLevelFilesCommand()); }); });
    });
}

// Answers false when the worker is busy, which is what makes startWhenIdle try again. The then
// callback runs on completion, after the new rows are in the list.
bool fDirList::扫描(std::function<void()> then) {
    if (context_.busy())
        return false;
    // The rows are made on the worker and handed over in one piece.
    auto staged = std::make_shared<SubfolderList>();
    // Built on the worker beside the rows, so the interface thread never has to copy every path
    // for a statistics command.
    auto keys = std::make_shared<std::vector<std::string>>();
    auto leftOut = std::make_shared<std::uint64_t>(0);
    // The job gets copies of the folder and the depth and references to the context's members,
    // nothing of the window itself: the window may be closed and freed while the walk still runs.
    // The combo box is read here because widgets belong to the interface thread.
    const std::string folder = folder_;
    const int depth = depthOfChoice(combo1_->currentText().toStdString());
    StatusText& status = context_.status();
    std::atomic<bool>& stop = context_.stopFlag();
    const bool started = jobs_->start(
        [folder, depth, staged, keys, leftOut, &status, &stop] {
            // Every folder the walk found is listed, also after a stop.
            FoundFolders found = findAllSubfolders(folder, depth, stop, status);
            *leftOut = found.leftOut;
            listFolders(*staged, std::move(found.folders), folder);
            // The row count is a first guess at the size; an id beyond it makes the vector grow.
            // Three rows with ids 1, 2 and 3 start with size 3, id 3 extends it to 4, and slot 0
            // stays empty and is never looked up.
            keys->resize(staged->count());
            for (std::size_t pos = 1; pos <= staged->count(); ++pos) {
                const ReportList::RowId id = staged->rowId(pos);
                if (id >= keys->size())
                    keys->resize(id + 1);
                (*keys)[id] = staged->key(pos);
            }
        },
        [this, staged, keys, leftOut, then = std::move(then)] {
            // The keys and the rows come from the same scan and must change together, and before
            // then runs, since the counts it starts read both.
            scanKeys_ = keys;
            showScan(*staged, *leftOut);
            if (then)
                then();
        });
    // Set after a successful start, so a refused one leaves the status text as it was.
    if (started)
        context_.status().setNow(QString::fromUtf8(kScanStartStatus));
    return started;
}

// Answers whether the command was started. The job reads a snapshot of the rows and writes through
// the feed, and then is called once the last values are in the list.
bool fDirList::runStats(const StatsCommand& command, std::function<void()> then) {
    if (context_.busy())
        return false;
    // The rows are taken once; this window's list is not reordered or changed while the loop runs.
    auto rows = std::make_shared<const CommandRows>(rows_, scanKeys_);
    // Placeholders and values reach the list in batches; the row being counted is followed.
    const int column = command.column;
    // The feed is a child of the window, so one whose command is still running when the window
    // closes goes with it; its write callback, which uses the window, cannot run after that.
    auto* feed = new RowFeed(
        kRowFeedIntervalMs,
        [this, column](RowFeed::Cells& cells, std::size_t follow) {
            rows_.setTexts(column, cells);
            // Follow 0 means no row and fails the test. Positions count from 1 and model rows from
            // 0, so position 5 scrolls to model row 4.
            if (rows_.validPosition(follow))
                lv1_->scrollTo(model_->index(static_cast<int>(follow) - 1, 0));
        },
        this);
    const RowFeed::Sink sink = feed->sink();
    StatsHooks hooks;
    // The placeholder marks the row being started and may ask for it to be followed; the value
    // hook below passes false, so a finished result does not scroll the list.
    hooks.placeholder = [sink](std::size_t pos, const std::string& text, bool followRow) {
        sink(pos, text, followRow);
    };
    hooks.value = [sink](std::size_t pos, const std::string& text) { sink(pos, text, false); };
    StatusText& status = context_.status();
    std::atomic<bool>& stop = context_.stopFlag();
    const bool started =
        jobs_->start([&command, rows, hooks, &status,
                      &stop] { runStatsCommand(command, rows->unpack(), stop, status, hooks); },
                     [this, feed, &command, then = std::move(then)] {
                         // finish comes first: it writes the cells still waiting, so the column
                         // sizing after it sees every value and a following command starts on a
                         // complete list.
                         feed->finish();
                         feed->deleteLater();
                         // The columns are sized once, from the widest texts, when every value is written.
                         autoSizeColumnsInTurns(lv1_);
                         // An empty text means no message of its own; the folder size command has
                         // none and leaves the status text as it stands.
                         if (*command.completionText)
                             context_.status().setNow(
                                 QCoreApplication::translate("foldrune::Stats", command.completionText));
                         if (then)
                             then();
                     });
    if (!started) {
        // The job was refused, so its completion, which would have disposed of the feed, will not
        // run.
        delete feed;
        return false;
    }
    // Makes room for the placeholder before the first value arrives; the final width is set on
    // completion. The column is passed one higher than in the enum: kSize, 1, goes in as 2.
    widenColumnFor(lv1_, column + 1,
                   QCoreApplication::translate("foldrune::Stats", placeholderText(command.kind)));
    return true;
}

void fDirList::主界面显示所有文件() {
    if (context_.busy())
        return;
    context_.beginCommand();
    windows_.activateOwner();
    // Takes the checked rows, not the selected ones. The scan goes through the main window's
    // runner and not jobs_, since its result belongs to the main file list.
    scan_.run(rows_.checkedKeys());
}

// An empty result tells callers to do nothing, and covers two cases: no selection, which is
// silent, and a folder that has vanished since the scan, for which the error has already been
// shown.
std::string fDirList::selectedFolder() {
    const std::size_t pos = rows_.selectedPosition();
    if (pos == 0)
        return {};
    const std::string path = rows_.key(pos);
    if (!fs::FolderExists(path)) {
        context_.prompter().error(translated("foldrune::SubfolderWindows", kFolderMissing));
        return {};
    }
    return path;
}

void fDirList::复制目录路径() {
    const std::string path = selectedFolder();
    if (!path.empty())
        context_.clipboard().setText(path);
}

void fDirList::打开目录() {
    const std::string path = selectedFolder();
    if (!path.empty())
        context_.desktop().open(path);
}

void fDirList::全选() {
    rows_.selectAll(true);
}

void fDirList::删除选中项() {
    if (context_.busy())
        return;
    context_.beginCommand();
    // Counted before the deletion, which takes rows and their selection away.
    const std::size_t selected = rows_.selectedCount();
    // Runs right here on the interface thread and not as a job, since it changes rows_ directly.
    const std::size_t removed =
        deleteSelectedFolders(rows_, windows_.trash(scanRoot()), &context_.stopFlag());
    label3_->setText(QString::number(rows_.count()));
    // The difference is what stayed: 5 selected and 3 removed reports 2. Folders not reached
    // because of a stop are counted in it too.
    if (removed < selected)
        context_.prompter().error(notDeletedText(selected - removed));
    else
        context_.prompter().information(kDeleteDone);
}

void fDirList::打开() {
    const std::string text = text1_->text().toStdString();
    // Trimming serves just the test for a blank box; the path is opened as it stands, since a
    // folder name may itself end with a space.
    if (!trimSpaces(text).empty())
        context_.desktop().open(text);
}

}  // namespace foldrune
