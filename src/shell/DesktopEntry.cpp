// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DesktopEntry.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "fs/ErrorText.h"
#include "shell/ClipboardPayload.h"
#include "shell/Logging.h"
#include "text/Trim.h"

namespace foldrune {

namespace {

// Splits an Exec value into arguments; each argument keeps its field codes for the caller.
std::optional<std::vector<std::string>> splitExec(std::string_view exec) {
    std::vector<std::string> args;
    std::string current;
    bool inArg = false, quoted = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < exec.size() &&
                       std::string_view("\"`$\\").find(exec[i + 1]) != std::string_view::npos) {
                current += exec[++i];
            } else {
                current += c;
            }
        } else if (c == ' ' || c == '\t') {
            if (inArg)
                args.push_back(std::move(current));
            current.clear();
            inArg = false;
        } else if (c == '"') {
            quoted = inArg = true;
        } else {
            current += c;
            inArg = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inArg)
        args.push_back(std::move(current));
    return args;
}

// The program's full path from PATH, or "" when not found.
std::string findProgram(const std::string& name) {
    if (name.find('/') != std::string::npos)
        return ::access(name.c_str(), X_OK) == 0 ? name : std::string();
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
        if (dir.empty())
            continue;
        const std::string candidate = std::string(dir) + "/" + name;
        struct stat st;
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// Whether a word of an Exec value holds a field code ("%%" is a plain percent sign).
bool holdsFieldCode(std::string_view word) {
    for (std::size_t i = 0; i + 1 < word.size(); ++i) {
        if (word[i] != '%')
            continue;
        if (word[i + 1] != '%')
            return true;
        ++i;
    }
    return false;
}

}  // namespace

std::optional<std::vector<std::string>> execArguments(std::string_view exec, const std::string& path) {
    const std::optional<std::vector<std::string>> split = splitExec(exec);
    if (!split || split->empty())
        return std::nullopt;
    // The program is named by the entry as it stands: a field code there, which would put the file
    // or nothing in its place, is malformed.
    if (holdsFieldCode(split->front()))
        return std::nullopt;
    std::vector<std::string> out;
    bool gotFile = false;
    for (const std::string& arg : *split) {
        // A field code standing alone becomes exactly one argument (or none).
        if (arg == "%f" || arg == "%F" || arg == "%u" || arg == "%U") {
            out.push_back(arg[1] == 'f' || arg[1] == 'F' ? path : fileUri(path));
            gotFile = true;
            continue;
        }
        std::string expanded;
        bool drop = false;
        bool fileInWord = false;
        for (std::size_t i = 0; i < arg.size(); ++i) {
            if (arg[i] != '%' || i + 1 == arg.size()) {
                expanded += arg[i];
                continue;
            }
            const char code = arg[++i];
            if (code == '%') {
                expanded += '%';
            } else if (code == 'f' || code == 'u') {
                expanded += code == 'f' ? path : fileUri(path);
                fileInWord = true;
            } else if (code == 'F' || code == 'U' || code == 'i') {
                drop = true;  // list codes inside a word, and the icon pair, give nothing
            }
        }
        // A dropped word gave the file to nobody; it is then appended like any entry without a code.
        if (!drop && !(expanded.empty() && arg.size() == 2 && arg[0] == '%')) {
            out.push_back(std::move(expanded));
            gotFile = gotFile || fileInWord;
        }
    }
    if (out.empty())
        return std::nullopt;
    if (!gotFile)
        out.push_back(path);
    return out;
}

namespace {

// The value of a key of the [Desktop Entry] group; nothing when the group has no such key.
std::optional<std::string> desktopEntryValue(std::string_view text, std::string_view key) {
    bool inEntry = false;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty() && line.front() == '[') {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (inEntry && line.size() > key.size() && line.substr(0, key.size()) == key &&
            line[key.size()] == '=')
            return std::string(line.substr(key.size() + 1));
    }
    return std::nullopt;
}

// The usual terminal emulators, in the order tried, each with what goes between its name and the
// program to run. Only forms that take the program and its arguments as separate arguments.
struct Terminal {
    const char* program;
    std::vector<std::string> before;
};
const std::vector<Terminal>& terminals() {
    static const std::vector<Terminal> list = {
        {"x-terminal-emulator", {"-e"}},
        {"gnome-terminal", {"--"}},
        {"konsole", {"-e"}},
        {"xfce4-terminal", {"-x"}},
        {"mate-terminal", {"-x"}},
        {"terminator", {"-x"}},
        {"alacritty", {"-e"}},
        {"kitty", {}},
        {"foot", {}},
        {"urxvt", {"-e"}},
        {"xterm", {"-e"}},
    };
    return list;
}

}  // namespace

std::string desktopEntryExec(std::string_view text) {
    return desktopEntryValue(text, "Exec").value_or(std::string());
}

bool desktopEntryTerminal(std::string_view text) {
    return desktopEntryValue(text, "Terminal") == "true";
}

std::optional<std::vector<std::string>> terminalArguments(const std::vector<std::string>& argv) {
    for (const Terminal& terminal : terminals()) {
        const std::string program = findProgram(terminal.program);
        if (program.empty())
            continue;
        std::vector<std::string> args{program};
        args.insert(args.end(), terminal.before.begin(), terminal.before.end());
        args.insert(args.end(), argv.begin(), argv.end());
        return args;
    }
    return std::nullopt;
}

TextEditorStart textEditorStart(std::string_view desktopFileText, const std::string& path) {
    TextEditorStart start;
    start.argv = execArguments(desktopEntryExec(desktopFileText), path);
    if (start.argv && desktopEntryTerminal(desktopFileText)) {
        start.argv = terminalArguments(*start.argv);
        start.needsTerminal = !start.argv;
    }
    return start;
}

bool startDetached(const std::vector<std::string>& argv) {
    if (argv.empty())
        return false;
    const std::string program = findProgram(argv[0]);
    if (program.empty()) {
        qCDebug(lcDesktop, "%s is not found on PATH", argv[0].c_str());
        return false;
    }
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Two forks: the program is adopted by init and never left a zombie here. Only async-signal-safe
    // calls run between fork and exec.
    const pid_t child = ::fork();
    if (child < 0) {
        qCDebug(lcDesktop, "%s cannot be started: %s", program.c_str(), fs::errorText(errno).c_str());
        return false;
    }
    if (child == 0) {
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::execv(program.c_str(), args.data());
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace foldrune
