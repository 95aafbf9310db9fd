#include "subfolders/ui/WindowParts.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "util/ReportListModel.h"
#include "util/ui/ReportView.h"

namespace foldrune {

QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAccessibleName(caption);
    return button;
}

QLineEdit* makeFolderBox(const QString& folder, QWidget* parent) {
    auto* box = new QLineEdit(folder, parent);
    box->setObjectName(QStringLiteral("Text1"));
    box->setReadOnly(true);
    box->setAccessibleName(QStringLiteral("父文件夹"));
    return box;
}

std::pair<ReportView*, ReportListModel*> makeList(ReportList& rows, bool checkable, QWidget* parent) {
    auto* view = new ReportView(parent);
    view->setObjectName(QStringLiteral("Lv1"));
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* model = new ReportListModel(rows, checkable, parent);
    view->setModel(model);
    model->attach(view->selectionModel());
    return {view, model};
}

void addItem(QMenu* menu, const char* name, const char* caption) {
    QAction* item = menu->addAction(QString::fromUtf8(caption));
    item->setObjectName(QString::fromUtf8(name));
    item->setEnabled(false);
}

}  // namespace foldrune
