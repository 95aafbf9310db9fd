#include "subfolders/ui/fDirList.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <memory>

#include "context/AppContext.h"
#include "filelist/ApplyScan.h"
#include "filelist/ui/ScanRunner.h"
#include "shell/Clipboard.h"
#include "shell/Desktop.h"
#include "stats/StatsCommands.h"
#include "subfolders/SubfolderScan.h"
#include "subfolders/SubfolderStats.h"
#include "subfolders/ui/SubfolderJobs.h"
#include "subfolders/ui/SubfolderWindows.h"
#include "subfolders/ui/WindowParts.h"
#include "util/Prompter.h"
#include "util/ReportListModel.h"
#include "util/Trash.h"
#include "util/Trim.h"
#include "util/fs/FileSystem.h"
#include "util/ui/ColumnSizing.h"
#include "util/ui/HeaderSort.h"
#include "util/ui/MenuKeys.h"
#include "util/ui/ReportView.h"
#include "util/ui/Twips.h"

namespace foldrune {

namespace {

// Where the controls above the list stand, in twips: x, y, width.
struct Spot {
    const char* name;
    int x, y, width;
};
constexpr Spot kSpots[] = {
    {"Label1", 120, 150, 1000},    {"Text1", 1150, 120, 6000}, {"Command5", 7250, 105, 900},
    {"Label5", 8350, 150, 1300},   {"Combo1", 9650, 120, 900}, {"Command3", 10700, 105, 1300},
    {"Command2", 12100, 105, 900}, {"Label2", 120, 600, 1700}, {"Label3", 1850, 600, 1500},
};
constexpr int kListTop = 960;

}  // namespace

fDirList::fDirList(AppContext& context, SubfolderWindows& windows, ScanRunner& scan, std::string folder,
                   QWidget* parent)
    : SubfolderWindow(context, windows, std::move(folder), QStringLiteral("fDirList"), parent, Qt::Window),
      scan_(scan) {
    buildControls();
    buildMenu();
    text1_->setText(QString::fromStdString(folder_));
    setWindowTitle(QString::fromUtf8(kAllWindowCaption) + QString::fromStdString(folder_));
    resize(twipsToPixels(this, 14000), twipsToPixels(this, 9000));
}

void fDirList::buildControls() {
    topRow_ = {makeLabel(QStringLiteral("Label1"), QStringLiteral("父文件夹："), this),
               text1_ = makeFolderBox(QString(), this),
               makeButton(QStringLiteral("Command5"), QStringLiteral("打开"), this),
               makeLabel(QStringLiteral("Label5"), QStringLiteral("子目录层数："), this),
               combo1_ = new QComboBox(this),
               command3_ = makeButton(QStringLiteral("Command3"), QStringLiteral("重新扫描"), this),
               makeButton(QStringLiteral("Command2"), QStringLiteral("停止"), this),
               makeLabel(QStringLiteral("Label2"), QStringLiteral("子文件夹列表："), this),
               label3_ = makeLabel(QStringLiteral("Label3"), QStringLiteral("0"), this)};
    combo1_->setObjectName(QStringLiteral("Combo1"));
    combo1_->setAccessibleName(QStringLiteral("子目录层数"));
    for (int depth = 1; depth <= 100; ++depth)
        combo1_->addItem(QString::number(depth));
    combo1_->setCurrentIndex(0);

    buildList(/*checkable=*/true, QStringLiteral("子文件夹列表"));
    lv1_->setToolTip(QStringLiteral("双击打开所在目录"));
    sortOnHeaderClicks(lv1_, rows_, [this] { return !running(); });

    connect(findChild<QPushButton*>(QStringLiteral("Command5")), &QPushButton::clicked, this,
            &fDirList::打开);
    connect(command3_, &QPushButton::clicked, this, [this] { 扫描(); });
    connect(findChild<QPushButton*>(QStringLiteral("Command2")), &QPushButton::clicked, this,
            &fDirList::停止);
    connect(lv1_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            打开目录();
    });
    // Rescanning rests while any operation runs.
    const auto idle = [this](bool busy) { command3_->setEnabled(!busy); };
    connect(&context_.jobs(), &JobRunner::busyChanged, this, idle);
    idle(context_.busy());
}

void fDirList::buildMenu() {
    QMenu* under = buildPopup();
    addItem(under, "menu主界面显示所有文件", "主界面显示勾选目录的所有文件");
    menuLV1_->addSeparator();
    addItem(menuLV1_, "menu复制目录路径", "复制目录路径");
    addItem(menuLV1_, "menu打开目录", "打开目录");
    addItem(menuLV1_, "menu查看该目录下文件", "查看该目录下文件(资源管理器)");
    menuLV1_->addSeparator();
    for (const StatsCommand& command : subfolderStatsCommands()) {
        const QString name = QString::fromUtf8(command.menuName);
        addItem(menuLV1_, command.menuName, command.menuName + 4);  // the caption is the name after "menu"
        commands_.add(Command{name, [this, &command] { runStats(command); }, false, {}});
    }
    menuLV1_->addSeparator();
    addItem(menuLV1_, "menu全选", "全选");
    addItem(menuLV1_, "menu删除选中项", "删除选中项");
    menuLV1_->addSeparator();
    addItem(menuLV1_, "menu关闭本窗口", "关闭本窗口");

    using Slot = void (fDirList::*)();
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
    setMenuKeys(findChild<QAction*>(QStringLiteral("menu全选")), QStringLiteral("Ctrl+A"), this, lv1_);
    bindPopup();
}

