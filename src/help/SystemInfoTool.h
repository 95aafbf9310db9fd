// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace foldrune {

// A program to start: its full path and its arguments, each passed as it is (no shell).
struct ProgramCall {
    std::string program;
    std::vector<std::string> arguments;
};

// Finds an executable by name on the search path; "" when there is none.
using ExecutableFinder = std::function<std::string(const std::string& name)>;

// The desktop's system-information program: the first installed of KDE's information centre and
// the HardInfo programs; none when none is installed.
std::optional<ProgramCall> findSystemInfoTool(const ExecutableFinder& find);

// Looks on PATH (QStandardPaths::findExecutable).
std::string findOnPath(const std::string& name);

// Starts the program detached, with its argument list; false when it could not be started.
bool startDetached(const ProgramCall& call);

// The system-information button: finds the program and starts it; false when none could be
// started (the caller shows kSystemInfoUnavailable).
bool startSystemInfoTool();

}  // namespace foldrune
