// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/InstanceLock.h"

#include <QString>

namespace foldrune {

InstanceLock takeInstanceLock(const std::string& dataFolder) {
    auto file = std::make_unique<QLockFile>(QString::fromStdString(dataFolder + "/" + kInstanceLockName));
    // Staleness by age alone would hand the lock of a long-running copy to a second one; a lock is
    // stale only when its process is gone.
    file->setStaleLockTime(0);
    if (file->tryLock(0))
        return {InstanceLock::State::Taken, std::move(file)};
    if (file->error() == QLockFile::LockFailedError)
        return {InstanceLock::State::HeldElsewhere, nullptr};
    return {InstanceLock::State::Unavailable, nullptr};
}

}  // namespace foldrune
