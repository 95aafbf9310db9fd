// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>
#include <utility>

namespace foldrune::test {

// Runs fn on a thread of its own that has dropped the capabilities letting root ignore file
// permissions (capabilities belong to one thread), so a test that runs as root still sees a
// read-only file or folder refuse writes. For other users it just runs fn.
template <class Fn>
auto runWithoutOverride(Fn fn) {
    decltype(fn()) result{};
    std::thread worker([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
        if (::syscall(SYS_capget, &header, data) == 0) {
            for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
                data[CAP_TO_INDEX(cap)].effective &= ~CAP_TO_MASK(cap);
            }
            ::syscall(SYS_capset, &header, data);
        }
        result = fn();
    });
    worker.join();
    return result;
}

}  // namespace foldrune::test
