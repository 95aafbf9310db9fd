// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <utility>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

namespace foldrune {

class ReportList;
class ReportListModel;
class ReportView;

// Text1: the parent folder, read-only.
QLineEdit* makeFolderBox(const QString& folder, QWidget* parent);
// Lv1: a report view over rows, several rows selectable at once.
std::pair<ReportView*, ReportListModel*> makeList(ReportList& rows, bool checkable, QWidget* parent);
// A popup item named as its command; the caption (marked for translation in the context
// "foldrune::SubfolderWindows") is shown in the interface's language.
void addItem(QMenu* menu, const char* name, const char* caption);
// The popup LV1 of a subfolder window, whose submenu "查看该目录下" starts with the two items that
// open new windows; answers the popup and that submenu.
std::pair<QMenu*, QMenu*> makePopup(QWidget* owner);

}  // namespace foldrune
