// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/XdgUserDirs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TestDir.h"

namespace foldrune {
namespace {

// Checks the lookup of a user folder in user-dirs text and the reading of that file. Lookups work
// on plain text with the home folder passed in, and an empty string stands for no usable entry.
TEST(XdgUserDirs, Entries) {
    const std::string text =
        "XDG_DESKTOP_DIR=\"$HOME/Desk top\"\n"
        "  XDG_MUSIC_DIR=\"/srv/music\"\r\n"
        "XDG_DOCUMENTS_DIR=\"$HOME\"\n"
        "XDG_PICTURES_DIR=Pictures\n"
        "XDG_VIDEOS_DIR=\"$HOME/a \\\"b\\\"\"\n"
        "XDG_DESKTOP_DIRX=\"$HOME/no\"\n";
    // The last line of the text has a key that only begins with this one and must not match.
    EXPECT_EQ(xdgUserDir(text, "XDG_DESKTOP_DIR", "/home/u"), "/home/u/Desk top");
    // Blanks before the key and the carriage return after the closing quote do not become part of
    // the value.
    EXPECT_EQ(xdgUserDir(text, "XDG_MUSIC_DIR", "/home/u"), "/srv/music");
    EXPECT_EQ(xdgUserDir(text, "XDG_DOCUMENTS_DIR", "/home/u"), "/home/u");
    EXPECT_EQ(xdgUserDir(text, "XDG_PICTURES_DIR", "/home/u"), "");  // unquoted: not of the file's form
    EXPECT_EQ(xdgUserDir(text, "XDG_VIDEOS_DIR", "/home/u"), "/home/u/a \"b\"");
    EXPECT_EQ(xdgUserDir(text, "XDG_TEMPLATES_DIR", "/home/u"), "");
}

TEST(XdgUserDirs, OnlyRegularFilesAreRead) {
    test::TestDir dir;
    const std::string file = dir.write("user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/D\"\n");
    EXPECT_EQ(readUserDirsFile(file), "XDG_DESKTOP_DIR=\"$HOME/D\"\n");
    // A pipe nobody writes to is not waited for.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(readUserDirsFile(dir / "fifo"), "");
    EXPECT_EQ(readUserDirsFile(dir / "missing"), "");
}

}  // namespace
}  // namespace foldrune
