#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The operating system's display name, as the about box shows it and the special-folder commands
// test it.
namespace foldrune {

// gOSName: the display name of the running system, set once at start-up.
inline std::string gOSName;

// What the Windows version record and the edition query give: the fields the name is built from.
struct WindowsVersionRecord {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t build = 0;
    std::uint32_t platformId = 0;  // 0, 1 (Windows 95 family), 2 (NT family)
    std::int16_t servicePackMajor = 0;
    std::int16_t servicePackMinor = 0;
    std::int16_t suiteMask = 0;
    std::uint8_t productType = 0;  // 3: a server
    std::uint32_t edition = 0;     // the installed edition's code (Windows 6.x)
};

// The name of an edition code; "" for a code the table does not know.
std::string windowsEditionName(std::uint32_t code);

// The display name of a Windows version record: the base name from the decision table, then
// " [Version: major.minor.build]". A zero-filled record (a failed query) gives "DOS [Version: 0.0.0]".
std::string windowsSystemName(const WindowsVersionRecord& record);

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
