// SPDX-License-Identifier: GPL-3.0-or-later
// The destination history file and the remembered settings of the move dialog.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "MemorySettings.h"
#include "TestDir.h"
#include "TestEnv.h"
#include "copymove/DestinationHistory.h"
#include "copymove/MoveSettings.h"
#include "shell/SettingsStore.h"
#include "text/Gb18030.h"

namespace foldrune {
namespace {

using test::TestDir;

TEST(DestinationHistory, SortedIgnoringCaseAndEachOnce) {
    DestinationHistory h;
    for (const char* folder : {"/b/", "/A/", "/a/", "/c/", "/B/", "/Ä/", "/ä/"})
        h.add(folder);
    EXPECT_EQ(h.items(), (std::vector<std::string>{"/A/", "/b/", "/c/", "/Ä/"}));
    EXPECT_TRUE(h.contains("/C/"));
}

TEST(LoadComboList, ReadsTrimmedLinesUpToAHundred) {
    TestDir dir;
    std::string text = "\r\n  /z/  \r\n\r\n/Y/\n";  // blank lines are not counted; LF alone ends a line
    for (int i = 0; i < 150; ++i)
        text += "/f" + std::to_string(1000 + i) + "/\r\n";
    const auto h = LoadComboList(dir.write("SaveList.dat", text));
    ASSERT_TRUE(h);
    ASSERT_EQ(h->items().size(), 100u);
    EXPECT_EQ(h->items().front(), "/f1000/");
    EXPECT_EQ(h->items()[97], "/f1097/");  // 98 numbered lines fit beside /z/ and /Y/
    EXPECT_TRUE(h->contains("/z/"));
    EXPECT_TRUE(h->contains("/y/"));
    EXPECT_FALSE(h->contains("/f1098/"));
}

TEST(LoadComboList, BadFiles) {
    TestDir dir;
    // No file, or a folder in its place: nothing to load, the caller keeps its items.
    EXPECT_FALSE(LoadComboList(dir / "missing.dat"));
    EXPECT_FALSE(LoadComboList(dir.mkdir("folder.dat")));

    // GB18030 bytes (code page 936) decode; stray bytes become replacement marks and the rest stays.
    const std::string gbk = encodeGb18030("/数据/") + "\r\n/x\xFF/\r\n/ok/\r\n";
    auto h = LoadComboList(dir.write("gbk.dat", gbk));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->items().size(), 3u);
    EXPECT_TRUE(h->contains("/数据/"));
    EXPECT_TRUE(h->contains("/ok/"));

    // A file edited on Linux, valid UTF-8 throughout, reads as UTF-8.
    h = LoadComboList(dir.write("utf8.dat", "/数据/\n"));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->items(), std::vector<std::string>{"/数据/"});
    // Also when the editor put a byte-order mark in front.
    h = LoadComboList(dir.write("bom.dat", "\xEF\xBB\xBF/数据/\r\n/b/\n"));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->items(), (std::vector<std::string>{"/b/", "/数据/"}));

    // Ten thousand lines: the first hundred.
    std::string many;
    for (int i = 0; i < 10000; ++i)
        many += "/m" + std::to_string(10000 + i) + "/\r\n";
    h = LoadComboList(dir.write("many.dat", many));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->items().size(), 100u);
    EXPECT_EQ(h->items().back(), "/m10099/");

    // NUL bytes and a file without line ends do not upset the reading.
    h = LoadComboList(dir.write("odd.dat", std::string("/a\0b/", 5)));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->items().size(), 1u);
}

