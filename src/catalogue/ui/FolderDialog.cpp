// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/ui/FolderDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <cmath>

#include "shell/BrowseForFolder.h"
#include "shell/Prompter.h"
#include "text/Translate.h"
#include "widgets/Controls.h"

namespace foldrune {

namespace {

// 1440 twips to the inch, at the screen's logical resolution.
int twipsToPixels(int twips, int dpi) {
    // The divisor is a floating-point number, so the fraction survives until lround rounds it: at
    // 96 dpi, 1500 twips give 100 pixels and 1510 give 100.67, hence 101.
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

}  // namespace

// Both captions arrive as untranslated source texts and are looked up by tr() here. The widgets
// are created with this dialog as parent, so Qt deletes them with it.
FolderDialog::FolderDialog(const char* caption, const char* confirmCaption, Catalogue& catalogue,
                           FolderPicker& picker, Prompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      catalogue_(catalogue),
      picker_(picker),
      prompter_(prompter) {
    setWindowTitle(tr(caption));
    setModal(true);

    Label1 = new QLabel(tr("文件夹说明："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(tr("文件夹路径："), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Command1 = makeButton(QStringLiteral("Command1"), tr("指定"), this);
    Command2 = makeButton(QStringLiteral("Command2"), tr(confirmCaption), this);
    Command3 = makeButton(QStringLiteral("Command3"), tr("取消"), this);
    // Enter confirms, as the confirm button; Esc cancels, as 取消 (QDialog's own Escape key).
    Command2->setDefault(true);
    // The numbers cross over: Label1 belongs to Text2, the description, and Label2 to Text1, the
    // path. browse() and confirmClicked() depend on the same pairing.
    Label1->setBuddy(Text2);
    Label2->setBuddy(Text1);

    // The description box is the narrower one; the path box runs on to the browse button.
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Text2, 0, 1);
    grid->addWidget(Label2, 1, 0);
    // Spans columns 1 and 2, while the description box has column 1 alone. The stretch factors 3
    // and 1 share the spare width between those columns, which makes the difference in length.
    grid->addWidget(Text1, 1, 1, 1, 2);
    grid->addWidget(Command1, 1, 3);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    grid->addLayout(buttons, 2, 0, 1, 4);

    setFixedSize(twipsToPixels(kWidthTwips, logicalDpiX()), twipsToPixels(kHeightTwips, logicalDpiY()));
    // Each call puts its second widget right after its first, so the calls have to follow the
    // chain from the description box to the cancel button.
    setTabOrder(Text2, Text1);
    setTabOrder(Text1, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);

    connect(Command1, &QPushButton::clicked, this, &FolderDialog::browse);
    connect(Command2, &QPushButton::clicked, this, &FolderDialog::confirmClicked);
    connect(Command3, &QPushButton::clicked, this, &QDialog::reject);
}

void FolderDialog::showEvent(QShowEvent* event) {
    // Done before the base class handles the event, and again at each showing, so a dialog that
    // was moved and hidden comes back centred.
    centreOnScreen();
    QDialog::showEvent(event);
}

void FolderDialog::centreOnScreen() {
    const QScreen* where = parentWidget() ? parentWidget()->screen() : screen();
    if (!where)
        return;
    // Uses the frame rather than the bare contents because move() positions the top left corner of
    // the frame. availableGeometry() leaves out areas reserved by the desktop, such as panels.
    QRect frame = frameGeometry();
    frame.moveCenter(where->availableGeometry().center());
    move(frame.topLeft());
}

void FolderDialog::browse() {
    const Browsed browsed =
        browseFolder(picker_, this, gLastBrowseFolder, translated("foldrune::FolderEdit", kBrowsePrompt));
    // A lone separator from a cancelled browse with nothing before it means an empty box.
    const std::string text = browsed.nothing ? std::string() : browsed.folder;
    Text1->setText(QString::fromStdString(text));
    // An empty result clears the box but leaves gLastBrowseFolder alone, so the next browse is
    // still given the last folder that was really named.
    if (!text.empty())
        gLastBrowseFolder = text;
}

void FolderDialog::confirmClicked() {
    const std::string description = cleanDescription(Text2->text().toStdString());
    // The cleaned text goes back into the box before confirm() gets it, so the user sees the
    // description that is being tested. The path is passed on as typed.
    Text2->setText(QString::fromStdString(description));
    const FolderEditVerdict verdict = confirm(description, Text1->text().toStdString());
    if (const char* refusal = refusalText(verdict))
        prompter_.error(translated("foldrune::FolderEdit", refusal));
    // Any other verdict leaves the dialog open with its texts for correction, even one for which
    // refusalText() returns null and no message appears.
    if (verdict == FolderEditVerdict::Done)
        accept();
}

}  // namespace foldrune
