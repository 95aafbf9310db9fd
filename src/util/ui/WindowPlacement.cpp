/*
 * Resizes a window from twips to pixels, then centres it in the primary screen's available area;
 * the move reads the new size, so it comes second.
 */
#include "util/ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "util/ui/Twips.h"

namespace foldrune {

void placeCentred(QWidget* window, int widthTwips, int heightTwips) {
    window->resize(twipsToPixels(window, widthTwips), twipsToPixels(window, heightTwips));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

}  // namespace foldrune
