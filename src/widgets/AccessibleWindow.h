// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace foldrune {

// Makes assistive technology see a top-level plain widget (a window built on QWidget rather than on
// QMainWindow or QDialog) as a window named by its title; Qt would show it as a filler. Call from
// the window's constructor, before anything asks for its accessible interface.
void exposeAsWindow(QWidget* window);

}  // namespace foldrune
