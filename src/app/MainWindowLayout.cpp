// SPDX-License-Identifier: GPL-3.0-or-later
// Placement of the main window's controls: 调整界面, the resize handler, the splitter P1 and the
// click on its picture Image2. The numbers are layout::'s, in twips; the window's size and
// split are remembered between runs.
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "app/LayoutRules.h"
#include "app/MainWindow.h"
#include "context/AppContext.h"
#include "context/BusyPanel.h"
#include "filelist/ui/HeaderStrip.h"
#include "report/ui/ReportView.h"
#include "shell/SettingsStore.h"
#include "widgets/Fonts.h"
#include "widgets/Twips.h"

namespace foldrune {

namespace {

constexpr const char* kLayoutSection = "MainWindow";
constexpr const char* kGeometryKey = "geometry";
// The split as a share of the window's height, so that it fits any later size and scale.
constexpr const char* kSplitKey = "splitShare";
// A remembered split is used only when it leaves each list this many rows.
constexpr int kMinRowsAtStartup = 3;
// Resizes this soon after the first show still belong to start-up (the window being maximised)
// and keep the remembered split.
constexpr int kStartupSettleMs = 1500;
constexpr int kSaveDelayMs = 400;
// Between the folder count labels and the catalogue when a large font moves the catalogue down.
constexpr int kLabelGapTwips = 30;

int pixelsToTwips(const QWidget* widget, int pixels) {
    const double dpi = widget->logicalDpiY() > 0 ? widget->logicalDpiY() : 96.0;
    return static_cast<int>(std::lround(pixels * 1440.0 / dpi));
}

QRect toPixels(const QWidget* widget, const layout::TwipRect& r) {
    return QRect(twipsToPixels(widget, r.left), twipsToPixels(widget, r.top), twipsToPixels(widget, r.width),
                 twipsToPixels(widget, r.height));
}

// Centres a panel over a list.
void centreOver(QWidget* panel, const QWidget* list) {
    panel->move(list->x() + (list->width() - panel->width()) / 2,
                list->y() + (list->height() - panel->height()) / 2);
}

}  // namespace

void MainWindow::setUpSplitter() {
    image2_ = p1_->findChild<QLabel*>(QStringLiteral("Image2"));
    for (QWidget* w : std::initializer_list<QWidget*>{p1_, image2_, picture2_}) {
        if (w)
            w->installEventFilter(this);
    }
    saveLayoutTimer_ = new QTimer(this);
    saveLayoutTimer_->setSingleShot(true);
    saveLayoutTimer_->setInterval(kSaveDelayMs);
    connect(saveLayoutTimer_, &QTimer::timeout, this, &MainWindow::saveLayout);

    SettingsStore& settings = context_.settings();
    const QByteArray geometry =
        QByteArray::fromBase64(QByteArray::fromStdString(settings.value(kLayoutSection, kGeometryKey, "")));
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    bool ok = false;
    const double share = QString::fromStdString(settings.value(kLayoutSection, kSplitKey, "")).toDouble(&ok);
    if (ok && share > 0 && share < 1)
        startupShare_ = share;
}

int MainWindow::minListHeight() const {
    // Column headers, a few rows, a horizontal scroll bar and the frame.
    int most = 0;
    for (const ReportView* list : {lv2_, lv1_}) {
        const int pixels = list->horizontalHeader()->sizeHint().height() +
                           kMinRowsAtStartup * list->verticalHeader()->defaultSectionSize() +
                           style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) +
                           2 * list->frameWidth();
        most = std::max(most, pixels);
    }
    return pixelsToTwips(this, most);
}

