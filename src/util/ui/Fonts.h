#pragma once

#include <QFont>

class QLabel;

namespace foldrune {

// The window font: 微软雅黑 9 pt where installed, else an installed CJK sans family.
QFont windowFont();
// The busy panels' font: 宋体 9 pt where installed, else the same fallback.
QFont busyPanelFont();
// A title label of a list (文件夹：, 文件列表：): bold and navy.
void makeTitleLabel(QLabel* label);

}  // namespace foldrune
