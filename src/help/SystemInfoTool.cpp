// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/SystemInfoTool.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace foldrune {

namespace {

// Programs that show the computer's hardware and system, most common first.
constexpr const char* kSystemInfoPrograms[] = {"kinfocenter", "hardinfo2", "hardinfo"};

}  // namespace

// Tries the names in array order and stops at the first for which find returns a non-empty path,
// so a later program is not even looked up. It only searches; the call returned has no arguments.
std::optional<ProgramCall> findSystemInfoTool(const ExecutableFinder& find) {
    for (const char* name : kSystemInfoPrograms) {
        std::string path = find(name);
        if (!path.empty())
            return ProgramCall{std::move(path), {}};
    }
    return std::nullopt;
}

// findExecutable returns an empty string for an unknown name, which is what ExecutableFinder
// promises its callers.
std::string findOnPath(const std::string& name) {
    return QStandardPaths::findExecutable(QString::fromStdString(name)).toStdString();
}

bool startDetached(const ProgramCall& call) {
    QStringList arguments;
    for (const std::string& argument : call.arguments)
        arguments << QString::fromStdString(argument);
    return QProcess::startDetached(QString::fromStdString(call.program), arguments);
}

bool startSystemInfoTool() {
    const std::optional<ProgramCall> tool = findSystemInfoTool(findOnPath);
    // The && keeps an empty optional from being dereferenced.
    return tool && startDetached(*tool);
}

}  // namespace foldrune