void MainWindow::saveLayout() {
    SettingsStore& settings = context_.settings();
    settings.setValue(kLayoutSection, kGeometryKey, saveGeometry().toBase64().toStdString());
    const int height = frameGeometry().height();
    if (height > 0) {
        settings.setValue(kLayoutSection, kSplitKey,
                          QString::number(static_cast<double>(p1_->y()) / height, 'f', 4).toStdString());
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == area_ && type == QEvent::Resize)
        onResize();
    if (watched == area_ && type == QEvent::Show && !shownOnce_) {
        shownOnce_ = true;
        QTimer::singleShot(kStartupSettleMs, this, [this] { startupShare_.reset(); });
    }
    const bool mouse =
        type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
    if (mouse && watched == image2_)
        return image2MouseEvent(static_cast<QMouseEvent*>(event));
    if (mouse && watched == p1_)
        return p1MouseEvent(static_cast<QMouseEvent*>(event));
    // A release on the window itself or on the file-list strip ends any drag.
    if (type == QEvent::MouseButtonRelease && (watched == area_ || watched == picture2_))
        mSplitterDragging = false;
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::p1MouseEvent(QMouseEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            p1_->raise();
            mSplitterDragging = event->button() == Qt::LeftButton && event->buttons() == Qt::LeftButton;
            return true;
        case QEvent::MouseMove:
            if (mSplitterDragging && event->buttons() == Qt::LeftButton)
                p1_->move(0, p1_->y() + static_cast<int>(event->position().y()));
            return true;
        case QEvent::MouseButtonRelease:
            if (event->button() == Qt::LeftButton && mSplitterDragging) {
                startupShare_.reset();
                const int height = pixelsToTwips(this, frameGeometry().height());
                p1_->move(0,
                          twipsToPixels(this, layout::splitAfterDrag(pixelsToTwips(this, p1_->y()), height)));
                调整界面();
                saveLayoutTimer_->start();
            }
            mSplitterDragging = false;
            return true;
        default:
            return false;
    }
}

bool MainWindow::image2MouseEvent(QMouseEvent* event) {
    // The picture takes its own clicks: a press on it starts no drag of the bar.
    if (event->type() == QEvent::MouseButtonRelease && event->button() == Qt::LeftButton &&
        image2_->rect().contains(event->position().toPoint())) {
        startupShare_.reset();
        const int height = pixelsToTwips(this, frameGeometry().height());
        p1_->move(0,
                  twipsToPixels(this, layout::splitAfterImage2Click(pixelsToTwips(this, p1_->y()), height)));
        调整界面();
        saveLayoutTimer_->start();
    }
    return true;
}

void MainWindow::changeEvent(QEvent* event) {
    // A restore after minimising puts the split at a third, as every resize does.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        startupShare_.reset();
    QMainWindow::changeEvent(event);
}

void MainWindow::onResize() {
    if (isMinimized() || !area_)
        return;
    picture1_->raise();
    picture3_->raise();
    // Every resize puts the split back at one third of the height (during start-up: at the share of
    // the height it had when the program last ran, when that leaves both lists a few rows).
    const int height = pixelsToTwips(this, frameGeometry().height());
    const QStatusBar* bar = statusBar();
    const int split = startupShare_
                          ? layout::splitAtStartup(*startupShare_, height,
                                                   bar->isVisible() ? pixelsToTwips(this, bar->height()) : 0,
                                                   minListHeight())
                          : layout::splitAfterResize(height);
    p1_->setGeometry(0, twipsToPixels(this, split), area_->width(), twipsToPixels(this, layout::kP1Height));
    调整界面();
    if (saveLayoutTimer_ && shownOnce_)
        saveLayoutTimer_->start();
}

void MainWindow::调整界面() {
    const auto px = [this](double twips) { return twipsToPixels(this, twips); };
    label1_->move(px(120), px(105));
    label1_->adjustSize();
    label2_->move(label1_->x() + label1_->width() + px(60), px(105));
    label2_->adjustSize();

    const QStatusBar* bar = statusBar();
    // A font larger than the designed one pushes the catalogue below the taller labels and makes
    // the strip as tall as its texts need; the strip also grows when its check box needs more room.
    layout::TextLengths text;
    if (fontScale(font()) > 1) {
        const int labelsBottom = std::max(label1_->y() + label1_->height(), label2_->y() + label2_->height());
        text = {pixelsToTwips(this, labelsBottom) + kLabelGapTwips,
                pixelsToTwips(this, picture2_->sizeHint().height())};
    }
    text.picture2Height =
        std::max(text.picture2Height, pixelsToTwips(this, picture2_->minimumSizeHint().height()));
    const layout::Placement p = layout::调整界面(
        pixelsToTwips(this, frameGeometry().width()), pixelsToTwips(this, frameGeometry().height()),
        pixelsToTwips(this, p1_->y()), bar->isVisible() ? pixelsToTwips(this, bar->height()) : 0, text);
    // A list without a positive size keeps its previous place; the other controls still move.
    if (p.lv2)
        lv2_->setGeometry(toPixels(this, *p.lv2));
    // The strip spans the window; the frame's share of the outer width lies outside the client area.
    QRect strip = toPixels(this, p.picture2);
    strip.setWidth(std::min(strip.width(), area_->width()));
    picture2_->setGeometry(strip);
    if (p.lv1)
        lv1_->setGeometry(toPixels(this, *p.lv1));
    centreOver(picture1_, lv1_);
    centreOver(picture3_, lv2_);
}

}  // namespace foldrune
