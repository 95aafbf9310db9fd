// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/SpecialFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "FakeUserAccounts.h"
#include "TestDir.h"
#include "catalogue/ListFileFormat.h"
#include "fs/FileSystem.h"

namespace foldrune {
namespace {

const SpecialFolderCommand& command(const char* menu) {
    for (const SpecialFolderCommand& c : specialFolderCommands()) {
        if (std::string(c.menu) == menu)
            return c;
    }
    throw std::logic_error(menu);
}

bool existsOnDisk(const std::string& path) {
    return fs::FolderExists(path);
}

// Three users with homes in one folder: alice with Chinese folder names in her user-dirs file and
// a Firefox cache, bob without a user-dirs file, with both a Chrome and a Chromium cache; carol's
// user-dirs file points out of her profile. The user database names them among accounts that are
// no person's.
class SpecialFoldersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_.write("users/alice/.config/user-dirs.dirs",
                   "# written by xdg-user-dirs-update\n"
                   "XDG_DESKTOP_DIR=\"$HOME/桌面\"\n"
                   "XDG_DOCUMENTS_DIR=\"$HOME/文档\"\n"
                   "XDG_PICTURES_DIR=\"$HOME/图片\"\n");
        for (const char* f :
             {"users/alice/桌面", "users/alice/文档", "users/alice/图片", "users/alice/Documents",
              "users/alice/.cache/mozilla/firefox", "users/bob/Documents", "users/bob/Desktop",
              "users/bob/.cache/google-chrome", "users/bob/.cache/chromium", "users/carol/Pictures",
              "elsewhere/pics", "users/service"}) {
            dir_.mkdir(f);
        }
        dir_.write("users/carol/.config/user-dirs.dirs",
                   "XDG_PICTURES_DIR=\"" + dir_ / "elsewhere/pics" +
                       "\"\nXDG_DOCUMENTS_DIR=\"$HOME/../alice/文档\"\n");
        users_.list = {{"root", 0, "/root", "/bin/bash"},
                       {"alice", 1000, dir_ / "users/alice", "/bin/bash"},
                       {"service", 1500, dir_ / "users/service", "/usr/sbin/nologin"},
                       {"bob", 1001, dir_ / "users/bob/", "/usr/bin/zsh"},
                       {"carol", 1002, dir_ / "users/carol", ""}};
        users_.uid = 1000;
        profiles_ = EnumUserProfiles(users_, dir_ / "users/alice", existsOnDisk, stop_);
    }

    std::vector<SpecialFolderRow> rows(const char* menu, const std::string& ownHome = {}) {
        return specialFolderRows(command(menu), profiles_, ProfileSystem{ownHome, {}}, existsOnDisk);
    }

    test::TestDir dir_;
    test::FakeUserAccounts users_;
    std::atomic<bool> stop_{false};
    std::vector<UserProfile> profiles_;
};

TEST_F(SpecialFoldersTest, ProfilesAreThePeoplesHomesAfterAnEmptyEntry) {
    ASSERT_EQ(profiles_.size(), 4u);
    EXPECT_EQ(profiles_[0].path, "");
    EXPECT_EQ(profiles_[0].name, "");
    EXPECT_EQ(profiles_[1].path, dir_ / "users/alice");
    EXPECT_EQ(profiles_[1].name, "alice");
    EXPECT_EQ(profiles_[2].path, dir_ / "users/bob");  // without the final "/"
    EXPECT_EQ(profiles_[3].name, "carol");

    std::atomic<bool> raised{true};
    EXPECT_EQ(EnumUserProfiles(users_, dir_ / "users/alice", existsOnDisk, raised).size(), 1u);
}

