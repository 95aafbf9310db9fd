// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <tuple>

#include "app/ProgramIcon.h"
#include "app/StartupSteps.h"
#include "catalogue/ExclusionsFile.h"
#include "catalogue/FolderEdit.h"
#include "catalogue/ListFile.h"
#include "catalogue/ui/CatalogueCommands.h"
#include "catalogue/ui/SpecialFolderCommands.h"
#include "context/AppContext.h"
#include "context/BusyPanel.h"
#include "context/ListExport.h"
#include "duplicates/ui/DuplicateCommands.h"
#include "filelist/FileList.h"
#include "filelist/IconCache.h"
#include "filelist/ui/FileListCommands.h"
#include "filelist/ui/HeaderStrip.h"
#include "filelist/ui/ScanRunner.h"
#include "filelist/ui/SpaceFigureWatch.h"
#include "help/HelpLinks.h"
#include "help/SystemInfoTool.h"
#include "help/ui/HelpCommands.h"
#include "history/ui/HistoryCommands.h"
#include "report/ReportListModel.h"
#include "report/ui/ColumnSizing.h"
#include "report/ui/HeaderSort.h"
#include "report/ui/ReportView.h"
#include "shell/AppInfo.h"
#include "shell/DataFolder.h"
#include "shell/DesktopLauncher.h"
#include "shell/Prompter.h"
#include "stats/ui/StatsRunner.h"
#include "subfolders/ui/SubfolderWindows.h"
#include "text/Translate.h"
#include "treemap/ui/SpaceMapCommands.h"
#include "widgets/Controls.h"
#include "widgets/Fonts.h"
#include "widgets/Twips.h"

