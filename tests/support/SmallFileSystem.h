// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sched.h>
#include <sys/mount.h>

#include <string>

namespace foldrune::test {

// A small tmpfs mounted at a folder for the life of the object, in a mount namespace private to
// the test process, so nothing outside the process sees it. mounted() is false where the system
// refuses (no privilege); tests then skip or fall back to an injected fault.
class SmallFileSystem {
  public:
    SmallFileSystem(const std::string& at, const char* options) : at_(at) {
        static const bool privateNamespace =
            ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        mounted_ = privateNamespace && ::mount("tmpfs", at.c_str(), "tmpfs", 0, options) == 0;
    }
    ~SmallFileSystem() {
        if (mounted_)
            ::umount2(at_.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    // Makes the file system read-only, keeping what was written to it; false when refused.
    bool makeReadOnly() {
        return mounted_ && ::mount(nullptr, at_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

  private:
    std::string at_;
    bool mounted_ = false;
};

}  // namespace foldrune::test
