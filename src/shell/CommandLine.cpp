// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/CommandLine.h"

#include <array>
#include <filesystem>
#include <string_view>

#include "fs/Paths.h"
#include "shell/AppInfo.h"
#include "text/Translate.h"

namespace foldrune {

namespace {

// Qt's own options, read by QApplication from the same command line.
constexpr std::array<std::string_view, 12> kQtOptionsWithValue = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "display",         "geometry",           "style",         "stylesheet"};
constexpr std::array<std::string_view, 6> kQtFlags = {"reverse", "widgetcount", "nograb",
                                                      "dograb",  "sync",        "qmljsdebugger"};

// Compares whole names, case included, so a shortened form such as "plat" does not match.
template <std::size_t N>
bool among(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::string_view n : names) {
        if (n == name)
            return true;
    }
    return false;
}

// Works on the text alone: links are not resolved and the folder need not exist. With working
// folder /home/a, "../b/" becomes /home/b, and an empty argument, being relative, becomes /home/a
// itself.
std::string absoluteFolder(const std::string& arg, const std::string& workingFolder) {
    std::filesystem::path path(arg);
    if (path.is_relative())
        path = std::filesystem::path(workingFolder) / path;
    return std::string(fs::withoutTrailingSlash(path.lexically_normal().string()));
}

}  // namespace

// Makes one pass from left to right; help, version or a wrong option ends it at once and drops the
// folders gathered so far. The first of these decides: "-h --bad" gives Help, "--bad -h" gives
// Wrong.
CommandLine parseCommandLine(const std::vector<std::string>& args, const std::string& workingFolder) {
    CommandLine line;
    bool optionsEnd = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
            line.folders.push_back(absoluteFolder(arg, workingFolder));
            continue;
        }
        if (arg == "--") {
            optionsEnd = true;
        } else if (arg == "-h" || arg == "--help") {
            return {CommandLine::Action::Help, {}, {}};
        } else if (arg == "-v" || arg == "--version") {
            return {CommandLine::Action::Version, {}, {}};
        } else {
            // Qt takes its options with one dash or two, a value after "=" or as the next argument.
            std::string_view name(arg);
            // For "--style=fusion" this leaves name "style=fusion", equals 5 and bare "style".
            // Without "=", equals is npos and substr keeps the whole name.
            name.remove_prefix(name.starts_with("--") ? 2 : 1);
            const std::size_t equals = name.find('=');
            const std::string_view bare = name.substr(0, equals);
            // A flag passes with or without "=" and a value. Either way the argument is complete
            // in itself, so nothing after it is skipped.
            if (among(kQtFlags, bare) ||
                (among(kQtOptionsWithValue, bare) && equals != std::string_view::npos))
                continue;
            // The value is skipped unread, or it would be taken for a folder or an option: after
            // "-style", even "--help" counts as the value. As the last argument, "-style" has no
            // value and falls through to Wrong.
            if (among(kQtOptionsWithValue, bare) && i + 1 < args.size()) {
                ++i;
                continue;
            }
            return {CommandLine::Action::Wrong, {}, arg};
        }
    }
    return line;
}

std::string usageText() {
    return translated("foldrune::CommandLine",
                      "用法：foldrune [选项] [文件夹...]\n"
                      "维护要关注的文件夹目录，统计大小和文件数，清理不需要的文件。\n"
                      "\n"
                      "  文件夹...      把这些文件夹加入文件夹列表并勾选，然后扫描其中的全部文件\n"
                      "  -h, --help     显示本帮助并退出\n"
                      "  -v, --version  显示版本并退出\n"
                      "  --             其后的参数都是文件夹\n"
                      "\n"
                      "也接受 Qt 的标准选项，例如 -platform、-style。\n");
}

std::string versionText() {
    const Version v;
    return std::string(kAppTitle) + " " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
           std::to_string(v.revision) + "\n";
}

std::string wrongOptionText(const std::string& wrong) {
    return fillIn(translated("foldrune::CommandLine", "foldrune：无法识别的选项“%1”"), {wrong}) + "\n" +
           usageText();
}

// The error_code overload reports a failure, such as a deleted working folder, through error
// instead of throwing.
std::string currentFolder() {
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    return error ? std::string("/") : here.string();
}

}  // namespace foldrune
