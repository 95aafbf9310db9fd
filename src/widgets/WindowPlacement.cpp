// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "widgets/Twips.h"

namespace foldrune {

void placeCentred(QWidget* window, int widthTwips, int heightTwips) {
    QSize size(twipsToPixels(window, widthTwips), twipsToPixels(window, heightTwips));
    const QScreen* screen = QGuiApplication::primaryScreen();
    // A small screen gets a window that fits on it, not the designed size.
    if (screen)
        size = size.boundedTo(screen->availableGeometry().size());
    window->resize(size);
    if (screen)
        window->move(screen->availableGeometry().center() - window->rect().center());
}

}  // namespace foldrune
