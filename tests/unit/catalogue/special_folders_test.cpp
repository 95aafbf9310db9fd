#include "catalogue/SpecialFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "TestDir.h"
#include "catalogue/ListFileFormat.h"
#include "util/fs/FileSystem.h"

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

// Two users beside a file: alice with Chinese folder names in her user-dirs file and a Firefox
// cache, bob without a user-dirs file, with both a Chrome and a Chromium cache; carol's user-dirs
// file points out of her profile.
class SpecialFoldersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_.write("users/alice/.config/user-dirs.dirs",
                   "# written by xdg-user-dirs-update\n"
                   "XDG_DESKTOP_DIR=\"$HOME/桌面\"\n"
                   "XDG_DOCUMENTS_DIR=\"$HOME/文档\"\n"
                   "XDG_PICTURES_DIR=\"$HOME/图片\"\n");
        for (const char* f : {"users/alice/桌面", "users/alice/文档", "users/alice/图片",
                              "users/alice/Documents", "users/alice/.cache/mozilla/firefox",
                              "users/bob/Documents", "users/bob/Desktop", "users/bob/.cache/google-chrome",
                              "users/bob/.cache/chromium", "users/carol/Pictures", "elsewhere/pics"}) {
            dir_.mkdir(f);
        }
        dir_.write("users/carol/.config/user-dirs.dirs",
                   "XDG_PICTURES_DIR=\"" + dir_ / "elsewhere/pics" +
                       "\"\nXDG_DOCUMENTS_DIR=\"$HOME/../alice/文档\"\n");
        dir_.write("users/readme.txt", "not a profile");
        profiles_ = EnumUserProfiles(dir_ / "users/alice/", stop_);
        // The file system's order is not fixed; the tests read the rows in name order.
        std::sort(profiles_.begin() + 1, profiles_.end(),
                  [](const UserProfile& a, const UserProfile& b) { return a.name < b.name; });
    }

    std::vector<SpecialFolderRow> rows(const char* menu, const std::string& ownHome = {}) {
        return specialFolderRows(command(menu), profiles_, ProfileSystem{ownHome, {}}, existsOnDisk);
    }

    test::TestDir dir_;
    std::atomic<bool> stop_{false};
    std::vector<UserProfile> profiles_;
};

TEST_F(SpecialFoldersTest, ProfilesAreTheFoldersBesideHomeAfterAnEmptyEntry) {
    ASSERT_EQ(profiles_.size(), 4u);
    EXPECT_EQ(profiles_[0].path, "");
    EXPECT_EQ(profiles_[0].name, "");
    EXPECT_EQ(profiles_[1].path, dir_ / "users/alice");
    EXPECT_EQ(profiles_[1].name, "alice");
    EXPECT_EQ(profiles_[3].name, "carol");

    std::atomic<bool> raised{true};
    EXPECT_EQ(EnumUserProfiles(dir_ / "users/alice", raised).size(), 2u);  // stops after the first
    for (const char* home : {"", "/", "alice"})
        EXPECT_EQ(EnumUserProfiles(home, stop_).size(), 1u) << home;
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
