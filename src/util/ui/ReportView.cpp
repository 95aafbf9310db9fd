#include "util/ui/ReportView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace foldrune {

ReportView::ReportView(QWidget* parent) : QTreeView(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setTextElideMode(Qt::ElideRight);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setResizeContentsPrecision(1000);
    setIconSize(QSize(16, 16));
}

void ReportView::mousePressEvent(QMouseEvent* event) {
    QTreeView::mousePressEvent(event);
    if (event->button() == Qt::RightButton) Q_EMIT rightPressed(event->globalPosition().toPoint());
}

void ReportView::keyPressEvent(QKeyEvent* event) {
    QTreeView::keyPressEvent(event);
    Q_EMIT keyPressed(event->key());
}

}  // namespace foldrune
