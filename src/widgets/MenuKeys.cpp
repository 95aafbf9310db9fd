// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/MenuKeys.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace foldrune {

void setMenuKeys(QAction* item, const QString& keys, QWidget* window, QWidget* focusList) {
    item->setShortcuts(QKeySequence::listFromString(keys, QKeySequence::PortableText));
    // A shortcut is live where its item is added: the list, or the window.
    QWidget* scope = focusList ? focusList : window;
    item->setShortcutContext(focusList ? Qt::WidgetShortcut : Qt::WindowShortcut);
    scope->addAction(item);
}

}  // namespace foldrune
