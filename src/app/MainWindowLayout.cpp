// Placement of the main window's controls: 调整界面 and the resize handler.
#include <QLabel>
#include <QResizeEvent>
#include <QStatusBar>

#include "app/MainWindow.h"
#include "app/context/BusyPanel.h"
#include "filelist/ui/HeaderStrip.h"
#include "util/ui/ReportView.h"
#include "util/ui/Twips.h"

namespace foldrune {

namespace {

// Centres a panel over a list.
void centreOver(QWidget* panel, const QWidget* list) {
    panel->move(list->x() + (list->width() - panel->width()) / 2,
                list->y() + (list->height() - panel->height()) / 2);
}

}  // namespace

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == area_ && event->type() == QEvent::Resize)
        onResize();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::onResize() {
    if (isMinimized() || !area_)
        return;
    picture1_->raise();
    picture3_->raise();
    // Every resize puts the split back at one third of the height.
    p1_->setGeometry(0, area_->height() / 3, area_->width(), twipsToPixels(this, 150));
    调整界面();
}

void MainWindow::调整界面() {
    // Lengths are those of the designed form, in twips, measured in the window's client area.
    const auto px = [this](double twips) { return twipsToPixels(this, twips); };
    const int w = area_->width();
    const int h = area_->height();

    label1_->move(px(120), px(105));
    label1_->adjustSize();
    label2_->move(label1_->x() + label1_->width() + px(60), px(105));
    label2_->adjustSize();

    // Each step stands alone: a list that would get no positive height keeps its previous size.
    const int lv2Top = px(375);
    const int lv2Height = p1_->y() - lv2Top - px(20);
    if (lv2Height > 0 && w > px(100))
        lv2_->setGeometry(px(50), lv2Top, w - px(100), lv2Height);

    picture2_->setGeometry(0, p1_->y() + p1_->height() + px(50), w, px(330));

    const int lv1Top = picture2_->y() + picture2_->height() + px(20);
    const int lv1Height = h - lv1Top - px(50);
    if (lv1Height > 0 && w > px(100))
        lv1_->setGeometry(px(50), lv1Top, w - px(100), lv1Height);

    centreOver(picture1_, lv1_);
    centreOver(picture3_, lv2_);
}

}  // namespace foldrune
