#pragma once

#include <cstdint>
#include <string_view>

// Which mounted file systems a walk enters. Internal to the file-system facility.
namespace foldrune::fs {

// Whether a walk enters a folder whose file system has this statfs type. False for the kernel's
// virtual file systems (processes, devices, control groups, tracing and the like): their files
// describe the running system and hold no data, and some report absurd sizes.
bool entersFileSystemType(std::int64_t type);

// The file-system type of one mount, found in the text of /proc/self/mountinfo; empty when the
// mount is not listed.
std::string_view mountTypeIn(std::string_view mountinfo, std::uint64_t mountId);

// Whether a walk enters the open folder fd, the root of a mount met below the walk's root. Checked
// only where the device changes. A folder whose file system cannot be told is entered.
bool entersMountedFolder(int fd);

}  // namespace foldrune::fs
