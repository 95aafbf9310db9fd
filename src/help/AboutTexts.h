// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <string>

#include "shell/AppInfo.h"

namespace foldrune {

// The texts of the about box frmAbout, in the interface's language.
struct AboutTexts {
    std::string caption;      // "关于 " and the title
    std::string title;        // lblTitle
    std::string version;      // lblVersion: "版本 " and major.minor.revision
    std::string system;       // Label5: "本机操作系统：" and the system name
    std::string description;  // lblDescription
    std::string webAddress;   // Label1: "网址：" and the maker's address
    std::string disclaimer;   // lblDisclaimer
};

AboutTexts aboutTexts(const std::string& osName, const std::string& makerAddress,
                      const Version& version = {});

// The message when no system-information program can be started.
inline constexpr const char* kSystemInfoUnavailable =
    QT_TRANSLATE_NOOP("foldrune::About", "此时系统信息不可用");

}  // namespace foldrune
