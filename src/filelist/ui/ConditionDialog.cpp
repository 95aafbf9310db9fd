// SPDX-License-Identifier: GPL-3.0-or-later
#include "filelist/ui/ConditionDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace foldrune {

namespace {

// What the dialog showed when it was last confirmed, for the next time in this session.
struct Remembered {
    // remember() fills this struct by position, so the order of the fields must match the list
    // there.
    bool olderOn = false;
    int olderDays = 30;
    bool largerOn = false;
    double largerAmount = 100;
    int largerUnit = 1;  // MB
    bool smallerOn = false;
    double smallerAmount = 1;
    int smallerUnit = 0;  // KB
    bool nameOn = false;
    QString namePattern;
    bool folderOn = false;
    QString folderText;
};
// One function-local instance is shared by every dialog of the process and built with the defaults
// above on first use.
Remembered& remembered() {
    static Remembered state;
    return state;
}

// The caption arrives as an untranslated literal, marked at the call with QT_TRANSLATE_NOOP, and
// is looked up here. The context string must be the same in both places or the translation is not
// found.
QCheckBox* makeCheck(QWidget* parent, const char* caption, const char* name) {
    auto* box = new QCheckBox(QCoreApplication::translate("foldrune::ConditionDialog", caption), parent);
    box->setObjectName(QString::fromUtf8(name));
    return box;
}

// A control that follows its check box: usable only while the box is ticked.
void follow(QCheckBox* on, QWidget* control) {
    // toggled fires only on a change, so the starting state has to be set by hand.
    control->setEnabled(on->isChecked());
    QObject::connect(on, &QCheckBox::toggled, control, &QWidget::setEnabled);
}

}  // namespace

ConditionDialog::ConditionDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("selectByConditionDialog"));
    setWindowTitle(tr("按条件选择文件"));
    auto* grid = new QGridLayout;

    olderOn_ =
        makeCheck(this, QT_TRANSLATE_NOOP("foldrune::ConditionDialog", "存在时间超过（天）："), "olderOn");
    olderDays_ = new QSpinBox(this);
    olderDays_->setObjectName(QStringLiteral("olderDays"));
    // The range has to be set before recall(), because setValue() cuts a value to the current
    // range and a spin box starts with a maximum of 99.
    olderDays_->setRange(0, 100000);
    grid->addWidget(olderOn_, 0, 0);
    grid->addWidget(olderDays_, 0, 1);

    larger_ = makeSizeRow(QT_TRANSLATE_NOOP("foldrune::ConditionDialog", "大小大于："), "larger");
    smaller_ = makeSizeRow(QT_TRANSLATE_NOOP("foldrune::ConditionDialog", "大小小于："), "smaller");
    // The size rows fill grid rows 1 and 2, between the age row at 0 and the name row at 3.
    for (const auto& [row, size] : {std::pair{1, &larger_}, std::pair{2, &smaller_}}) {
        grid->addWidget(size->on, row, 0);
        grid->addWidget(size->amount, row, 1);
        grid->addWidget(size->unit, row, 2);
    }

    nameOn_ = makeCheck(this, QT_TRANSLATE_NOOP("foldrune::ConditionDialog", "文件名匹配（可用 * 和 ?）："),
                        "nameOn");
    namePattern_ = new QLineEdit(this);
    namePattern_->setObjectName(QStringLiteral("namePattern"));
    namePattern_->setPlaceholderText(tr("例如 *.tmp"));
    grid->addWidget(nameOn_, 3, 0);
    // The field spans columns 1 and 2, as this row has no unit box.
    grid->addWidget(namePattern_, 3, 1, 1, 2);

    folderOn_ = makeCheck(this, QT_TRANSLATE_NOOP("foldrune::ConditionDialog", "所在目录包含："), "folderOn");
    folderText_ = new QLineEdit(this);
    folderText_->setObjectName(QStringLiteral("folderText"));
    grid->addWidget(folderOn_, 4, 0);
    grid->addWidget(folderText_, 4, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("选择"), QDialogButtonBox::AcceptRole)
        ->setObjectName(QStringLiteral("selectButton"));
    buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cancelButton"));
    // The state is stored only on confirmation, so cancelling keeps what was confirmed before.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        remember();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    // The remembered ticks must be in place before follow() reads them for the starting state of
    // each control.
    recall();
    follow(olderOn_, olderDays_);
    for (const SizeRow* size : {&larger_, &smaller_}) {
        follow(size->on, size->amount);
        follow(size->on, size->unit);
    }
    follow(nameOn_, namePattern_);
    follow(folderOn_, folderText_);
}

