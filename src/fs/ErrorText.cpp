// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/ErrorText.h"

#include <string.h>

namespace foldrune::fs {

// Joins the C library's name and description of the error; a number it does not know, such as
// 9999, gives "errno 9999".
std::string errorText(int error) {
    const char* name = ::strerrorname_np(error);
    const char* text = ::strerrordesc_np(error);
    std::string out = name ? name : "errno " + std::to_string(error);
    if (text)
        out += std::string(" (") + text + ")";
    return out;
}

}  // namespace foldrune::fs
