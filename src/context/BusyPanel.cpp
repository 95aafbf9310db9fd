// SPDX-License-Identifier: GPL-3.0-or-later
#include "context/BusyPanel.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "widgets/Colours.h"
#include "widgets/Fonts.h"
#include "widgets/Twips.h"

namespace foldrune {

namespace {

constexpr int kTickMs = 250;

}  // namespace

BusyPanel::BusyPanel(const QString& name, const QString& labelName, const QString& buttonName,
                     const QString& designText, std::atomic<bool>& stop, QWidget* parent)
    : QFrame(parent),
      label_(new QLabel(designText, this)),
      progress_(new QLabel(this)),
      stop_(new QPushButton(tr("停止"), this)),
      ticker_(new QTimer(this)) {
    setObjectName(name);
    setAccessibleName(designText);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setFont(busyPanelFont());

    label_->setObjectName(labelName);
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    progress_->setObjectName(QStringLiteral("progressLabel"));
    progress_->setAlignment(Qt::AlignCenter);
    applyColours();
    followPalette(this, [this] { applyColours(); });

    stop_->setObjectName(buttonName);
    stop_->setAccessibleName(tr("停止"));
    // The stop button only raises the flag; whatever runs stops at its next test.
    connect(stop_, &QPushButton::clicked, this, [&stop] { stop = true; });

    ticker_->setInterval(kTickMs);
    connect(ticker_, &QTimer::timeout, this, &BusyPanel::showProgress);

    // The designed size, grown with the font beyond the designed 9 pt.
    const double scale = fontScale(font());
    resize(twipsToPixels(this, 4995 * scale), twipsToPixels(this, 945 * scale));
    hide();
}

void BusyPanel::applyColours() {
    // White with a red label on a light palette, as designed; the palette's own colours and a
    // lighter red on a dark one.
    QPalette pal = palette();
    const QPalette app = applicationPalette();
    const bool light = isLight(app.color(QPalette::Base));
    pal.setColor(QPalette::Window, light ? QColor(Qt::white) : app.color(QPalette::Base));
    pal.setColor(QPalette::WindowText, light ? QColor(Qt::black) : app.color(QPalette::Text));
    setPalette(pal);
    QPalette red = label_->palette();
    red.setColor(QPalette::WindowText, light ? QColor(Qt::red) : lightRed());
    label_->setPalette(red);
}

void BusyPanel::showWith(const QString& text, std::function<Counts()> counts) {
    label_->setText(text);
    setAccessibleName(text);
    counts_ = std::move(counts);
    shownFor_.start();
    showProgress();
    ticker_->start();
    raise();
    show();
}

QString BusyPanel::progressText(const Counts& counts, qint64 seconds) {
    const QString time = tr("用时 %1 秒").arg(seconds);
    if (counts.folders == 0 && counts.files == 0)
        return time;
    return tr("已统计 %1 个目录、%2 个文件，").arg(counts.folders).arg(counts.files) + time;
}

void BusyPanel::showProgress() {
    progress_->setText(progressText(counts_ ? counts_() : Counts{}, shownFor_.elapsed() / 1000));
}

void BusyPanel::hideEvent(QHideEvent* event) {
    ticker_->stop();
    QFrame::hideEvent(event);
}

void BusyPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    const int buttonWidth = twipsToPixels(this, 495 * fontScale(font()));
    stop_->setGeometry(width() - buttonWidth - 2, 2, buttonWidth, height() - 4);
    // The label takes the upper part, the progress line one line at the bottom.
    const int textWidth = width() - buttonWidth - 10;
    const int line = progress_->sizeHint().height();
    progress_->setGeometry(4, height() - 4 - line, textWidth, line);
    label_->setGeometry(4, 2, textWidth, height() - 8 - line);
}

}  // namespace foldrune
