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

// Starts a program detached (it outlives us and is never waited for), with argv passed byte for
// byte. argv[0] is looked up in PATH unless it holds a "/". False when it could not be started.
bool startDetached(const std::vector<std::string>& argv);

}  // namespace foldrune
