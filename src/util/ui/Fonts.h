#pragma once

#include <QFont>

namespace foldrune {

// The window font: 微软雅黑 9 pt where installed, else an installed CJK sans family.
QFont windowFont();
// The busy panels' font: 宋体 9 pt where installed, else the same fallback.
QFont busyPanelFont();

}  // namespace foldrune
