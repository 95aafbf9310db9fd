// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// Starting the crash driver in a child process and killing it with SIGKILL at a chosen moment.
namespace foldrune::crash {

struct ChildRun {
    bool started = false;  // the driver said "go"
    bool killed = false;   // SIGKILL was sent before the driver ended on its own
    int exitCode = -1;     // when it ended on its own
    double seconds = 0;    // from "go" to the end or the kill
    std::string output;    // what it wrote after "go"
};

// Runs the driver with these arguments. With killAfter >= 0, sends SIGKILL that many seconds after
// the driver said "go" unless it has ended by then. The child inherits the environment (the test's
// isolated HOME and XDG folders) and the mount namespace (the test's own file systems).
ChildRun runDriver(const std::vector<std::string>& args, double killAfter = -1);

// The value after "key " in the driver's summary line, or -1.
long summaryValue(const std::string& output, const std::string& key);

}  // namespace foldrune::crash
