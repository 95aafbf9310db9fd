// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace foldrune {

// The argument list that a desktop entry's Exec value gives for opening one file: the value split
// into arguments by its quoting rules (double quotes, with \" \` \$ \\ inside them), %f and %F
// replaced by the path and %u and %U by its file URI, each as one whole argument, %% by "%", and the
// other field codes dropped. When no kept argument took the path it is appended. Nothing when the
// value is empty or malformed (an unclosed quote, or a field code in the program's name). The
// path never passes through a shell.
std::optional<std::vector<std::string>> execArguments(std::string_view exec, const std::string& path);

// The Exec value of the [Desktop Entry] group of a desktop file's text; "" when there is none.
std::string desktopEntryExec(std::string_view text);
// Whether the [Desktop Entry] group of a desktop file's text says Terminal=true: the program must
// run in a terminal emulator (vim, nano), and quits at once without one.
bool desktopEntryTerminal(std::string_view text);

// The argument list that runs argv in the desktop's terminal emulator: x-terminal-emulator -e
// (Debian's choice of terminal), else the first installed of the usual ones, each in its form that
// takes the program and its arguments as separate arguments (never one command string). Nothing
// when no terminal emulator is installed.
std::optional<std::vector<std::string>> terminalArguments(const std::vector<std::string>& argv);

// How the default text editor's desktop file opens a file: the argument list, run in a terminal
// emulator when the entry asks for one. needsTerminal is set when it asks for one and none is
// installed (the argument list is then empty).
struct TextEditorStart {
    std::optional<std::vector<std::string>> argv;
    bool needsTerminal = false;
};
TextEditorStart textEditorStart(std::string_view desktopFileText, const std::string& path);

// Starts a program detached (it outlives us and is never waited for), with argv passed byte for
// byte. argv[0] is looked up in PATH unless it holds a "/". False when it could not be started.
bool startDetached(const std::vector<std::string>& argv);

}  // namespace foldrune
