// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace foldrune {

// The application title, the caption of every message box.
inline constexpr const char* kAppTitle = "Foldrune";

struct Version {
    int major = FOLDRUNE_VERSION_MAJOR;
    int minor = FOLDRUNE_VERSION_MINOR;
    int revision = FOLDRUNE_VERSION_REVISION;
};

// The main window's caption: title, " V", the version numbers in plain decimal, "-Quindlo软件".
std::string mainWindowCaption(const Version& version = {});

}  // namespace foldrune