// Which accounts are a person's, and where the running user's profile comes from.
TEST_F(SpecialFoldersTest, AccountsOfPeopleAndTheRunningUser) {
    const std::string home = dir_.mkdir("home/dora");
    const std::string elsewhere = dir_.mkdir("srv/erin");
    const struct {
        const char* what;
        std::vector<UserAccount> accounts;
        unsigned me;
        std::string ownHome;
        std::vector<std::string> expected;  // the profiles' paths after entry 0
    } cases[] = {
        {"a home outside /home counts", {{"erin", 1003, elsewhere, "/bin/sh"}}, 0, "", {elsewhere}},
        {"system accounts, no login and missing homes do not",
         {{"daemon", 1, "/usr/sbin", "/usr/sbin/nologin"},
          {"sync", 4, "/bin", "/bin/sync"},
          {"nobody", 65534, "/nonexistent", "/usr/sbin/nologin"},
          {"locked", 1004, home, "/bin/false"},
          {"gone", 1005, dir_ / "home/gone", "/bin/bash"},
          {"rootless", 1006, "/", "/bin/bash"},
          {"blank", 1007, "", "/bin/bash"}},
         0,
         "",
         {}},
        {"root is listed at its place with its $HOME",
         {{"root", 0, "/root", "/bin/bash"}, {"dora", 1000, home, "/bin/bash"}},
         0,
         elsewhere,
         {elsewhere, home}},
        {"the running user's account without $HOME gives its home",
         {{"dora", 999, home, "/usr/sbin/nologin"}},
         999,
         "",
         {home}},
        {"the running user missing from the database comes last",
         {{"dora", 1000, home, "/bin/bash"}},
         4242,
         elsewhere,
         {home, elsewhere}},
        {"a home named twice is listed once",
         {{"dora", 1000, home, "/bin/bash"}, {"dora2", 1001, home + "/", "/bin/bash"}},
         1000,
         home,
         {home}},
    };
    for (const auto& c : cases) {
        test::FakeUserAccounts users;
        users.list = c.accounts;
        users.uid = c.me;
        std::vector<std::string> got;
        const std::vector<UserProfile> profiles = EnumUserProfiles(users, c.ownHome, existsOnDisk, stop_);
        for (std::size_t i = 1; i < profiles.size(); ++i)
            got.push_back(profiles[i].path);
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST_F(SpecialFoldersTest, LinuxFoldersOfEveryKind) {
    const std::string u = dir_ / "users/";
    const struct {
        const char* menu;
        std::vector<std::pair<std::string, std::string>> expected;
    } cases[] = {
        {"menu_用户目录",
         {{"电脑用户目录-alice", u + "alice/"},
          {"电脑用户目录-bob", u + "bob/"},
          {"电脑用户目录-carol", u + "carol/"}}},
        {"menu_文档目录",
         {{"电脑用户文档目录-alice", u + "alice/文档/"}, {"电脑用户文档目录-bob", u + "bob/Documents/"}}},
        {"menu_桌面目录",
         {{"电脑用户桌面目录-alice", u + "alice/桌面/"}, {"电脑用户桌面目录-bob", u + "bob/Desktop/"}}},
        // carol's file names a folder outside her profile: her default name is used instead.
        {"menu_图片目录",
         {{"电脑用户图片目录-alice", u + "alice/图片/"}, {"电脑用户图片目录-carol", u + "carol/Pictures/"}}},
        {"menu_IE缓存目录",
         {{"电脑用户IE缓存目录-alice", u + "alice/.cache/mozilla/firefox/"},
          {"电脑用户IE缓存目录-bob", u + "bob/.cache/google-chrome/"}}},
        {"menu临时目录",
         {{"电脑用户临时目录-alice", u + "alice/.cache/"}, {"电脑用户临时目录-bob", u + "bob/.cache/"}}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, std::string>> got;
        for (const SpecialFolderRow& row : rows(c.menu))
            got.emplace_back(row.description, row.path);
        EXPECT_EQ(got, c.expected) << c.menu;
    }
}

TEST_F(SpecialFoldersTest, TheOwnUserDirsFileMayNameAnyFolder) {
    const std::vector<SpecialFolderRow> own = rows("menu_图片目录", dir_ / "users/carol");
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[1].path, dir_ / "elsewhere/pics/");
    // ".." never leads out of a profile, not even the own one: the default is used, and carol
    // has no Documents folder.
    EXPECT_EQ(rows("menu_文档目录", dir_ / "users/carol").size(), 2u);
}

// Profile paths are trimmed of spaces; the profile command adds a profile's folder without testing
// it, every other command only a folder that exists.
TEST_F(SpecialFoldersTest, ProfileFoldersAreAddedWithoutTestingThem) {
    const std::string gone = dir_ / "gone";
    const std::vector<UserProfile> profiles{
        {}, {gone + "/alice", "alice"}, {"  " + gone + "/张三  ", "张三"}};
    std::set<std::string> seen;
    const FolderTest exists = [&seen](const std::string& path) {
        seen.insert(path);
        return false;
    };
    const auto paths = [&](const char* menu) {
        std::vector<std::string> out;
        for (const SpecialFolderRow& row : specialFolderRows(command(menu), profiles, {}, exists))
            out.push_back(row.description + "|" + row.path);
        return out;
    };
    EXPECT_EQ(paths("menu_用户目录"), (std::vector<std::string>{"电脑用户目录-alice|" + gone + "/alice/",
                                                                "电脑用户目录-张三|" + gone + "/张三/"}));
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(paths("menu_文档目录").empty());
    EXPECT_EQ(seen, (std::set<std::string>{gone + "/alice/Documents/", gone + "/张三/Documents/"}));
}

// A profile whose name is not UTF-8 cannot be held by the list file: skipped, and the completion
// message says how many were.
TEST(SpecialFolderCompletion, TellsHowManyFoldersWereSkipped) {
    const SpecialFolderCommand& profiles = specialFolderCommands()[0];
    EXPECT_TRUE(listFileCanHold("/home/东/"));
    EXPECT_FALSE(listFileCanHold("/home/\xB6\xAB/"));
    EXPECT_EQ(specialFolderCompletion(profiles, 0), "添加全部电脑用户目录完成。");
    EXPECT_EQ(specialFolderCompletion(profiles, 2),
              "添加全部电脑用户目录完成。\r\n有 2 个文件夹的名称不是 UTF-8 编码或含有“|”、换行符，"
              "文件夹列表文件无法保存，已跳过。");
}

}  // namespace
}  // namespace foldrune
