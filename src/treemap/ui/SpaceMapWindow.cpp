// SPDX-License-Identifier: GPL-3.0-or-later
#include "treemap/ui/SpaceMapWindow.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include "context/AppContext.h"
#include "context/BusyPanel.h"
#include "context/WindowJobs.h"
#include "filelist/FileList.h"
#include "text/SizeFormat.h"

#include "treemap/ui/MapCanvas.h"
#include "treemap/ui/MapRenderer.h"
#include "widgets/Controls.h"
#include "widgets/WindowPlacement.h"

namespace foldrune {

namespace {

// The length is passed along, so the view needs no terminating NUL.
QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QString sizeText(std::uint64_t bytes) {
    return qs(格式化文件大小(static_cast<double>(bytes)));
}

}  // namespace

// The jobs and the renderer are made before the controls, and the build is only scheduled here.
// Until showTree() has run, tree_ and zoom_ are empty, so the methods that use them test for that
// first.
SpaceMapWindow::SpaceMapWindow(AppContext& context, const FileList& list, std::vector<std::string> roots,
                               QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context), list_(list), roots_(std::move(roots)) {
    setObjectName(QStringLiteral("spaceMapWindow"));
    setWindowTitle(tr("空间分布图"));
    jobs_ = new WindowJobs(context_, this);
    renderer_ = new MapRenderer(this);
    connect(renderer_, &MapRenderer::frameReady, this, &SpaceMapWindow::showFrame);
    buildControls();
    placeCentred(this, 13500, 9000);
    // The window is on the screen before the tree is built; while another operation runs, the
    // build waits until the worker is free.
    firstBuild_ = jobs_->startSoon(this, QStringLiteral("firstBuildTimer"), [this] { return build(); });
}

SpaceMapWindow::~SpaceMapWindow() = default;

void SpaceMapWindow::buildControls() {
    auto* grid = new QGridLayout(this);
    grid->addWidget(makeLabel(QStringLiteral("locationLabel"), tr("当前位置："), this), 0, 0);
    locationText_ = new QLineEdit(this);
    locationText_->setObjectName(QStringLiteral("locationText"));
    locationText_->setReadOnly(true);
    grid->addWidget(locationText_, 0, 1);
    upButton_ = makeButton(QStringLiteral("upButton"), tr("返回上一级"), this);
    grid->addWidget(upButton_, 0, 2);
    auto* closeButton = makeButton(QStringLiteral("closeButton"), tr("关闭"), this);
    grid->addWidget(closeButton, 0, 3);

    canvas_ = new MapCanvas(this);
    canvas_->setAccessibleName(tr("空间分布图"));
    canvas_->setToolTip(tr("单击文件-在文件列表中选中它；双击文件夹-进入该文件夹"));
    grid->addWidget(canvas_, 1, 0, 1, 4);
    busyPanel_ = new BusyPanel(QStringLiteral("busyPanel"), QStringLiteral("busyLabel"),
                               QStringLiteral("busyStopButton"), tr("正在统计空间分布，请稍候......"),
                               context_.stopFlag(), this);
    busyPanel_->hide();
    // The panel takes the same grid cells as the canvas, so it covers the map while the tree is
    // being built.
    grid->addWidget(busyPanel_, 1, 0, 1, 4);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);

    hoverLabel_ = makeLabel(QStringLiteral("hoverLabel"), QString(), this);
    hoverLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(hoverLabel_, 2, 0, 1, 4);
    legendLabel_ = makeLabel(QStringLiteral("legendLabel"), QString(), this);
    legendLabel_->setWordWrap(true);
    legendLabel_->setTextFormat(Qt::RichText);
    grid->addWidget(legendLabel_, 3, 0, 1, 4);

    // Each resize restarts this single-shot timer, so a drag asks for one map at its end: resizes
    // at 0, 30 and 50 ms lead to one request at about 110 ms.
    settle_ = new QTimer(this);
    settle_->setSingleShot(true);
    settle_->setInterval(60);
    connect(settle_, &QTimer::timeout, this, &SpaceMapWindow::requestFrame);
    connect(canvas_, &MapCanvas::resized, settle_, qOverload<>(&QTimer::start));
    connect(canvas_, &MapCanvas::hovered, this, &SpaceMapWindow::describe);
    connect(canvas_, &MapCanvas::left, this, [this] { hoverLabel_->clear(); });
    connect(canvas_, &MapCanvas::clicked, this, &SpaceMapWindow::click);
    connect(canvas_, &MapCanvas::doubleClicked, this, &SpaceMapWindow::doubleClick);
    connect(upButton_, &QPushButton::clicked, this, &SpaceMapWindow::返回上一级);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(new QShortcut(QKeySequence::Cancel, this), &QShortcut::activated, this, &QWidget::close);
    connect(new QShortcut(QKeySequence(Qt::Key_Backspace), this), &QShortcut::activated, this,
            &SpaceMapWindow::返回上一级);
    // There is no zoom yet, so this turns the up button off and leaves the location empty.
    updateControls();
}

void SpaceMapWindow::setSettleInterval(int ms) {
    settle_->setInterval(ms);
}

