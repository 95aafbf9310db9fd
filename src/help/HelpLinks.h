// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace foldrune {

class SettingsStore;

// The user guide shipped with the program: a folder of pages, one page a section, so that every
// help link opens its own page (a desktop's opener drops the "#section" of an address).
inline constexpr const char* kUsagePage = "index";  // 使用方法: how to use, the guide's first page
inline constexpr const char* kVersionPage =
    "version";  // 最新版本: the version installed and where new ones come from
inline constexpr const char* kMakerPage = "quindlo";  // Quindlo软件
inline constexpr const char* kCustomPage = "custom";  // 定制软件

// Where the guide was found: its first page (index.html), and whether it is an installed one
// rather than the source tree's, which a program run from its build tree finds.
struct UserGuide {
    std::string path;  // "" when none was found
    bool installed = false;
};

// A place the guide may stand.
struct GuideCandidate {
    std::string path;
    bool installed = false;
};

// The first existing candidate, its path made canonical ("bin/.." resolved); none when none exists.
UserGuide findUserGuide(const std::vector<GuideCandidate>& candidates);

// Where the guide may stand, for a program in exeFolder: installed beside it
// (exeFolder/../share/doc/foldrune/guide/index.html), under the install prefix it was built for,
// and in the source tree it was built from.
std::vector<GuideCandidate> userGuideCandidates(const std::string& exeFolder);

// The guide of the running program (its executable found through /proc/self/exe).
UserGuide userGuide();

// The file of one page of the guide beside its first page; the first page itself when that page
// is missing; "" when there is no guide.
std::string guidePagePath(const std::string& guidePath, const char* page);

// The help links kept in the settings: section "Links", keys "Quindlo" and "Custom"; each
// value holds one or more addresses separated by blanks, opened one after the other. Their
// defaults are the file: addresses of the guide's pages "quindlo" and "custom".
inline constexpr const char* kLinkSection = "Links";
inline constexpr const char* kMakerLinkKey = "Quindlo";
inline constexpr const char* kCustomLinkKey = "Custom";

std::vector<std::string> linkAddresses(const SettingsStore& settings, const char* key,
                                       const std::string& guidePath);

// True for an address the link commands may hand to the browser: http, https or file.
bool isWebOrFileAddress(const std::string& address);

// What the about box shows after "网址：": the maker's web address when one is kept in the
// settings (http or https), else the installed guide's folder, else the program's name.
std::string aboutAddress(const SettingsStore& settings, const UserGuide& guide);

}  // namespace foldrune
