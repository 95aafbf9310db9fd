// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// The program's command line: foldrune [options] [folder...].
namespace foldrune {

struct CommandLine {
    enum class Action {
        Run,      // open the window, with the folders (if any) added, checked and scanned
        Help,     // print the usage on stdout and end with 0
        Version,  // print the version on stdout and end with 0
        Wrong,    // print what was wrong and the usage on stderr and end with 2
    };
    Action action = Action::Run;
    // The folders named, made absolute against the working folder and cleaned of "." and ".."
    // levels, in the order given.
    std::vector<std::string> folders;
    // What was wrong: the option not understood, or the Qt option missing its value.
    std::string wrong;
};

// Reads the arguments after the program's name. Options: -h/--help, -v/--version, and "--", after
// which every argument is a folder. Qt's own options (-platform, -style, -display and the like,
// with one dash or two) are let through for QApplication, their values too. Any other argument
// that starts with "-" is wrong; "-" alone is a folder of that name. Reads no file.
CommandLine parseCommandLine(const std::vector<std::string>& args, const std::string& workingFolder);

// The texts printed for --help, --version and a wrong option.
std::string usageText();
std::string versionText();
std::string wrongOptionText(const std::string& wrong);

// The process's working folder ("/" when it cannot be read).
std::string currentFolder();

}  // namespace foldrune