const MapFrame* SpaceMapWindow::frame() const {
    return canvas_->frame();
}

bool SpaceMapWindow::running() const {
    return jobs_->running();
}

// The map on the canvas stays until showTree() takes over the new tree. A first build still
// waiting on its timer is dropped, since the build asked for here already uses the new roots_.
void SpaceMapWindow::rebuild(std::vector<std::string> roots) {
    roots_ = std::move(roots);
    firstBuild_->stop();
    jobs_->startWhenIdle([this] { return build(); });
}

// Starts the worker job and returns at once; showTree() receives the tree when the job is done.
// The false answer lets the callers that passed build() to jobs_ know that nothing was started.
bool SpaceMapWindow::build() {
    if (context_.busy())
        return false;
    // Both lambdas hold this slot: the job on the worker fills it and the finishing step reads it
    // afterwards. It stays null if the job never stored a tree.
    auto result = std::make_shared<std::shared_ptr<const SpaceTree>>();
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    const FileList* list = &list_;
    std::atomic<bool>& stop = context_.stopFlag();
    // Every beginBusy() needs its endBusy(): showTree() calls it on both of its paths, and the
    // failed start below calls it here.
    context_.beginBusy(busyPanel_, tr("正在统计空间分布，请稍候......"));
    // The list is read on the worker: while a job runs, no command changes its rows.
    const bool started = jobs_->start(
        [list, roots = roots_, result, &stop] {
            *result = std::make_shared<const SpaceTree>(SpaceTree::build(*list, roots, stop));
        },
        [this, result, clock] { showTree(*result, static_cast<double>(clock->elapsed()) / 1000.0); });
    if (started)
        firstBuild_->stop();
    else
        context_.endBusy(busyPanel_);
    return started;
}

// A missing or stopped tree is thrown away whole, and the former tree, zoom and picture stay in
// use. A finished one replaces all three before a frame is requested.
void SpaceMapWindow::showTree(std::shared_ptr<const SpaceTree> tree, double seconds) {
    if (!tree || tree->stopped()) {
        context_.endBusy(busyPanel_, tr("已停止统计空间分布。"));
        return;
    }
    tree_ = std::move(tree);
    // Folder numbers have meaning only within one tree, so the zoom is made anew from the tree
    // just stored, which must therefore be set first.
    zoom_.emplace(*tree_);
    // Tiles of the former tree carry its folder numbers, which must not reach the new zoom through
    // a double-click. With no frame, the mouse handlers do nothing until the new picture arrives.
    canvas_->setFrame(nullptr);
    context_.endBusy(busyPanel_, tr("空间分布统计完成，用时 %1 秒。").arg(seconds, 0, 'f', 2));
    if (tree_->empty())
        hoverLabel_->setText(tr("文件列表中没有这些文件夹的文件，请先扫描。"));
    requestFrame();
    updateControls();
}

void SpaceMapWindow::requestFrame() {
    if (!tree_ || !zoom_)
        return;
    // The size is in logical pixels and the ratio goes with it. The serial is not kept, because
    // showFrame() recognises a frame by its tree and folder.
    renderer_->request(tree_, zoom_->folder(), canvas_->size(), canvas_->devicePixelRatioF());
}

void SpaceMapWindow::showFrame(std::shared_ptr<const MapFrame> frame) {
    // A frame may arrive after the view has moved on. If folder 5 was requested and the user has
    // since gone up to folder 2, the frame of folder 5 is dropped here. A frame of the right
    // folder but of an older size passes, and is shown until the next one comes.
    if (!frame || frame->tree != tree_ || !zoom_ || frame->layout.folder != zoom_->folder())
        return;
    // The pointer is moved into the canvas, so the code below reads the frame through
    // canvas_->frame().
    canvas_->setFrame(std::move(frame));
    showLegend();
    // The layout is measured in device pixels: a canvas of 800 x 600 at ratio 1.5 must match a
    // layout of 1200 x 900. Only such a frame is announced by frameShown().
    const QSize pixels = (QSizeF(canvas_->size()) * canvas_->devicePixelRatioF()).toSize();
    if (pixels == QSize(canvas_->frame()->layout.width, canvas_->frame()->layout.height))
        Q_EMIT frameShown();
}

void SpaceMapWindow::showLegend() {
    const MapFrame* f = canvas_->frame();
    if (!f || f->legend.empty()) {
        legendLabel_->clear();
        return;
    }
    QString html = tr("占用最多的类型：");
    for (std::size_t i = 0; i < f->legend.size(); ++i) {
        const LegendEntry& e = f->legend[i];
        // The colour follows the entry's place in the legend, not its type number.
        const QString colour = QColor::fromRgb(MapPalette::placeColour(i)).name();
        QString type = qs(tree_->typeName(e.type));
        if (type.isEmpty())
            type = tr("(未知类型)");
        // An entry is never broken across lines: a word joiner between its characters keeps even two
        // Chinese characters together (spaces become no-break spaces); lines break between entries.
        const QString entry = QStringLiteral("%1 %2").arg(type, sizeText(e.bytes));
        QString kept;
        // "AB 1" becomes A, joiner, B, joiner, no-break space, joiner, 1. No joiner goes before a
        // low surrogate, as it would tear the pair of one character apart.
        for (const QChar c : entry) {
            if (!kept.isEmpty() && !c.isLowSurrogate())
                kept += QChar(0x2060);
            kept += c == QLatin1Char(' ') ? QChar(0x00A0) : c;
        }
        // The label shows rich text, so the type name is escaped. The plain space in front of the
        // entry is where a line may break.
        html += QStringLiteral(" &nbsp;<span style=\"color:%1\">■</span>&nbsp;%2")
                    .arg(colour, kept.toHtmlEscaped());
    }
    legendLabel_->setText(html);
}

