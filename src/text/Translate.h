// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <initializer_list>
#include <string>

namespace foldrune {

// The interface speaks Simplified Chinese, the language its texts are written in, or the language
// of an installed translation. Texts kept outside a widget class are marked where they are written
// with QT_TRANSLATE_NOOP(context, text), so Qt's lupdate finds them, and put into the interface's
// language where they are shown:
std::string translated(const char* context, const char* text);

// pattern with its %1 to %9 replaced by args in order, in one pass; a text
// with arguments is translated whole, so each language orders its words itself.
std::string fillIn(const std::string& pattern, std::initializer_list<std::string> args);

}  // namespace foldrune
