// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <cmath>

namespace foldrune {

// Lengths of the layout are given in twips (1/1440 inch); the screen's logical DPI turns them into
// pixels, 15 twips a pixel at 96 DPI.
inline int twipsToPixels(const QWidget* widget, double twips) {
    const double dpi = widget ? widget->logicalDpiY() : 96.0;
    return static_cast<int>(std::lround(twips * (dpi > 0 ? dpi : 96.0) / 1440.0));
}

}  // namespace foldrune
