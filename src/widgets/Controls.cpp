// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Controls.h"

#include <QLabel>
#include <QPushButton>

namespace foldrune {

QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Set once from the caption as passed, so an & mnemonic mark stays in it and a later setText()
    // must be matched by another setAccessibleName().
    button->setAccessibleName(caption);
    button->setAutoDefault(false);
    return button;
}

}  // namespace foldrune