namespace foldrune {

namespace {}  // namespace

// Builds the main window, ties its report lists to the data behind them, and runs start-up and
// shutdown. Controls come first, then menus, status bar and right-click links, and last the
// command groups, which take pointers to those widgets and look up a menu by name. load() fills
// the catalogue at once and leaves messages, counts and the command-line scan to a later turn of
// the event loop. It also records whether the list file could be read, and saveAndEnd() consults
// that record before writing. Closing the window and destroying it both raise the context's stop
// flag so that running work can end.
MainWindow::MainWindow(AppContext& context, QWidget* parent)
    : QMainWindow(parent),
      context_(context),
      catalogue_(std::make_unique<Catalogue>()),
      fileList_(std::make_unique<FileList>()),
      lv3List_(std::make_unique<TextReportList>(
          std::vector<ColumnSpec>{{QT_TRANSLATE_NOOP("foldrune::Columns", "扩展名")}})) {
    setObjectName(QStringLiteral("fMain"));
    setFont(windowFont());
    // The default size, 975 by 622 pixels at 96 dpi (twips * 96 / 1440). It must precede
    // buildControls(), whose splitter set-up may restore a remembered geometry over it.
    resize(twipsToPixels(this, 14625), twipsToPixels(this, 9330));

    // The style's directory icon is the fallback for a desktop whose icon theme has no folder
    // icon.
    folderIcon_ = QIcon::fromTheme(QStringLiteral("folder"), style()->standardIcon(QStyle::SP_DirIcon));
    setWindowIcon(programIcon(folderIcon_));
    // Must exist before buildCommands(), which dereferences it for the scan, and before a list
    // first asks imageListIcon() for a picture.
    imageList1_ = std::make_unique<IconCache>(folderIcon_);

    buildControls();
    buildMenus();
    buildStatusBar();
    connectLists();
    buildCommands();
}

MainWindow::~MainWindow() {
    // A walk still running stops at its next test, so the worker can be joined.
    context_.stopFlag() = true;
    // The views go before the models they show.
    delete area_;
    // onResize() tests this pointer, so a late event finds null instead of a deleted widget.
    area_ = nullptr;
    // The models are children of the window, but Qt would delete them only in the base destructor,
    // after the unique_ptr members holding their rows are gone. Deleting them here keeps rows
    // alive longer than models, and also takes them off the window's child list, so they are not
    // deleted twice.
    delete lv2Model_;
    delete lv1Model_;
    delete lv3Model_;
}

// Creates the command groups in dependency order, then binds the menus. A group or command added
// after bindMenus() would come too late for that pass over the table.
void MainWindow::buildCommands() {
    stats_ = new StatsRunner(context_, *catalogue_, lv2_, picture3_, this);
    history_ = new HistoryCommands(context_, *catalogue_, this, this);
    // Hands each set of measured sizes on to the history. The lambda reads history_ when it is
    // called, so the pointer must stay valid as long as measurements can arrive.
    stats_->onSizesMeasured([this](const std::vector<MeasuredSize>& sizes) { history_->record(sizes); });
    scan_ = new ScanRunner(context_, ScanTarget{*fileList_, *imageList1_, lv1_, picture2_, picture3_}, this);
    // Scanning and column fitting are passed in as functions. The first reads scan_ at call time
    // and returns the result of run() to the caller.
    catalogueCommands_ = new CatalogueCommands(
        context_, *catalogue_, lv2_,
        [this](std::vector<std::string> folders) { return scan_->run(std::move(folders)); },
        [this] { AutoSizeColumns(lv2_); }, this, this);
    // scan_->totals() is evaluated right here, so the ScanRunner has to be created first. The menu
    // is found by its object name, which requires buildMenus() to have run.
    new FileListCommands(context_,
                         FileListTarget{*fileList_, lv1_, *lv3List_, picture2_, picture1_, scan_->totals(),
                                        menu(QStringLiteral("menu_LV1"))},
                         this, this);
    new SpecialFolderCommands(
        context_, *catalogue_, [this] { AutoSizeColumns(lv2_); }, this);
    new HelpCommands(context_, this, userGuide(), startSystemInfoTool, this);
    context_.commands().add(
        "menu在桌面创建快捷方式", [] { MakeDesktopShortcut(); }, /*whileBusy=*/true);
    new SubfolderWindows(context_, *catalogue_, *scan_, this);
    duplicates_ = new DuplicateCommands(context_, *catalogue_, this, this);
    spaceMap_ = new SpaceMapCommands(context_, *catalogue_, *fileList_, lv1_, this, this);
    // Header clicks sort the lists, except while an operation runs that writes their rows by position.
    sortOnHeaderClicks(lv2_, *catalogue_, [this] { return !context_.busy(); });
    sortOnHeaderClicks(lv1_, *fileList_, [this] { return !context_.busy(); });
    // Registered for use while busy, so the user can leave during a long operation. close() leads
    // to closeEvent(), which raises the stop flag and saves.
    context_.commands().add(
        "menu退出软件", [this] { close(); }, /*whileBusy=*/true);
    context_.commands().add("menu导出文件夹列表", [this] {
        exportListAsCsv(
            context_, this, picture3_,
            {*catalogue_, {}, tr("导出文件夹列表").toStdString(), tr("文件夹列表.csv").toStdString()});
    });
    // Every menu item is wired here, from the table the command groups filled.
    bindMenus(this, context_.commands(), context_.jobs());
}

// Creates the controls as children of area_ and gives them their design names. Those names are
// working keys: label(), the shortcut table and the splitter set-up find widgets by them.
void MainWindow::buildControls() {
    area_ = new QWidget(this);
    setCentralWidget(area_);
    // No layout manager places the children. eventFilter() catches this widget's Resize and
    // repositions them, so without the filter they would stay where they were created.
    area_->installEventFilter(this);

    label1_ = makeLabel(QStringLiteral("Label1"), tr("文件夹："), area_);
    makeTitleLabel(label1_);
    label2_ = makeLabel(QStringLiteral("Label2"), QStringLiteral("0"), area_);

    std::tie(lv2_, lv2Model_) = makeList(QStringLiteral("LV2"), tr("文件夹列表"), tr("双击-扫描选中的目录"),
                                         *catalogue_, /*checkable=*/true);
    // Only one row can be selected; marking several folders is left to the check boxes.
    lv2_->setSelectionMode(QAbstractItemView::SingleSelection);
    lv2_->setEmptyText(
        tr("列表中还没有文件夹。可用菜单“文件夹列表 → 添加文件夹”，"
           "把文件夹拖到这里，或运行“foldrune 文件夹路径”来添加。"));
    // Starting widths: 1440 twips is one inch, 96 pixels at 96 dpi, and the wider column's 2000
    // twips is about 133. load() calls AutoSizeColumns() once the rows are in.
    for (int c = 0; c < catalogue_->columnCount(); ++c) {
        lv2_->header()->resizeSection(c, twipsToPixels(this, c == Catalogue::kTotalFolders ? 2000 : 1440));
    }

    p1_ = new QWidget(area_);
    p1_->setObjectName(QStringLiteral("P1"));
    // A plain child widget does not paint its palette's Window colour by itself; without this the
    // green set below would not show.
    p1_->setAutoFillBackground(true);
    QPalette green = p1_->palette();
    green.setColor(QPalette::Window, QColor(0, 0xC0, 0));
    p1_->setPalette(green);
    p1_->setCursor(Qt::SizeVerCursor);
    p1_->setAccessibleName(tr("分隔条"));
    auto* image2 = new QLabel(p1_);
    // setUpSplitter() searches P1 for exactly this name to fill image2_, so the two must change
    // together.
    image2->setObjectName(QStringLiteral("Image2"));
    image2->setPixmap(style()->standardIcon(QStyle::SP_ArrowDown).pixmap(16, 16));
    // Stretches the 16 by 16 pixmap to the label, whose 500 by 150 twips are about 33 by 10 pixels
    // at 96 dpi.
    image2->setScaledContents(true);
    // A child without a cursor of its own shows its parent's, here the vertical resize cursor. The
    // arrow marks the picture as something to click, not drag.
    image2->setCursor(Qt::ArrowCursor);
    image2->setAccessibleName(tr("切换分隔位置"));
    image2->setGeometry(twipsToPixels(this, 255), 0, twipsToPixels(this, 500), twipsToPixels(this, 150));

    picture2_ = new HeaderStrip(area_);

    std::tie(lv1_, lv1Model_) = makeList(QStringLiteral("Lv1"), tr("文件列表"),
                                         tr("双击-默认方式打开选中的文件"), *fileList_, /*checkable=*/false);
    lv1_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Needs the selection model, which the view has only after makeList() has set its model, and
    // the strip created above.
    new SpaceFigureWatch(*fileList_, lv1Model_, lv1_->selectionModel(), picture2_);
    for (int c = 0; c < fileList_->columnCount(); ++c)
        lv1_->header()->resizeSection(c, twipsToPixels(this, 1440));

    std::tie(lv3_, lv3Model_) = makeList(QStringLiteral("Lv3"), tr("扩展名"), {}, *lv3List_, false);
    lv3_->hide();

    // Created after the lists so that both panels stack above them, since Qt puts later siblings
    // on top. They share the stop flag that the destructor and saveAndEnd() raise.
    picture3_ =
        new BusyPanel(QStringLiteral("Picture3"), QStringLiteral("Label5"), QStringLiteral("Command1"),
                      tr("正在分析，请稍候......"), context_.stopFlag(), area_);
    picture1_ =
        new BusyPanel(QStringLiteral("Picture1"), QStringLiteral("Label4"), QStringLiteral("Command2"),
                      tr("正在扫描，请稍候......"), context_.stopFlag(), area_);
    // Comes last because it installs event filters on P1, its picture and the strip, all of which
    // must exist by now.
    setUpSplitter();
}

// Builds one view with its model and returns both. The view belongs to area_ and the model to the
// window, while rows is only referenced and must outlive the model.
std::pair<ReportView*, ReportListModel*> MainWindow::makeList(const QString& name,
                                                              const QString& accessibleName,
                                                              const QString& toolTip, ReportList& rows,
                                                              bool checkable) {
    auto* view = new ReportView(area_);
    view->setObjectName(name);
    view->setAccessibleName(accessibleName);
    view->setToolTip(toolTip);
    auto* model = new ReportListModel(rows, checkable, this);
    model->setIconProvider([this](int image) { return imageListIcon(image); });
    view->setModel(model);
    // setModel() gives the view a new selection model, so attaching any earlier would hand over
    // none or a stale one.
    model->attach(view->selectionModel());
    return {view, model};
}

void MainWindow::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(true);
    auto* panel1 = makeLabel(QStringLiteral("makerPanel"), tr("Quindlo软件"), bar);
    // The date is read once, when the bar is built.
    auto* panel2 = makeLabel(QStringLiteral("datePanel"),
                             QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")), bar);
    auto* panel3 = makeLabel(QStringLiteral("statusPanel"), QString(), bar);
    for (QLabel* panel : {panel1, panel2, panel3}) {
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setMargin(1);
    }
    panel3->setTextInteractionFlags(Qt::NoTextInteraction);
    bar->addWidget(panel1, 0);
    bar->addWidget(panel2, 0);
    // Stretch 1 against 0 for the others gives the status text all the remaining width.
    bar->addWidget(panel3, 1);
    // The signal reports only later changes, so the text already present is copied once by hand.
    panel3->setText(context_.status().text());
    connect(&context_.status(), &StatusText::changed, panel3, &QLabel::setText);
}

// Both lists open the very menus of the menu bar, looked up by name at each right press. popup()
// returns at once and does not wait for a choice.
void MainWindow::connectLists() {
    connect(lv2_, &ReportView::rightPressed, this,
            [this](const QPoint& at) { menu(QStringLiteral("menu_LV2"))->popup(at); });
    connect(lv1_, &ReportView::rightPressed, this, [this](const QPoint& at) {
        // Popping up runs the menu's aboutToShow handler, where the menu is rebuilt, as from the bar.
        menu(QStringLiteral("menu_LV1"))->popup(at);
    });
}

QCheckBox* MainWindow::check1() const {
    return picture2_->check1();
}

// Searches all descendants, so the status bar's panels are found as well as the labels in area_.
// Returns nullptr when no QLabel has the name.
QLabel* MainWindow::label(const char* name) const {
    return findChild<QLabel*>(QString::fromUtf8(name));
}

// An invalid QVariant tells the view that the row has no decoration, whereas a null icon wrapped
// in a QVariant would still count as a value.
QVariant MainWindow::imageListIcon(int image) const {
    QIcon icon = imageList1_->icon(image);
    return icon.isNull() ? QVariant() : QVariant(icon);
}

void MainWindow::load(const std::vector<std::string>& commandLineFolders) {
    setWindowTitle(QString::fromStdString(mainWindowCaption()));
    listFilePath_ = foldrune::listFilePath();
    const ListLoadResult loaded = 从文件载入文件夹列表(*catalogue_, listFilePath_);
    ExclusionLoad exclusions = loadExclusions(exclusionsFilePath());
    // Only the table is moved out, so exclusions.problem is still intact when the lambda below
    // copies it. Set before the counts and the scan start.
    setCurrentExclusions(std::make_shared<const ExclusionTable>(std::move(exclusions.table)));
    // Kept for the whole session: when false, saveAndEnd() will not write over the list file.
    listFileRead_ = loaded.read;
    listFileError_ = loaded.error;
    // The list file's rows, less those kept for folders that are not there now; folders named on
    // the command line are added after the count, as the add dialog's are.
    label2_->setText(QString::number(catalogue_->availableCount()));
    const NamedFolders named = addAndCheckFolders(*catalogue_, commandLineFolders);
    // The size history lives beside the list file; without it the program works as designed.
    const std::string historyMessage = history_->open(dataFilePath(kSizeHistoryFileName));
    // Runs after both the file's rows and the command line's folders are in, so the widths take
    // account of all of them.
    AutoSizeColumns(lv2_);
    startup::computeSystemName();
    // Told now, not after a session of changes that could not be kept.
    const std::string problem = listFileProblem();
    // One turn of the event loop, then the two lower-level counts over the shown catalogue, then
    // the scan of the folders named on the command line.
    QTimer::singleShot(
        0, this, [this, problem, named, historyMessage, exclusionProblem = exclusions.problem] {
            // load() has returned by the time this runs, so the texts and the folder results were
            // captured by value.
            if (!problem.empty())
                context_.prompter().error(cannotSaveAtStartMessage(listFilePath_, problem));
            if (!historyMessage.empty())
                context_.prompter().information(historyMessage);
            if (!exclusionProblem.empty())
                context_.prompter().error(exclusionProblem);
            for (const auto& [path, verdict] : named.refused) {
                // refusalText() may give null for a verdict; such a path is passed over without a
                // message.
                if (const char* refusal = refusalText(verdict))
                    context_.prompter().error(path + "\r\n" + translated("foldrune::FolderEdit", refusal));
            }
            // The folder list is copied into the callback, which may outlive this lambda. With no
            // folders to scan, nothing is started.
            startup::runLowerLevelCounts(*stats_, [this, folders = named.scan] {
                if (!folders.empty())
                    scan_->run(folders);
            });
        });
}

// Asks about writing afresh on each call, so the answer can differ between start-up and closing. A
// write problem takes precedence; the failed read from start-up is reported only when writing
// itself looks possible.
std::string MainWindow::listFileProblem() const {
    std::string problem = listFileWriteProblem(listFilePath_);
    if (problem.empty() && !listFileRead_)
        problem = tr("启动时无法读取文件夹列表文件（%1），为免丢失其内容，不会覆盖它")
                      .arg(QString::fromStdString(listFileError_))
                      .toStdString();
    return problem;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (closing_)
        return;
    // Set before saving, because a message shown there may let another close event in. That second
    // event is accepted but does not save or end the process again.
    closing_ = true;
    saveAndEnd();
}

void MainWindow::saveAndEnd() {
    // Whatever else runs, the catalogue as it stands is saved and the process ends.
    context_.stopFlag() = true;
    // A list file that could not be read at start-up is not replaced by what was shown instead.
    if (!listFileRead_) {
        // listFileProblem() has a reason to give here even if the file is writable, since the read
        // failed.
        context_.prompter().error(saveFailedMessage(listFilePath_, listFileProblem()));
    } else if (const ListSaveResult saved = 保存文件夹列表到文件(*catalogue_, listFilePath_); !saved.saved) {
        // A reason found by checking the path is preferred; the save's own error text is used when
        // that check finds nothing wrong.
        const std::string problem = listFileWriteProblem(listFilePath_);
        context_.prompter().error(saveFailedMessage(listFilePath_, problem.empty() ? saved.error : problem));
    }
    // Reached on every path, so a failed save is reported but does not keep the program open.
    context_.endProcess();
}

}  // namespace foldrune
