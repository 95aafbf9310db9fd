// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include "fs/UniqueFd.h"

namespace foldrune::fs {

// Watches an open source file for writes by other programs from before its copy starts until its
// removal: a read lease where the kernel grants one (it is refused while any process has the file
// open for writing, and broken by any open for writing or truncation later), and in every case the
// size, modification time and change time as they were at the start.
//
// The lease's break sends no signal (see the constructor): it is seen by asking. A writer that breaks the
// lease waits in its open() until the lease is given up (the descriptor closed with this object, or the
// kernel's lease-break time), so no byte reaches the file while the lease is held.
class SourceWatch {
  public:
    enum class Lease {
        Held,
        InUse,        // refused: the file is open for writing somewhere
        Unavailable,  // a file system without leases, a file of another owner: the stamps decide
    };

    // fd: the source, open read-only, held from now on; st: its fstat right after the open.
    SourceWatch(fs::UniqueFd fd, const struct stat& st);

    int fd() const { return fd_.get(); }
    const struct stat& start() const { return start_; }
    Lease lease() const { return lease_; }
    // False once another program opened the file for writing (lease broken) or its size,
    // modification time or change time differ from those at the start; a change time moved
    // together with the number of links tells of a name removed or added, not of new bytes.
    bool unchanged() const;

  private:
    fs::UniqueFd fd_;
    Lease lease_;
    struct stat start_;
};

}  // namespace foldrune::fs
