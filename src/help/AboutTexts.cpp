// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/AboutTexts.h"
#include "text/Translate.h"

namespace foldrune {

// Builds the about box's strings by translating each Chinese pattern in the "foldrune::About"
// context and filling its %1 with the caller's system name, address or version.
AboutTexts aboutTexts(const std::string& osName, const std::string& makerAddress, const Version& v) {
    AboutTexts t;
    // Numbers are joined without padding: 2, 0 and 15 give "2.0.15".
    const std::string version =
        std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.revision);
    t.caption = fillIn(translated("foldrune::About", "关于 %1"), {kAppTitle});
    t.title = kAppTitle;
    t.version = fillIn(translated("foldrune::About", "版本 %1"), {version});
    t.system = fillIn(translated("foldrune::About", "本机操作系统：%1"), {osName});
    t.description = translated("foldrune::About", "软件制作：Quindlo软件");
    t.webAddress = fillIn(translated("foldrune::About", "网址：%1"), {makerAddress});
    t.disclaimer = translated("foldrune::About", "欢迎您定制软件。");
    return t;
}

}  // namespace foldrune
