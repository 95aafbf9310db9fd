// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace foldrune {

// Controls of the windows, each given its control name as objectName.
QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent);
// A button that never becomes a dialog's default by taking the focus; its accessible name is its
// caption.
QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent);

}  // namespace foldrune
