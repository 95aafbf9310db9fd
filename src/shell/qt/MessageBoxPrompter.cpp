// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt/MessageBoxPrompter.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <algorithm>

#include "shell/AppInfo.h"
#include "widgets/Twips.h"

namespace foldrune {

namespace {

// The least width of a box, in twips: a box of a short text ("OK") is wide enough for its caption
// to show whole beside the title bar's buttons.
constexpr int kLeastWidth = 3600;

QMessageBox::StandardButton ask(QWidget* owner, QMessageBox::Icon icon, const std::string& text,
                                QMessageBox::StandardButtons buttons) {
    // Without an owner of its own, a box opens over the window the user is working in.
    QMessageBox box(icon, QString::fromUtf8(kAppTitle), QString::fromStdString(text), buttons,
                    owner ? owner : QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    // A message box sizes itself to its text; a row spanning its layout keeps it wider.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int least = std::max(twipsToPixels(&box, kLeastWidth),
                                   box.fontMetrics().horizontalAdvance(box.windowTitle()) * 2);
        grid->addItem(new QSpacerItem(least, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(),
                      0, 1, grid->columnCount());
    }
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void MessageBoxPrompter::error(const std::string& text) {
    ask(owner_, QMessageBox::Critical, text, QMessageBox::Ok);
}

bool MessageBoxPrompter::question(const std::string& text) {
    return ask(owner_, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void MessageBoxPrompter::information(const std::string& text) {
    ask(owner_, QMessageBox::Information, text, QMessageBox::Ok);
}

}  // namespace foldrune
