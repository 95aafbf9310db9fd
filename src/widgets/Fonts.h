// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QPalette>

class QLabel;

namespace foldrune {

// The window font: 微软雅黑 where installed, else an installed CJK sans family, at the desktop's
// font size.
QFont windowFont();
// The busy panels' font: 宋体 where installed, else the same fallback, at the desktop's size.
QFont busyPanelFont();
// How much larger than the designed 9 pt a font is (1 at 9 pt and below): the lengths of the
// controls that hold text grow by it.
double fontScale(const QFont& font);
// A title label of a list (文件夹：, 文件列表：): bold, navy on a light background (the palette's
// colour of the role it stands on), the palette's text colour on a dark one.
void makeTitleLabel(QLabel* label, QPalette::ColorRole background = QPalette::Window);

}  // namespace foldrune
