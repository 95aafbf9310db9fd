#pragma once

#include <string>
#include <vector>

namespace foldrune {

class SettingsStore;

// The user guide shipped with the program: the real path (links, "." and ".." resolved) of the
// first existing of the candidates, or "" when none is there.
std::string findUserGuide(const std::vector<std::string>& candidates);

// Where the guide may stand, for a program in exeFolder: installed beside it
// (exeFolder/../share/doc/foldrune/guide/index.html), under the install prefix it was built for,
// and in the source tree it was built from.
std::vector<std::string> userGuideCandidates(const std::string& exeFolder);

// The guide of the running program (its executable found through /proc/self/exe).
std::string userGuidePath();

// The file: address of a section of the guide ("" when the guide was not found).
std::string guideSectionAddress(const std::string& guidePath, const std::string& section);

// The help links kept in the settings: section "Links", keys "Quindlo" and "Custom"; each
// value holds one or more addresses separated by blanks, opened one after the other. Their
// defaults are the sections "quindlo" and "custom" of the guide.
inline constexpr const char* kLinkSection = "Links";
inline constexpr const char* kMakerLinkKey = "Quindlo";
inline constexpr const char* kCustomLinkKey = "Custom";

std::vector<std::string> linkAddresses(const SettingsStore& settings, const char* key,
                                       const std::string& guidePath);

// True for an address the link commands may hand to the browser: http, https or file.
bool isWebOrFileAddress(const std::string& address);

}  // namespace foldrune
