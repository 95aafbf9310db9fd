// SPDX-License-Identifier: GPL-3.0-or-later
// A second process for the instance-lock tests: takes the lock on the folder given, says
// "locked" (or "refused" when another process holds it), and keeps the lock until its standard
// input closes or it is killed.
#include <unistd.h>

#include <cstdio>

#include "shell/InstanceLock.h"

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const foldrune::InstanceLock lock = foldrune::takeInstanceLock(argv[1]);
    std::puts(lock.state() == foldrune::InstanceLock::State::Taken ? "locked" : "refused");
    std::fflush(stdout);
    char c;
    while (::read(STDIN_FILENO, &c, 1) > 0) {
    }
    return 0;
}
