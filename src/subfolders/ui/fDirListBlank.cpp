// SPDX-License-Identifier: GPL-3.0-or-later
#include "subfolders/ui/fDirListBlank.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include "context/AppContext.h"
#include "context/WindowJobs.h"
#include "filelist/ApplyScan.h"
#include "report/ui/ReportView.h"
#include "shell/Prompter.h"
#include "subfolders/SubfolderScan.h"
#include "subfolders/ui/SubfolderWindows.h"
#include "subfolders/ui/WindowParts.h"
#include "text/Translate.h"
#include "widgets/Controls.h"
#include "widgets/Twips.h"
#include "widgets/WindowPlacement.h"

namespace foldrune {

fDirListBlank::fDirListBlank(AppContext& context, SubfolderWindows& windows, std::string folder,
                             QWidget* parent)
    : SubfolderWindow(context, windows, std::move(folder), QStringLiteral("fDirListBlank"), parent,
                      Qt::Window) {
    buildControls();
    buildPopup();
    bindPopup(QT_TRANSLATE_NOOP("foldrune::SubfolderWindows", "导出空子文件夹列表"),
              QT_TRANSLATE_NOOP("foldrune::SubfolderWindows", "空子文件夹列表.csv"));
    setWindowTitle(QCoreApplication::translate("foldrune::SubfolderWindows", kEmptyWindowCaption)
                       .arg(QString::fromStdString(folder_)));
    placeCentred(this, 9000, 6600);

    // The window is on the screen before the walk starts; while another operation runs, the scan
    // waits until the worker is free.
    timer1_ = jobs_->startSoon(this, QStringLiteral("Timer1"), [this] { return 扫描(); });
}

void fDirListBlank::buildControls() {
    auto* grid = new QGridLayout(this);
    grid->addWidget(makeLabel(QStringLiteral("Label1"), tr("父文件夹："), this), 0, 0);
    grid->addWidget(makeFolderBox(QString::fromStdString(folder_), this), 0, 1, 1, 3);
    grid->addWidget(makeLabel(QStringLiteral("Label2"), tr("空的子文件夹列表："), this), 1, 0);
    label3_ = makeLabel(QStringLiteral("Label3"), QStringLiteral("0"), this);
    auto* counts = new QHBoxLayout;
    counts->addWidget(label3_);
    counts->addSpacing(twipsToPixels(this, 300));
    counts->addWidget(makeWaitNote(*jobs_, this));
    counts->addStretch(1);
    grid->addLayout(counts, 1, 1);
    auto* command4 = makeButton(QStringLiteral("Command4"), tr("停止"), this);
    command3_ = makeButton(QStringLiteral("Command3"), tr("扫描空子文件夹"), this);
    grid->addWidget(command4, 1, 2);
    grid->addWidget(command3_, 1, 3);

    buildList(/*checkable=*/false, tr("空的子文件夹列表"));
    grid->addWidget(lv1_, 2, 0, 1, 4);
    grid->setRowStretch(2, 1);

    check1_ = new QCheckBox(tr("全选"), this);
    check1_->setObjectName(QStringLiteral("Check1"));
    command1_ = makeButton(QStringLiteral("Command1"), tr("删除选中项"), this);
    auto* command2 = makeButton(QStringLiteral("Command2"), tr("取消"), this);
    grid->addWidget(check1_, 3, 0);
    grid->addWidget(command1_, 3, 2);
    grid->addWidget(command2, 3, 3);
    // A wider window widens the folder box and the buttons alike.
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);

    connect(command4, &QPushButton::clicked, this, &fDirListBlank::停止);
    connect(command3_, &QPushButton::clicked, this, &fDirListBlank::扫描空子文件夹);
    connect(command1_, &QPushButton::clicked, this, &fDirListBlank::删除选中项);
    connect(command2, &QPushButton::clicked, this, &QWidget::close);
    // Escape does what 取消 does; a running walk stops first.
    connect(new QShortcut(QKeySequence::Cancel, this), &QShortcut::activated, this, &QWidget::close);
    connect(check1_, &QCheckBox::toggled, this, [this](bool on) { rows_.selectAll(on); });
    // The scan and delete buttons rest while any operation runs; stop and cancel stay live.
    const auto idle = [this](bool busy) {
        command1_->setEnabled(!busy);
        command3_->setEnabled(!busy);
    };
    connect(&context_.jobs(), &JobRunner::busyChanged, this, idle);
    idle(context_.busy());
}

bool fDirListBlank::扫描() {
    if (context_.busy())
        return false;
    // The rows are made on the worker and handed over in one piece; a stop pressed during the
    // walk ends the listing after its first row.
    auto staged = std::make_shared<EmptyFolderList>();
    auto leftOut = std::make_shared<std::uint64_t>(0);
    const std::string folder = folder_;
    StatusText& status = context_.status();
    std::atomic<bool>& stop = context_.stopFlag();
    const bool started = jobs_->start(
        [folder, staged, leftOut, &status, &stop] {
            FoundFolders found = findEmptySubfolders(folder, stop, status);
            *leftOut = found.leftOut;
            listFolders(*staged, std::move(found.folders), folder, &stop);
        },
        [this, staged, leftOut] { showScan(*staged, *leftOut); });
    if (started) {
        timer1_->stop();  // a scan started by hand serves as the first one
        context_.status().setNow(QString::fromUtf8(kScanStartStatus));
    }
    return started;
}

void fDirListBlank::扫描空子文件夹() {
    扫描();
    check1_->setChecked(false);
}

void fDirListBlank::删除选中项() {
    if (context_.busy())
        return;
    // A folder that received an entry since the scan stays, and keeps its row.
    const std::size_t selected = rows_.selectedCount();
    const std::size_t removed = deleteSelectedFolders(rows_, windows_.trashEmpty(scanRoot()));
    label3_->setText(QString::number(rows_.count()));
    if (removed < selected)
        context_.prompter().error(notDeletedText(selected - removed));
    check1_->setChecked(false);
    扫描空子文件夹();
}

void fDirListBlank::closeEvent(QCloseEvent* event) {
    timer1_->stop();
    SubfolderWindow::closeEvent(event);
}

}  // namespace foldrune