ConditionDialog::SizeRow ConditionDialog::makeSizeRow(const char* caption, const char* name) {
    // Braces evaluate from left to right, so the widgets are created as check box, amount, unit,
    // which is also their default tab order. The temporary name string lives until the whole
    // declaration is done, and makeCheck() copies it into a QString.
    SizeRow row{makeCheck(this, caption, (std::string(name) + "On").c_str()), new QDoubleSpinBox(this),
                new QComboBox(this)};
    row.amount->setObjectName(QString::fromUtf8(name) + QStringLiteral("Amount"));
    // A double spin box starts with a maximum of 99.99, which would cut the default amount of 100
    // in recall().
    row.amount->setRange(0, 1e9);
    row.amount->setDecimals(2);
    row.unit->setObjectName(QString::fromUtf8(name) + QStringLiteral("Unit"));
    // conditions() casts the index to SizeUnit and Remembered stores it as a number, so the order
    // of these items must follow that enum: 1 is MB in both.
    row.unit->addItems({QStringLiteral("KB"), QStringLiteral("MB"), QStringLiteral("GB")});
    return row;
}

// A row that is not ticked leaves its field as SelectConditions initialises it, whatever its
// controls hold. With 1.5 and MB in a ticked larger row, sizeInBytes() gets 1.5 and index 1.
SelectConditions ConditionDialog::conditions() const {
    SelectConditions c;
    if (olderOn_->isChecked())
        c.olderThanDays = olderDays_->value();
    if (larger_.on->isChecked())
        c.largerThan =
            sizeInBytes(larger_.amount->value(), static_cast<SizeUnit>(larger_.unit->currentIndex()));
    if (smaller_.on->isChecked())
        c.smallerThan =
            sizeInBytes(smaller_.amount->value(), static_cast<SizeUnit>(smaller_.unit->currentIndex()));
    if (nameOn_->isChecked())
        c.namePattern = namePattern_->text().toStdString();
    if (folderOn_->isChecked())
        c.folderContains = folderText_->text().toStdString();
    return c;
}

void ConditionDialog::remember() const {
    // Values of unticked rows are kept as well, so a pattern typed earlier is still there when its
    // box is ticked again.
    remembered() =
        Remembered{olderOn_->isChecked(),    olderDays_->value(),           larger_.on->isChecked(),
                   larger_.amount->value(),  larger_.unit->currentIndex(),  smaller_.on->isChecked(),
                   smaller_.amount->value(), smaller_.unit->currentIndex(), nameOn_->isChecked(),
                   namePattern_->text(),     folderOn_->isChecked(),        folderText_->text()};
}

void ConditionDialog::recall() {
    // The reference reads the shared state directly; nothing here writes to it, as remember() runs
    // only from the accept button.
    const Remembered& r = remembered();
    olderOn_->setChecked(r.olderOn);
    olderDays_->setValue(r.olderDays);
    larger_.on->setChecked(r.largerOn);
    larger_.amount->setValue(r.largerAmount);
    larger_.unit->setCurrentIndex(r.largerUnit);
    smaller_.on->setChecked(r.smallerOn);
    smaller_.amount->setValue(r.smallerAmount);
    smaller_.unit->setCurrentIndex(r.smallerUnit);
    nameOn_->setChecked(r.nameOn);
    namePattern_->setText(r.namePattern);
    folderOn_->setChecked(r.folderOn);
    folderText_->setText(r.folderText);
}

}  // namespace foldrune
