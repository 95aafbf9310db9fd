// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <QLockFile>
#include <memory>
#include <string>

// One running copy per data folder: two copies would each write the list file at exit, and the
// last would silently drop the other's changes.
namespace foldrune {

// The message a second start shows before it ends.
inline constexpr const char* kAlreadyRunning =
    QT_TRANSLATE_NOOP("foldrune::Program", "Foldrune 已经在运行！");
// The lock file's name in the data folder.
inline constexpr char kInstanceLockName[] = "Foldrune.lock";

class InstanceLock {
  public:
    enum class State {
        Taken,          // this process holds the lock until it ends (or the object goes away)
        HeldElsewhere,  // another running process holds it: show kAlreadyRunning and end
        Unavailable,    // the lock file cannot be made (a read-only data folder): run without it
    };

    InstanceLock(State state, std::unique_ptr<QLockFile> file) : state_(state), file_(std::move(file)) {}

    State state() const { return state_; }
    bool heldElsewhere() const { return state_ == State::HeldElsewhere; }

  private:
    State state_;
    std::unique_ptr<QLockFile> file_;
};

// Takes the lock on the data folder. A lock left by a process that is no longer running (killed,
// or ended without unlocking) is stale and taken over; a lock held by a running process is not,
// however long it has been held.
InstanceLock takeInstanceLock(const std::string& dataFolder);

}  // namespace foldrune
