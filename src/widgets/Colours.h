// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>
#include <functional>

class QWidget;

namespace foldrune {

// The designed colours (white strips and panels, navy titles, red busy texts) are kept on light
// palettes; on dark ones the controls take the palette's own colours, so no text vanishes.

// True for a background on which dark text reads well.
bool isLight(const QColor& background);
// The application's palette as it stands now (the desktop's, or one a test set).
QPalette applicationPalette();
// The red of a busy panel's label on a dark background.
QColor lightRed();
// Runs apply again whenever the application's palette changes (a desktop switching to a dark
// theme while the program runs). The hook lives as long as widget.
void followPalette(QWidget* widget, std::function<void()> apply);

}  // namespace foldrune
