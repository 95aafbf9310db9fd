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

// Controls of the subfolder windows, each given its control name as objectName.
QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent);
QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent);
// Text1: the parent folder, read-only.
QLineEdit* makeFolderBox(const QString& folder, QWidget* parent);
// Lv1: a report view over rows, several rows selectable at once.
std::pair<ReportView*, ReportListModel*> makeList(ReportList& rows, bool checkable, QWidget* parent);
// A popup item named as its command.
void addItem(QMenu* menu, const char* name, const char* caption);

}  // namespace foldrune
