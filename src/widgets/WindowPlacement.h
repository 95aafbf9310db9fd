// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace foldrune {

// Sizes a top-level window (in twips, as the windows are laid out) and centres it on the primary
// screen's free area.
void placeCentred(QWidget* window, int widthTwips, int heightTwips);

}  // namespace foldrune
