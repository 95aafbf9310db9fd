#include "shell/AppInfo.h"

namespace foldrune {

std::string mainWindowCaption(const Version& v) {
    return std::string(kAppTitle) + " V" + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
           std::to_string(v.revision) + "-Quindlo软件";
}

}  // namespace foldrune
