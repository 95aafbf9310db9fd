// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Translate.h"

#include <QCoreApplication>
#include <vector>

namespace foldrune {

std::string translated(const char* context, const char* text) {
    return QCoreApplication::translate(context, text).toStdString();
}

std::string fillIn(const std::string& pattern, std::initializer_list<std::string> args) {
    // One pass, so a %1 inside an argument (a file named "50%1.txt") is left as it stands.
    const std::vector<std::string> values(args);
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        const std::size_t index = static_cast<std::size_t>(next - '1');
        if (pattern[i] == '%' && next >= '1' && next <= '9' && index < values.size()) {
            text += values[index];
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

}  // namespace foldrune
