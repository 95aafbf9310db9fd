#include "context/BusyPanel.h"

#include <QLabel>
#include <QPushButton>

#include "util/ui/Fonts.h"
#include "util/ui/Twips.h"

namespace foldrune {

BusyPanel::BusyPanel(const QString& name, const QString& labelName, const QString& buttonName,
                     const QString& designText, std::atomic<bool>& stop, QWidget* parent)
    : QFrame(parent),
      label_(new QLabel(designText, this)),
      stop_(new QPushButton(QStringLiteral("停止"), this)) {
    setObjectName(name);
    setAccessibleName(designText);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFont(busyPanelFont());

    label_->setObjectName(labelName);
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    QPalette red = label_->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    label_->setPalette(red);

    stop_->setObjectName(buttonName);
    stop_->setAccessibleName(QStringLiteral("停止"));
    // The stop button only raises the flag; whatever runs stops at its next test.
    connect(stop_, &QPushButton::clicked, this, [&stop] { stop = true; });

    resize(twipsToPixels(this, 4995), twipsToPixels(this, 945));
    hide();
}

void BusyPanel::showWith(const QString& text) {
    label_->setText(text);
    setAccessibleName(text);
    raise();
    show();
}

void BusyPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    const int buttonWidth = twipsToPixels(this, 495);
    stop_->setGeometry(width() - buttonWidth - 2, 2, buttonWidth, height() - 4);
    label_->setGeometry(4, 2, width() - buttonWidth - 10, height() - 4);
}

}  // namespace foldrune
