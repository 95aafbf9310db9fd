// SPDX-License-Identifier: GPL-3.0-or-later
#include "copymove/ui/fCopyMove.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <climits>
#include <memory>

#include "context/AppContext.h"
#include "copymove/MoveSettings.h"
#include "fs/Names.h"
#include "fs/Paths.h"
#include "shell/BrowseForFolder.h"
#include "shell/Prompter.h"
#include "text/Trim.h"
#include "widgets/Controls.h"

namespace foldrune {

namespace {

// A dialog that asks for a destination folder and a same-name policy, then copies or moves the
// listed files as a background job. load fills it from the saved history and settings; 执行 checks
// the folder, saves the choices and hands runMove to the JobRunner. Progress comes back through
// jobs.post, and finish resets the controls at the end. mRunning and stop_ tie the buttons, the
// job and closing together: a stop is only requested, and mRunning is cleared at that request,
// before the job has ended.
QString fromBytes(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

fCopyMove::fCopyMove(AppContext& context, std::string historyFile, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      context_(context),
      historyFile_(std::move(historyFile)) {
    setObjectName(QStringLiteral("fCopyMove"));
    setModal(true);

    auto* label1 = makeLabel(QStringLiteral("Label1"), tr("目的文件夹："), this);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    // Typed text never becomes an entry by itself; the entries come from history_ through
    // showHistory.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setMinimumContentsLength(40);
    // The text is what the user typed or picked: no inline completion, and the popup that offers
    // remembered folders matches with letter case, as the file system does.
    auto* completer = new QCompleter(Combo1->model(), Combo1);
    completer->setCaseSensitivity(Qt::CaseSensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    Combo1->setCompleter(completer);
    label1->setBuddy(Combo1);
    Command3 = makeButton(QStringLiteral("Command3"), tr("浏览"), this);

    auto* frame = new QGroupBox(tr("如果同名文件已经存在"), this);
    frame->setObjectName(QStringLiteral("policyFrame"));
    auto* options = new QVBoxLayout(frame);
    auto* group = new QButtonGroup(this);
    // Option1 is indexed by policy number, as are the button ids, so entry 0 is not filled here.
    for (int i = 1; i <= kPolicyCount; ++i) {
        Option1[i] = new QRadioButton(
            QCoreApplication::translate("foldrune::SameNamePolicy", policyCaption(i)), frame);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        group->addButton(Option1[i], i);
        options->addWidget(Option1[i]);
        // Changing from 4 to 2 signals both buttons; the one switched off is ignored, so mOpIndex
        // ends as 2 in whichever order they arrive.
        connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                mOpIndex = i;
        });
    }
    Option1[mOpIndex]->setChecked(true);

    auto* label4 = makeLabel(QStringLiteral("Label4"), tr("当前文件："), this);
    Label3 = makeLabel(QStringLiteral("Label3"), QString(), this);
    Label3->setFrameShape(QFrame::Panel);
    Label3->setFrameShadow(QFrame::Sunken);
    // A file name may contain markup such as "<b>"; plain text shows it as it is.
    Label3->setTextFormat(Qt::PlainText);
    auto* label2 = makeLabel(QStringLiteral("Label2"), tr("进度;"), this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);
    Command1 = makeButton(QStringLiteral("Command1"), tr("开始"), this);
    Command2 = makeButton(QStringLiteral("Command2"), tr("关闭"), this);

    auto* layout = new QVBoxLayout(this);
    auto* destination = new QHBoxLayout;
    destination->addWidget(label1);
    destination->addWidget(Combo1, 1);
    destination->addWidget(Command3);
    layout->addLayout(destination);
    layout->addWidget(frame);
    auto* current = new QHBoxLayout;
    current->addWidget(label4);
    current->addWidget(Label3, 1);
    layout->addLayout(current);
    auto* progress = new QHBoxLayout;
    progress->addWidget(label2);
    progress->addWidget(ProgressBar1, 1);
    layout->addLayout(progress);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Command3, &QPushButton::clicked, this, &fCopyMove::browse);
    connect(Command1, &QPushButton::clicked, this, &fCopyMove::startOrStop);
    // reject ends in done, which holds the closing back while mRunning is set.
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

fCopyMove::~fCopyMove() = default;

void fCopyMove::load() {
    if (移动文件)
        setWindowTitle(tr("移动文件..."));
    // When nothing could be loaded, history_ keeps what it had.
    if (std::optional<DestinationHistory> loaded = LoadComboList(historyFile_))
        history_ = std::move(*loaded);
    showHistory();
    const MoveSettings settings = loadMoveSettings(context_.settings());
    目的文件夹 = settings.目的文件夹;
    Combo1->setEditText(fromBytes(目的文件夹));
    FitComboDropWidth();
    // Set directly as well, because checking a button that is already checked sends no toggled
    // signal.
    mOpIndex = static_cast<int>(settings.policy);
    Option1[mOpIndex]->setChecked(true);
}

void fCopyMove::showHistory() {
    // Clearing and refilling the combo box changes its edit text, so what the user typed is put
    // back afterwards.
    const QString text = Combo1->currentText();
    Combo1->clear();
    for (const std::string& item : history_.items())
        Combo1->addItem(fromBytes(item));
    Combo1->setEditText(text);
}

// Sizes the drop-down to its longest entry, within the screen. With a widest entry of 300, ten
// entries and a scroll bar of 15, the width is 322; with 250 pixels left on the screen it becomes
// 250, and a combo box 280 wide raises it to 280.
void fCopyMove::FitComboDropWidth() {
    const QFontMetrics metrics(Combo1->font());
    int widest = 0;
    for (int i = 0; i < Combo1->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(Combo1->itemText(i)));
    int width = widest + 7;
    if (Combo1->count() > 8)
        width += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (const QScreen* where = Combo1->screen()) {
        // Measured from the combo box's left edge to the right edge of the screen, so it depends
        // on where the dialog stands; a result of 0 or less is ignored.
        const int room = where->geometry().right() - Combo1->mapToGlobal(QPoint(0, 0)).x();
        if (room > 0)
            width = std::min(width, room);
    }
    // The drop-down is never narrower than the combo box itself.
    Combo1->view()->setMinimumWidth(std::max(width, Combo1->width()));
}

// Changes only the text in the box; the settings and the history take the folder when 执行 runs.
void fCopyMove::browse() {
    std::string text = BrowseForFolder(context_.picker(), this, Combo1->currentText().toStdString(),
                                       tr("请选择要浏览的文件夹:").toStdString());
    text = fs::withTrailingSlash(text);
    Combo1->setEditText(fromBytes(text));
}

void fCopyMove::startOrStop() {
    if (mRunning) {
        // Only a request: the run ends before the next file, or inside the current one.
        mRunning = false;
        stop_ = true;
        Command1->setText(tr("开始"));
        return;
    }
    执行(true);
}

void fCopyMove::执行(bool 显示信息) {
    // mRunning alone does not tell that the last job is over, since startOrStop clears it when it
    // asks for the stop.
    if (mRunning || context_.busy())
        return;
    // A destination is a whole path; a relative text would land wherever the program was started.
    const std::string typed = Combo1->currentText().toStdString();
    // An empty path stands for failure: "" and "photos" get it without a folder being made, and
    // share the error message below.
    MadeFolder made = typed.empty() || typed.front() != '/' ? MadeFolder{} : makeFolderPathOpen(typed);
    std::string text = made.path;
    Combo1->setEditText(fromBytes(text));
    if (text.empty()) {
        context_.prompter().error(tr("创建文件夹出错！").toStdString());
        return;
    }
    text = fs::withTrailingSlash(text);
    Combo1->setEditText(fromBytes(text));
    目的文件夹 = text;
    // Saved before the run, so the choices are remembered even if it fails or is stopped.
    saveMoveSettings(context_.settings(), MoveSettings{目的文件夹, policy()});
    const std::string trimmed(trimSpaces(text));
    if (!history_.contains(trimmed)) {
        history_.add(trimmed);
        showHistory();
    }
    SaveComboList(history_, historyFile_);
    Label3->clear();

    // Shared, because the job outlives this call. The request takes over the descriptor of the
    // folder opened above, so made.fd must not be used after this.
    auto request =
        std::make_shared<MoveRequest>(MoveRequest{文件全路径集合, 目的文件夹, policy(), 移动文件, scanRoots,
                                                  std::make_shared<const fs::UniqueFd>(std::move(made.fd))});
    auto summary = std::make_shared<MoveSummary>();
    // Must come before the start: a true left by the last stop would end the new run too.
    stop_ = false;
    mRunning = true;
    Command1->setText(tr("停止"));
    ProgressBar1->setValue(0);
    JobRunner& jobs = context_.jobs();
    MoveProgress progress;
    // The callbacks are called from within runMove, so they post their widget updates rather than
    // make them there. The maximum is one more than the total: with 10 files it is 11, and
    // position 10 does not yet fill the bar. Both values are capped because the bar takes an int.
    progress.started = [this, &jobs](std::size_t total) {
        jobs.post([this, total] {
            ProgressBar1->setMaximum(static_cast<int>(std::min<std::size_t>(total + 1, INT_MAX)));
        });
    };
    progress.file = [this, &jobs](std::size_t position, const std::string& name) {
        // The name is captured by value, since the posted function may run after the reference has
        // ended. An empty name leaves the last one showing.
        jobs.post([this, position, name] {
            ProgressBar1->setValue(static_cast<int>(std::min<std::size_t>(position, INT_MAX)));
            if (!name.empty())
                Label3->setText(fromBytes(name));
        });
    };
    const bool started =
        jobs.start([this, request, summary, progress,
                    options = moveOptions_] { *summary = runMove(*request, stop_, progress, options); },
                   [this, summary, 显示信息] {
                       lastRun_ = *summary;
                       finish(显示信息 && summary->considered > 0);
                   });
    // A job that was not started has no result to show, but the button and mRunning must still be
    // put back.
    if (!started)
        finish(false);
}

void fCopyMove::finish(bool 显示信息) {
    ProgressBar1->setValue(0);
    Label3->clear();
    Command1->setText(tr("开始"));
    // Must be cleared before done is called below, which would otherwise ask for another stop and
    // not close.
    mRunning = false;
    if (显示信息)
        context_.prompter().information(moveDoneMessage(lastRun_));
    // Sent before a postponed close, so receivers still find 文件全路径集合 filled; done clears it.
    Q_EMIT runEnded();
    if (closeWhenEnded_) {
        closeWhenEnded_ = false;
        done(QDialog::Rejected);
    }
}

// During a run the result passed in is dropped: finish calls this again with Rejected once the run
// has ended.
void fCopyMove::done(int result) {
    if (mRunning) {
        // Closing during a run ends the run first, then closes.
        stop_ = true;
        closeWhenEnded_ = true;
        return;
    }
    文件全路径集合.clear();
    QDialog::done(result);
}

void fCopyMove::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const QScreen* where = parentWidget() ? parentWidget()->screen() : screen();
    if (where) {
        // The frame includes the title bar, so the window is centred as a whole, on the parent's
        // screen if there is a parent.
        QRect frame = frameGeometry();
        frame.moveCenter(where->availableGeometry().center());
        move(frame.topLeft());
    }
    // Measured again because the move changes the room to the right of the combo box.
    FitComboDropWidth();
}

}  // namespace foldrune