// The GB18030 form of 图片 (CD BC C6 AC) is valid UTF-8 too (ͼƬ), so a history this program saved
// can look like a file edited on Linux. The reading under which more items name existing folders
// wins; on a tie, bytes exactly in the form SaveComboList writes are its own GB18030.
TEST(LoadComboList, BytesThatAreGb18030AndUtf8Alike) {
    TestDir dir;
    const std::string pictures = dir.mkdir("图片") + "/";
    const std::string data = dir.mkdir("数据") + "/";
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> items;
    } cases[] = {
        {"saved, the folder exists", encodeGb18030(pictures + "\r\n"), {pictures}},
        {"saved, no such folder", encodeGb18030("/nowhere/图片/\r\n"), {"/nowhere/图片/"}},
        {"saved, ASCII beside it", encodeGb18030("/a/\r\n/nowhere/图片/\r\n"), {"/a/", "/nowhere/图片/"}},
        // Clean GB18030 as well, and in the saved form, but only the UTF-8 reading names a folder.
        {"UTF-8 with CR LF naming a folder", data + "\r\n", {data}},
        // Not in the saved form: LF alone.
        {"UTF-8 with LF", "/nowhere/数据/\n", {"/nowhere/数据/"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(isValidUtf8(c.bytes)) << c.what;
        const auto h = LoadComboList(dir.write("SaveList.dat", c.bytes));
        ASSERT_TRUE(h) << c.what;
        EXPECT_EQ(h->items(), c.items) << c.what;
    }

    // Whatever it holds, a saved history loads back as it was.
    DestinationHistory saved;
    // "/hom片/e" in GB18030 is valid UTF-8 too, for "/homƬ/e", which reads more plainly: saved so,
    // it would come back misread, so such a history is written as UTF-8 with a byte-order mark.
    for (const std::string& folder :
         {pictures, data, std::string("/学习/"), std::string("/b/"), std::string("/hom片/e")})
        saved.add(folder);
    const std::string file = dir / "again.dat";
    ASSERT_TRUE(SaveComboList(saved, file));
    const auto again = LoadComboList(file);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->items(), saved.items());
}

// The file is read only as far as its 100 entries: what follows them (here megabytes of a hand
// edit, with a byte that is no UTF-8) neither costs time nor changes how the entries read.
TEST(LoadComboList, ReadsOnlyAsFarAsTheHundredEntries) {
    TestDir dir;
    std::string bytes = "\n  \r\n";  // blank lines are no entries
    std::vector<std::string> expected;
    for (int i = 0; i < 100; ++i) {
        const std::string item = "/数据/" + std::to_string(1000 + i) + "/";
        bytes += item + (i % 2 ? "\r\n" : "\n");
        expected.push_back(item);
    }
    bytes += "/after/\xFF\n" + std::string(4u << 20, 'x') + "\n";
    const auto h = LoadComboList(dir.write("SaveList.dat", bytes));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->items(), expected);
}

TEST(SaveComboList, WritesGb18030WithCrLfAndReplacesWhole) {
    TestDir dir;
    DestinationHistory h;
    h.add("/数据/");
    h.add("/b/");
    h.add("/A/");
    const std::string file = dir.write("SaveList.dat", "old contents");
    ASSERT_TRUE(SaveComboList(h, file));
    EXPECT_EQ(TestDir::read(file), "/A/\r\n/b/\r\n" + encodeGb18030("/数据/") + "\r\n");
    EXPECT_EQ(test::folderEntries(dir.path()), std::vector<std::string>{"SaveList.dat"});

    // A folder in the file's place stays; the save fails and leaves no temporary file.
    const std::string folder = dir.mkdir("sub/SaveList.dat");
    EXPECT_FALSE(SaveComboList(h, folder));
    EXPECT_EQ(test::folderEntries(dir / "sub"), std::vector<std::string>{"SaveList.dat"});
    EXPECT_FALSE(SaveComboList(h, dir / "no/such/folder/SaveList.dat"));
}

TEST(MoveSettings, DefaultsAndRoundTrip) {
    const std::string home = test::isolateUserFolders();
    test::MemorySettings store;
    MoveSettings s = loadMoveSettings(store);
    EXPECT_EQ(s.目的文件夹, defaultDestination());
    EXPECT_EQ(s.目的文件夹.back(), '/');
    EXPECT_EQ(s.policy, SameNamePolicy::OverwriteWhenSizeAndTimeMatch);

    store.values["fCopyMove/OpIndex"] = "9";
    EXPECT_EQ(loadMoveSettings(store).policy, SameNamePolicy::OverwriteWhenSizeAndTimeMatch);

    saveMoveSettings(store, MoveSettings{"/dest/", SameNamePolicy::Rename});
    EXPECT_EQ(store.values["fCopyMove/目的文件夹"], "/dest/");
    EXPECT_EQ(store.values["fCopyMove/OpIndex"], "3");
    s = loadMoveSettings(store);
    EXPECT_EQ(s.目的文件夹, "/dest/");
    EXPECT_EQ(s.policy, SameNamePolicy::Rename);
}

}  // namespace
}  // namespace foldrune
