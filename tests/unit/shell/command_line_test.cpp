// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/CommandLine.h"

#include <gtest/gtest.h>

namespace foldrune {
namespace {

using Action = CommandLine::Action;

TEST(CommandLine, ArgumentsTable) {
    const struct {
        std::vector<std::string> args;
        Action action;
        std::vector<std::string> folders;
        std::string wrong;
    } cases[] = {
        {{}, Action::Run, {}, ""},
        {{"--help"}, Action::Help, {}, ""},
        {{"-h", "/a"}, Action::Help, {}, ""},
        {{"/a", "--version"}, Action::Version, {}, ""},
        {{"-v"}, Action::Version, {}, ""},
        {{"/srv/照片", "docs", "./a/../b/", "/"},
         Action::Run,
         {"/srv/照片", "/home/u/docs", "/home/u/b", "/"},
         ""},
        {{"-x"}, Action::Wrong, {}, "-x"},
        {{"/a", "--frobnicate=1"}, Action::Wrong, {}, "--frobnicate=1"},
        {{"-help"}, Action::Wrong, {}, "-help"},
        // Qt's own options go to QApplication, values and all, with one dash or two.
        {{"-platform", "offscreen", "/a"}, Action::Run, {"/a"}, ""},
        {{"--style=fusion", "-reverse", "-display", ":1", "b"}, Action::Run, {"/home/u/b"}, ""},
        {{"-style"}, Action::Wrong, {}, "-style"},  // its value is missing
        // After "--" and for "-" alone: folders, whatever they look like.
        {{"--", "-x", "--help"}, Action::Run, {"/home/u/-x", "/home/u/--help"}, ""},
        {{"-"}, Action::Run, {"/home/u/-"}, ""},
        {{"a b", "$(touch x)"}, Action::Run, {"/home/u/a b", "/home/u/$(touch x)"}, ""},
    };
    for (const auto& c : cases) {
        const CommandLine line = parseCommandLine(c.args, "/home/u");
        std::string shown;
        for (const std::string& a : c.args)
            shown += "[" + a + "]";
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.folders, c.folders) << shown;
        EXPECT_EQ(line.wrong, c.wrong) << shown;
    }
}

TEST(CommandLine, Texts) {
    EXPECT_EQ(versionText(), "Foldrune 1.3.929\n");
    EXPECT_EQ(usageText().rfind("用法：foldrune [选项] [文件夹...]\n", 0), 0u);
    const std::string wrong = wrongOptionText("-x");
    EXPECT_EQ(wrong.rfind("foldrune：无法识别的选项“-x”\n", 0), 0u);
    EXPECT_NE(wrong.find(usageText()), std::string::npos);
}

// The guide is shown and opened at its own path, never through "bin/..".

}  // namespace
}  // namespace foldrune
