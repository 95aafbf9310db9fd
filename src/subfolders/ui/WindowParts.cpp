// SPDX-License-Identifier: GPL-3.0-or-later
#include "subfolders/ui/WindowParts.h"

#include <QtGlobal>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "context/WindowJobs.h"
#include "report/ReportListModel.h"
#include "report/ui/ReportView.h"

namespace foldrune {

QLineEdit* makeFolderBox(const QString& folder, QWidget* parent) {
    auto* box = new QLineEdit(folder, parent);
    box->setObjectName(QStringLiteral("Text1"));
    box->setReadOnly(true);
    // The box has no visible text of its own that tells its purpose, so it is named for screen
    // readers.
    box->setAccessibleName(QCoreApplication::translate("foldrune::SubfolderWindows", "父文件夹"));
    return box;
}

std::pair<ReportView*, ReportListModel*> makeList(ReportList& rows, bool checkable, QWidget* parent) {
    auto* view = new ReportView(parent);
    view->setObjectName(QStringLiteral("Lv1"));
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* model = new ReportListModel(rows, checkable, parent);
    view->setModel(model);
    // The order matters: setModel gives the view a new selection model, so attaching earlier would
    // tie the rows to the one being replaced.
    model->attach(view->selectionModel());
    return {view, model};
}

void addItem(QMenu* menu, const char* name, const char* caption) {
    QAction* item = menu->addAction(QCoreApplication::translate("foldrune::SubfolderWindows", caption));
    // The object name ties the item to the command of the same name, and fDirList also finds items
    // by it to set their keys. It must match the command's name exactly.
    item->setObjectName(QString::fromUtf8(name));
    // An item starts disabled and cannot be chosen before it has been enabled for its command.
    item->setEnabled(false);
}

std::pair<QMenu*, QMenu*> makePopup(QWidget* owner) {
    auto* popup = new QMenu(QStringLiteral("LV1"), owner);
    popup->setObjectName(QStringLiteral("menuLV1"));
    QMenu* under = popup->addMenu(QCoreApplication::translate("foldrune::SubfolderWindows", "查看该目录下"));
    under->setObjectName(QStringLiteral("menu查看该目录下"));
    // The submenu and the action that opens it carry the same name, so a lookup by name finds
    // either, depending on the type asked for.
    under->menuAction()->setObjectName(QStringLiteral("menu查看该目录下"));
    // The macro merely marks the caption for the translation files; addItem looks up the
    // translation when the item is made.
    addItem(under, "menu全部子文件夹", QT_TRANSLATE_NOOP("foldrune::SubfolderWindows", "全部子文件夹"));
    addItem(under, "menu全部空子文件夹", QT_TRANSLATE_NOOP("foldrune::SubfolderWindows", "全部空子文件夹"));
    return {popup, under};
}

}  // namespace foldrune
