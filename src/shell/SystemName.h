// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// The operating system's display name, as the about box shows it.
namespace foldrune {

// gOSName: the display name of the running system, set once at start-up.
inline std::string gOSName;

// The fields of an os-release file that name the system.
struct OsRelease {
    std::string prettyName;  // PRETTY_NAME
    std::string name;        // NAME
    std::string version;     // VERSION
};

// Reads KEY=value lines; values may be quoted with " or ', with backslash escapes inside double
// quotes; comments and other keys are left out.
OsRelease parseOsRelease(std::string_view text);

// The display name on Linux: PRETTY_NAME, else NAME and VERSION (NAME defaults to "Linux"), then
// " [Version: " the kernel release "]".
std::string linuxSystemName(const OsRelease& release, const std::string& kernelRelease);

// GetOSName: the display name of the running system (/etc/os-release, else /usr/lib/os-release,
// and the kernel release).
std::string GetOSName();

}  // namespace foldrune