// The chain runs from the outermost tile under the mouse to the innermost, and the innermost is
// described. Indexes in the chain refer to this frame's layout, so frame and chain are used
// together.
void SpaceMapWindow::describe(QPoint pos) {
    const MapFrame* f = canvas_->frame();
    const std::vector<std::uint32_t> chain = canvas_->tilesAt(pos);
    if (!f || chain.empty()) {
        hoverLabel_->clear();
        return;
    }
    const SpaceTree& tree = *f->tree;  // the tree the frame was drawn from
    const MapTile& t = f->layout.tiles[chain.back()];
    QString text;
    // The meaning of ref depends on the kind of tile: an index into tree.files() for a file, a
    // folder number for a folder or for the rest tile of a folder.
    switch (t.what) {
        case TileWhat::File: {
            // A file's tile lies directly in its folder's.
            const std::uint32_t folder = f->layout.tiles[chain[chain.size() - 2]].ref;
            text = tr("%1    大小：%2    类型：%3")
                       .arg(qs(tree.filePath(folder, t.ref)), sizeText(t.size),
                            qs(tree.typeName(tree.files()[t.ref].type)));
            break;
        }
        case TileWhat::Folder:
            // One arg() for all: a "%" in a path is left alone.
            text = tr("%1    大小：%2，共 %3 个文件")
                       .arg(qs(tree.path(t.ref)), sizeText(t.size),
                            QString::number(tree.folder(t.ref).fileCount));
            break;
        case TileWhat::Rest:
            text = tr("%1 中 %2 个较小的文件和文件夹    大小：%3")
                       .arg(qs(tree.path(t.ref)), QString::number(t.items), sizeText(t.size));
            break;
    }
    hoverLabel_->setText(text);
}

void SpaceMapWindow::click(QPoint pos) {
    const MapFrame* f = canvas_->frame();
    const std::vector<std::uint32_t> chain = canvas_->tilesAt(pos);
    // A file needs its folder's tile before it in the chain, so the length test also keeps the
    // index size() - 2 valid. In a chain 0, 4, 9, tile 9 is the file and tile 4 gives its folder.
    if (!f || chain.size() < 2 || f->layout.tiles[chain.back()].what != TileWhat::File)
        return;
    const std::uint32_t folder = f->layout.tiles[chain[chain.size() - 2]].ref;
    Q_EMIT fileChosen(qs(f->tree->filePath(folder, f->layout.tiles[chain.back()].ref)));
}

void SpaceMapWindow::doubleClick(QPoint pos) {
    const MapFrame* f = canvas_->frame();
    if (!f)
        return;
    // kNone means that there is no folder to enter at this place.
    const std::uint32_t folder = folderToEnter(f->layout, canvas_->tilesAt(pos));
    if (folder != SpaceTree::kNone)
        enter(folder);
}

// The zoom decides whether the folder can be entered; if it refuses, nothing changes. Otherwise
// the old picture stays on the canvas until showFrame() accepts one of the new folder.
bool SpaceMapWindow::enter(std::uint32_t folder) {
    if (!zoom_ || !zoom_->enter(folder))
        return false;
    requestFrame();
    updateControls();
    return true;
}

void SpaceMapWindow::返回上一级() {
    if (!zoom_ || !zoom_->up())
        return;
    requestFrame();
    updateControls();
}

void SpaceMapWindow::updateControls() {
    // Also runs before any tree exists, when the button is off and the location is cleared.
    upButton_->setEnabled(zoom_ && !zoom_->atTop());
    if (!tree_ || !zoom_) {
        locationText_->clear();
        return;
    }
    const std::string path = tree_->path(zoom_->folder());
    // An empty path belongs to a folder that has no single place on disk, so a text for all
    // scanned folders stands in.
    locationText_->setText(path.empty() ? tr("全部扫描过的文件夹") : qs(path));
    locationText_->setToolTip(tr("大小：%1，共 %2 个文件")
                                  .arg(sizeText(tree_->folder(zoom_->folder()).size))
                                  .arg(tree_->folder(zoom_->folder()).fileCount));
}

void SpaceMapWindow::closeEvent(QCloseEvent* event) {
    // The timer is stopped first so that it cannot start a build while the jobs are being closed.
    // All this comes before the base class handles the event, as the window may be set to delete
    // itself on close.
    firstBuild_->stop();
    jobs_->close();
    renderer_->cancel();
    QWidget::closeEvent(event);
}

}  // namespace foldrune
