// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/AppInfo.h"
#include "text/Translate.h"

namespace foldrune {

// For version 1.2.3, %1 takes the title and %2 takes "1.2.3", so a translation can move either
// one.
std::string mainWindowCaption(const Version& v) {
    const std::string version =
        std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.revision);
    return fillIn(translated("foldrune::About", "%1 V%2-Quindlo软件"), {kAppTitle, version});
}

}  // namespace foldrune
