// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Colours.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace foldrune {

namespace {

class PaletteHook : public QObject {
  public:
    PaletteHook(QWidget* widget, std::function<void()> apply) : QObject(widget), apply_(std::move(apply)) {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A change of the application's palette reaches every widget as a change of its own; the
        // change that applying makes is not answered again.
        if (event->type() == QEvent::PaletteChange && watched == parent() && !applying_) {
            applying_ = true;
            apply_();
            applying_ = false;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> apply_;
    bool applying_ = false;
};

}  // namespace

bool isLight(const QColor& background) {
    return background.lightnessF() >= 0.5;
}

QPalette applicationPalette() {
    return QApplication::palette();
}

QColor lightRed() {
    return QColor(0xFF, 0x6E, 0x6E);
}

void followPalette(QWidget* widget, std::function<void()> apply) {
    new PaletteHook(widget, std::move(apply));
}

}  // namespace foldrune