void fDirList::load() {
    jobs_->startWhenIdle([this] {
        return 扫描(
            [this] { runStats(lowerLevelFoldersCommand(), [this] { runStats(lowerLevelFilesCommand()); }); });
    });
}

bool fDirList::扫描(std::function<void()> then) {
    if (context_.busy())
        return false;
    auto found = std::make_shared<std::vector<std::string>>();
    const std::string folder = folder_;
    const int depth = depthOfChoice(combo1_->currentText().toStdString());
    StatusText& status = context_.status();
    std::atomic<bool>& stop = context_.stopFlag();
    const bool started = jobs_->start(
        [folder, depth, found, &status, &stop] { *found = findAllSubfolders(folder, depth, stop, status); },
        [this, found, then = std::move(then)] {
            // Every folder the walk found is listed, also after a stop.
            showScan(*found, nullptr);
            if (then)
                then();
        });
    if (started)
        context_.status().setNow(QString::fromUtf8(kScanStartStatus));
    return started;
}

bool fDirList::runStats(const StatsCommand& command, std::function<void()> then) {
    if (context_.busy())
        return false;
    // The rows are taken once; this window's list is not reordered or changed while the loop runs.
    auto rows = std::make_shared<std::vector<StatsRow>>();
    rows->reserve(rows_.count());
    for (std::size_t pos = 1; pos <= rows_.count(); ++pos)
        rows->push_back({rows_.key(pos), rows_.checked(pos)});
    const auto post = jobs_->poster();
    const int column = command.column;
    StatsHooks hooks;
    hooks.placeholder = [this, post, column](std::size_t pos, const std::string& text, bool followRow) {
        post([this, pos, column, text, followRow] {
            if (!rows_.validPosition(pos))
                return;
            rows_.setText(pos, column, text);
            if (followRow) {
                AutoSizeColumns(lv1_);
                lv1_->scrollTo(model_->index(static_cast<int>(pos) - 1, 0));
            }
        });
    };
    hooks.value = [this, post, column](std::size_t pos, const std::string& text) {
        post([this, pos, column, text] {
            if (rows_.validPosition(pos))
                rows_.setText(pos, column, text);
        });
    };
    StatusText& status = context_.status();
    std::atomic<bool>& stop = context_.stopFlag();
    return jobs_->start(
        [&command, rows, hooks, &status, &stop] { runStatsCommand(command, *rows, stop, status, hooks); },
        [this, &command, then = std::move(then)] {
            AutoSizeColumns(lv1_);
            if (*command.completionText)
                context_.status().setNow(QString::fromUtf8(command.completionText));
            if (then)
                then();
        });
}

void fDirList::主界面显示所有文件() {
    if (context_.busy())
        return;
    context_.beginCommand();
    windows_.activateOwner();
    scan_.run(rows_.checkedKeys());
}

std::string fDirList::selectedFolder() {
    const std::size_t pos = rows_.selectedPosition();
    if (pos == 0)
        return {};
    const std::string path = rows_.key(pos);
    if (!fs::FolderExists(path)) {
        context_.prompter().error(kFolderMissing);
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
    deleteSelectedFolders(rows_, trashBeneath(scanRoot()), &context_.stopFlag());
    label3_->setText(QString::number(rows_.count()));
    context_.prompter().information(kDeleteDone);
}

void fDirList::打开() {
    const std::string text = text1_->text().toStdString();
    if (!trimSpaces(text).empty())
        context_.desktop().open(text);
}

void fDirList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void fDirList::place() {
    if (isMinimized())
        return;
    for (const Spot& spot : kSpots) {
        if (auto* w = findChild<QWidget*>(QString::fromUtf8(spot.name), Qt::FindDirectChildrenOnly)) {
            w->setGeometry(twipsToPixels(this, spot.x), twipsToPixels(this, spot.y),
                           twipsToPixels(this, spot.width), w->sizeHint().height());
        }
    }
    // The list keeps its top; it fills the window less a margin on the right and at the bottom.
    const int top = twipsToPixels(this, kListTop);
    const int width = this->width() - twipsToPixels(this, 300);
    const int height = this->height() - top - twipsToPixels(this, 600);
    if (width > 0 && height > 0)
        lv1_->setGeometry(twipsToPixels(this, 20), top, width, height);
}

}  // namespace foldrune
