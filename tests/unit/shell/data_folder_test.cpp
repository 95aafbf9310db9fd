// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DataFolder.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>

#include <string>

#include "ScopedEnv.h"
#include "TestDir.h"
#include "fs/HomeFolder.h"

namespace foldrune {
namespace {

using test::ScopedEnv;
using test::TestDir;

// Checks which folder the program keeps its data in, using real folders in a temporary tree and
// environment variables set for one scope. A list file beside the executable is weighed against
// the user's data folder, and a portable layout against an installed one. The tests compare the
// returned path and, where creation is expected, ask the file system whether a folder is there;
// that helper follows links and gives false when stat fails.
bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

TEST(DataFolder, IsTheFoldruneFolderOfTheUsersDataFolderCreatedWhenMissing) {
    TestDir dir;
    const std::string home = dir.mkdir("home");
    ScopedEnv homeVar("HOME", home.c_str());
    const struct {
        const char* xdg;
        std::string expected;
    } cases[] = {
        {nullptr, home + "/.local/share/Foldrune"},
        {"", home + "/.local/share/Foldrune"},
        {"relative/share", home + "/.local/share/Foldrune"},  // only absolute values count
    };
    // Neither x nor x/y exists yet, so passing needs the missing parents created as well as the
    // last folder.
    const std::string deep = dir / "x/y/share";
    // Only the first round can show creation: the three rows expect the same path, which exists
    // from then on.
    for (const auto& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(dataFolderFor(""), c.expected) << (c.xdg ? c.xdg : "(unset)");
        EXPECT_TRUE(isFolder(c.expected));
    }
    ScopedEnv xdg("XDG_DATA_HOME", deep.c_str());
    EXPECT_EQ(dataFolderFor(""), deep + "/Foldrune");
    EXPECT_TRUE(isFolder(deep + "/Foldrune"));
    EXPECT_EQ(listFilePath().substr(0, deep.size()), deep);
    EXPECT_TRUE(listFilePath().ends_with("/Foldrune/文件夹列表文件.txt"));
}

TEST(HomeFolder, IsHomeElseThePasswordDatabasesFolder) {
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    // Copied at once, because getpwuid may reuse its static storage on a later call.
    const std::string fromDatabase = user->pw_dir;
    const struct {
        const char* home;
        const char* xdg;
        std::string folder;
        std::string data;
    } cases[] = {
        {"/h/me", nullptr, "/h/me", "/h/me/.local/share"},
        {"/h/me", "/d/share", "/h/me", "/d/share"},
        {"/h/me", "d/share", "/h/me", "/h/me/.local/share"},
        {"", nullptr, fromDatabase, fromDatabase + "/.local/share"},
        {nullptr, nullptr, fromDatabase, fromDatabase + "/.local/share"},
    };
    for (const auto& c : cases) {
        ScopedEnv home("HOME", c.home);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(homeFolder(), c.folder) << (c.home ? c.home : "(unset)");
        EXPECT_EQ(dataHomeFolder(), c.data) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(DataFolder, APortableListFileBesideTheExecutableWins) {
    TestDir dir;
    const std::string portable = dir.mkdir("portable");
    dir.write("portable/文件夹列表文件.txt");
    const std::string lookalike = dir.mkdir("lookalike");
    dir.mkdir("lookalike/文件夹列表文件.txt");  // a folder, not a list file

    EXPECT_EQ(dataFolderFor(portable), portable);
    EXPECT_NE(dataFolderFor(lookalike), lookalike);
    // A folder that does not exist holds no list file, so it is not chosen either.
    EXPECT_NE(dataFolderFor(dir / "empty"), dir / "empty");
}

TEST(DataFolder, AnInstalledProgramNeverUsesTheFolderOfItsExecutable) {
    TestDir dir;
    const std::string home = dir.mkdir("home");
    ScopedEnv homeVar("HOME", home.c_str());
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    const std::string bin = dir.mkdir("usr/bin");
    dir.write("usr/bin/文件夹列表文件.txt");
    // This entry sets the layout apart from the portable one: seen from usr/bin it is
    // ../share/applications/foldrune.desktop, and with it present the list file beside the
    // executable no longer decides.
    dir.write("usr/share/applications/foldrune.desktop");

    EXPECT_EQ(dataFolderFor(bin), home + "/.local/share/Foldrune");
}

TEST(DataFolder, ExecutableFolderHoldsThisProgram) {
    const std::string folder = executableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(isFolder(folder));
}

}  // namespace
}  // namespace foldrune
