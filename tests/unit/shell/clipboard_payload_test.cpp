// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes the clipboard offers for a paste of files, and the argument list for opening a file
// with a desktop entry: paths with awkward bytes must arrive whole and exact.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "TestDir.h"

#include "shell/ClipboardPayload.h"
#include "shell/DesktopEntry.h"

namespace foldrune {
namespace {

TEST(ClipboardPayload, FileUrisEncodeEveryByteOutsideTheUnreservedSet) {
    const struct {
        std::string path, uri;
    } cases[] = {
        {"/home/u/a.txt", "file:///home/u/a.txt"},
        {"/d/a b%.txt", "file:///d/a%20b%25.txt"},
        {"/d/$(x)'\"\n-", "file:///d/%24%28x%29%27%22%0A-"},
        {"/d/数", "file:///d/%E6%95%B0"},
        {"/d/\xB6\xAB.doc", "file:///d/%B6%AB.doc"},  // GBK bytes go through as they are
        {"/d/#?&=+,;~_", "file:///d/%23%3F%26%3D%2B%2C%3B~_"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileUri(c.path), c.uri) << c.path;
}

TEST(ClipboardPayload, OffersEveryFormatAsACopy) {
    const auto payload = fileCopyPayload({"/d/a b.txt", "/d/数.doc"});
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"text/uri-list", "file:///d/a%20b.txt\r\nfile:///d/%E6%95%B0.doc\r\n"},
        {"x-special/gnome-copied-files", "copy\nfile:///d/a%20b.txt\nfile:///d/%E6%95%B0.doc"},
        {"x-special/mate-copied-files", "copy\nfile:///d/a%20b.txt\nfile:///d/%E6%95%B0.doc"},
        {"application/x-kde-cutselection", "0"},
    };
    EXPECT_EQ(payload, expected);
}

TEST(DesktopEntry, ExecArgumentsKeepThePathOneArgument) {
    const std::string path = "/d/a b $(rm -rf x) \"q\".txt";
    using Args = std::vector<std::string>;
    const struct {
        std::string exec;
        std::optional<Args> args;
    } cases[] = {
        {"gedit %U", Args{"gedit", fileUri(path)}},
        {"mousepad %F", Args{"mousepad", path}},
        {"kate -b %u", Args{"kate", "-b", fileUri(path)}},
        {"editor", Args{"editor", path}},  // no field code: the path is appended
        {"\"/opt/my editor/bin\" --new %f", Args{"/opt/my editor/bin", "--new", path}},
        {"sh -c \"echo \\$HOME\" %f", Args{"sh", "-c", "echo $HOME", path}},
        {"ed %i %c %k %f 100%%", Args{"ed", path, "100%"}},
        {"", std::nullopt},
        {"\"unclosed %f", std::nullopt},
        // The file never names the program, and a word dropped for a list code does not take it.
        {"%f", std::nullopt},
        {"\"/bin/%u\" --x", std::nullopt},
        {"ed%i %f", std::nullopt},
        {"100%%edit %f", Args{"100%edit", path}},
        {"ed --in=%f%F", Args{"ed", path}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(execArguments(c.exec, path), c.args) << c.exec;
}

TEST(DesktopEntry, ExecOfTheDesktopEntryGroupOnly) {
    EXPECT_EQ(
        desktopEntryExec("[Desktop Entry]\r\nName=E\r\nExec=ed %f\r\n[Desktop Action new]\nExec=ed --new\n"),
        "ed %f");
    EXPECT_EQ(desktopEntryExec("[Desktop Action x]\nExec=other\n[Desktop Entry]\nName=E\n"), "");
}

// A text editor whose desktop entry says Terminal=true starts in a terminal emulator, with the
// file as one argument of an argument list; with no terminal emulator installed the caller is told.
TEST(DesktopEntry, ATerminalEditorStartsInTheDesktopsTerminal) {
    test::TestDir dir;
    const std::string bin = dir.mkdir("bin");
    const std::string none = dir.mkdir("none");
    const std::string out = dir / "args";
    // A fake terminal emulator: writes each argument it gets, NUL-terminated.
    const auto fakeTerminal = [&](const char* name) {
        const std::string file =
            dir.write("bin/" + std::string(name),
                      "#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '%s\\0' \"$a\"; done > '" + out +
                          ".tmp' && /bin/mv '" + out + ".tmp' '" + out + "'\n");
        ::chmod(file.c_str(), 0755);
        return file;
    };
    const std::string xterm = fakeTerminal("xterm");
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    const std::string entry = "[Desktop Entry]\nName=Vim\nExec=vim %F\nTerminal=true\n";
    const std::string path = dir / "a b; $(touch x) '\".txt";

    ::setenv("PATH", bin.c_str(), 1);
    TextEditorStart start = textEditorStart(entry, path);
    EXPECT_FALSE(start.needsTerminal);
    EXPECT_EQ(start.argv, (std::vector<std::string>{xterm, "-e", "vim", path}));
    ASSERT_TRUE(start.argv && startDetached(*start.argv));
    for (int i = 0; i < 500 && ::access(out.c_str(), F_OK) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(test::TestDir::read(out), xterm + '\0' + "-e" + '\0' + "vim" + '\0' + path + '\0');

    // The desktop's own choice comes first.
    const std::string chosen = fakeTerminal("x-terminal-emulator");
    EXPECT_EQ(textEditorStart(entry, path).argv, (std::vector<std::string>{chosen, "-e", "vim", path}));
    // Without Terminal=true the editor starts by itself.
    EXPECT_EQ(textEditorStart("[Desktop Entry]\nExec=gedit %U\nTerminal=false\n", "/a").argv,
              (std::vector<std::string>{"gedit", "file:///a"}));

    ::setenv("PATH", none.c_str(), 1);
    start = textEditorStart(entry, path);
    EXPECT_TRUE(start.needsTerminal);
    EXPECT_FALSE(start.argv);
    ::setenv("PATH", savedPath.c_str(), 1);
}

}  // namespace
}  // namespace foldrune
