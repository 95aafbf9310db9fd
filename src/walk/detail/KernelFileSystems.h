// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

// Which mounted file systems a walk enters. Internal to the walk.
namespace foldrune::walk::detail {

// Whether a walk enters a folder whose file system has this statfs type. False for the kernel's
// virtual file systems (processes, devices, control groups, tracing and the like): their files
// describe the running system and hold no data, and some report absurd sizes.
bool entersFileSystemType(std::int64_t type);

// The file-system type of one mount, found in the text of /proc/self/mountinfo; empty when the
// mount is not listed.
std::string_view mountTypeIn(std::string_view mountinfo, std::uint64_t mountId);

// The last names of the mount points of kernel virtual file systems ("proc" for /proc), found in
// the text of /proc/self/mountinfo.
std::unordered_set<std::string> kernelMountNames(std::string_view mountinfo);

// Whether a walk enters the open folder fd, the root of a mount met below the walk's root. A
// folder whose file system cannot be told is entered.
bool entersMountedFolder(int fd);

// The subfolders one walk must check: those named like a kernel virtual file system's mount
// point at the time the walk began. Every other subfolder is entered without a system call.
// When the mount table cannot be read, every subfolder is checked.
class KernelMounts {
  public:
    KernelMounts();
    bool mayHoldOne(const std::string& name) const { return all_ || names_.contains(name); }

  private:
    bool all_ = false;
    std::unordered_set<std::string> names_;
};

// Whether a walk enters the open folder fd, named name, a subfolder of the open folder parentFd:
// not when it is the root of a kernel virtual file system, that is, its device differs from its
// parent's and its file-system type is one of those.
bool entersSubfolder(const KernelMounts& mounts, int parentFd, int fd, const std::string& name);

}  // namespace foldrune::walk::detail
