/*
 * Builds the about texts by joining fixed Chinese labels, which do not go through translated(), to
 * the system name, address and version numbers the caller passes in.
 */
#include "shell/AboutTexts.h"

namespace foldrune {

AboutTexts aboutTexts(const std::string& osName, const std::string& makerAddress, const Version& v) {
    AboutTexts t;
    t.caption = std::string("关于 ") + kAppTitle;
    t.title = kAppTitle;
    t.version =
        "版本 " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.revision);
    t.system = "本机操作系统：" + osName;
    t.description = "软件制作：Quindlo软件";
    t.webAddress = "网址：" + makerAddress;
    t.disclaimer = "欢迎您定制软件。";
    return t;
}

}  // namespace foldrune
