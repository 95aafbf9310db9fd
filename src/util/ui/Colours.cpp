/*
 * Supplies a few colours and lets a widget rerun a callback when the application's palette
 * changes. followPalette hangs an event filter on the widget; it does not call the callback at
 * registration, only on later changes.
 */
#include "util/ui/Colours.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace foldrune {

namespace {

class PaletteHook : public QObject {
  public:
    // The widget is also the hook's parent, so the hook and the callback are destroyed along with
    // it.
    PaletteHook(QWidget* widget, std::function<void()> apply) : QObject(widget), apply_(std::move(apply)) {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Sent when the application's palette changes, not when the widget sets its own.
        if (event->type() == QEvent::ApplicationPaletteChange && watched == parent())
            apply_();
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> apply_;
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
