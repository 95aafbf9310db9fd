// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QAction;
class QWidget;

namespace foldrune {

// Gives a menu item its keys ("Del", "Return; Enter"), shown beside its caption. With a focus list,
// the keys work only while that list has the focus, so one key may stand for different items in
// different lists; without one, anywhere in window (also for an item of a popup menu that no menu
// bar holds).
void setMenuKeys(QAction* item, const QString& keys, QWidget* window, QWidget* focusList = nullptr);

}  // namespace foldrune
