// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/ui/frmAbout.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "shell/Prompter.h"
#include "text/Translate.h"
#include "widgets/Controls.h"
#include "widgets/Fonts.h"

namespace foldrune {

namespace {

// Builds the about box from ready-made texts and handles its two buttons. The constructor creates
// the labels and buttons and nests the layouts, showEvent sets focus and position once the box has
// its size, and systemInfoClicked calls the starter handed in and reports a failure through the
// prompter. The text lines all come from makeTextLabel, which lets the user select them with the
// mouse.
QLabel* makeTextLabel(const char* name, const std::string& text, QWidget* parent) {
    QLabel* label = makeLabel(QString::fromUtf8(name), QString::fromStdString(text), parent);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QFrame* etchedLine(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

// Each widget has the dialog as its parent, so Qt deletes it with the box. The inner layouts start
// without a parent and get an owner when they are added to an outer one, ending at the dialog's
// own layout.
frmAbout::frmAbout(const AboutTexts& texts, Prompter& prompter, StartSystemInfo startSystemInfo,
                   QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      prompter_(prompter),
      startSystemInfo_(std::move(startSystemInfo)) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QString::fromStdString(texts.caption));
    setFont(windowFont());

    auto* picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    // The parent's window icon is used when there is a parent and it has one; otherwise the
    // style's folder icon fills the place.
    const QIcon icon = parent && !parent->windowIcon().isNull() ? parent->windowIcon()
                                                                : style()->standardIcon(QStyle::SP_DirIcon);
    picIcon->setPixmap(icon.pixmap(48, 48));
    picIcon->setAlignment(Qt::AlignTop);

    QLabel* lblTitle = makeTextLabel("lblTitle", texts.title, this);
    // 18 pt beside the designed 9 pt: twice the window font, whatever size the desktop chose.
    QFont titleFont = windowFont();
    titleFont.setPointSizeF(18 * fontScale(titleFont));
    lblTitle->setFont(titleFont);
    lblTitle->setAlignment(Qt::AlignCenter);

    auto* text = new QVBoxLayout;
    text->addWidget(lblTitle);
    text->addWidget(makeTextLabel("lblVersion", texts.version, this));
    // The system name can be selected and copied from the keyboard too.
    QLabel* label5 = makeTextLabel("Label5", texts.system, this);
    label5->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label5->setFocusPolicy(Qt::StrongFocus);
    text->addWidget(label5);
    text->addWidget(makeTextLabel("lblDescription", texts.description, this));
    text->addWidget(makeTextLabel("Label1", texts.webAddress, this));
    // The stretch takes spare height, keeping the text lines together at the top.
    text->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addWidget(picIcon);
    top->addLayout(text, 1);

    cmdOK_ = new QPushButton(tr("确定"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    // As the default button it also answers Enter.
    cmdOK_->setDefault(true);
    cmdSysInfo_ = new QPushButton(tr("系统信息(&S)..."), this);
    cmdSysInfo_->setObjectName(QStringLiteral("cmdSysInfo"));
    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);
    // Unlike the other button this one leaves the box open, so the user returns to it after the
    // tool starts or fails.
    connect(cmdSysInfo_, &QPushButton::clicked, this, &frmAbout::systemInfoClicked);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(makeTextLabel("lblDisclaimer", texts.disclaimer, this), 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdSysInfo_);
    bottom->addLayout(buttons);

    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(etchedLine(this));
    all->addWidget(etchedLine(this));
    all->addLayout(bottom);
    // Ties the dialog to the layout's size hint: the user cannot resize it, and longer texts make
    // it larger.
    all->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(420);
}

void frmAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The box opens with 确定 focused, before the selectable system-name line.
    cmdOK_->setFocus(Qt::OtherFocusReason);
    // Centres the box in the area left free by panels. With 1920x1040 available from 0,0 and a box
    // of 420x200, the centres are (959,519) and (209,99), so it moves to (750,420).
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void frmAbout::systemInfoClicked() {
    // An unset starter is not called and counts as a failure, so the user gets the message in that
    // case too.
    if (!startSystemInfo_ || !startSystemInfo_())
        prompter_.error(translated("foldrune::About", kSystemInfoUnavailable));
}

}  // namespace foldrune
