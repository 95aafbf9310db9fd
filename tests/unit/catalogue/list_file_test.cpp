// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/ListFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <set>
#include <string>
#include <vector>

#include "LongPath.h"
#include "TestDir.h"
#include "WithoutOverride.h"
#include "catalogue/ListFileFormat.h"
#include "fs/FileSystem.h"
#include "text/Gb18030.h"

namespace foldrune {

// googletest finds this overload by argument-dependent lookup, so it has to stay in the row type's
// own namespace and out of the unnamed one below. PrintToString quotes and escapes the two texts,
// which makes a stray CR, tab or NUL visible in a failure message.
void PrintTo(const ListFileRow& row, std::ostream* os) {
    *os << "{" << row.checked << ", " << testing::PrintToString(row.description) << ", "
        << testing::PrintToString(row.path) << "}";
}

namespace {

using namespace std::string_literals;
using test::folderEntries;
using test::TestDir;

// Folder existence from a fixed set, so tests choose which paths name folders.
FolderExistsFn folders(std::set<std::string> existing) {
    // The set is moved into the closure, so the returned function owns its paths and may outlive
    // this call. Paths are matched as exact strings: with "/x/" in the set, "/x" still counts as
    // missing.
    return [existing = std::move(existing)](const std::string& p) { return existing.contains(p); };
}

// Turns a catalogue into plain rows that can be compared with == against an expected list.
// Positions start at 1. Availability is not part of a row, so tests that care about it compare
// unavailablePaths() as well.
std::vector<ListFileRow> rowsOf(const Catalogue& catalogue) {
    std::vector<ListFileRow> rows;
    for (std::size_t pos = 1; pos <= catalogue.count(); ++pos) {
        rows.push_back({catalogue.checked(pos), catalogue.description(pos), catalogue.path(pos)});
    }
    return rows;
}

// The paths of the rows kept for folders that are not there now.
std::vector<std::string> unavailablePaths(const Catalogue& catalogue) {
    std::vector<std::string> paths;
    for (std::size_t pos = 1; pos <= catalogue.count(); ++pos) {
        if (!catalogue.available(pos))
            paths.push_back(catalogue.path(pos));
    }
    return paths;
}

TEST(ListFileLine, AcceptsExactlyThreeTrimmedFieldsWithAFlagAndAPath) {
    // After trimming, the flag must be exactly "0" or "1" and the path must not be empty, while
    // the description may be. "|1|a|/x" fails because its leading separator makes four fields, and
    // "   |   |   " has three fields but no flag. The s suffix keeps the text after an embedded
    // NUL from being cut off.
    const struct {
        std::string line;
        bool accepted;
        ListFileRow row;
    } cases[] = {
        {"1|a|/x/", true, {true, "a", "/x/"}},
        {"0|b|/x", true, {false, "b", "/x"}},
        {"  1  |  a  |  /x/  ", true, {true, "a", "/x/"}},
        {"1||/x/", true, {true, "", "/x/"}},
        {"1| \t |/x\t", true, {true, "\t", "/x\t"}},  // only spaces are trimmed
        {"1|a\rb|/x\ny", true, {true, "a\rb", "/x\ny"}},
        {"1|a\0b|/x"s, true, {true, "a\0b"s, "/x"}},
        {"2|a|/x/", false, {}},
        {"11|a|/x/", false, {}},
        {"1|a|", false, {}},
        {"1|a|   ", false, {}},
        {"1|a|b|/x/", false, {}},
        {"1|a", false, {}},
        {"", false, {}},
        {"   |   |   ", false, {}},
        {"||||||", false, {}},
        {"|1|a|/x", false, {}},
    };
    for (const auto& c : cases) {
        ListFileRow row;
        EXPECT_EQ(parseListLine(c.line, row), c.accepted) << testing::PrintToString(c.line);
        // For a refused line the test leaves the contents of row open, so callers should not count
        // on them.
        if (c.accepted) {
            EXPECT_EQ(row, c.row) << testing::PrintToString(c.line);
        }
    }
}

// LF ends a line and one CR directly before it goes with it. In "1|a\rb|/x\r\r\n" that removes the
// second CR, and the first stays as the last character of the path, giving "/x\r".
TEST(ListFileText, SplitsAtLfOrCrLfAndReadsTheLastPieceToo) {
    const struct {
        std::string text;
        std::vector<ListFileRow> rows;
    } cases[] = {
        {"", {}},
        {"1|a|/x\r\n0|b|/y\r\n", {{true, "a", "/x"}, {false, "b", "/y"}}},
        {"1|a|/x\r\n0|b|/y", {{true, "a", "/x"}, {false, "b", "/y"}}},  // no final line end
        {"1|a|/x\n0|b|/y\n", {{true, "a", "/x"}, {false, "b", "/y"}}},  // LF alone
        {"1|a|/x\n0|b|/y\r\n1|c|/z", {{true, "a", "/x"}, {false, "b", "/y"}, {true, "c", "/z"}}},
        {"\r\n\n\r\n1|a|/x\n\n", {{true, "a", "/x"}}},  // empty lines skipped
        {"1|a|/x\r0|b|/y\r\n", {}},                     // a lone CR joins: five fields
        {"1|a\rb|/x\r\r\n", {{true, "a\rb", "/x\r"}}},  // and stays inside its line
        {"1|a|/x\n\r0|b|/y\n", {{true, "a", "/x"}}},    // "\r0" is no flag
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseListText(c.text), c.rows) << testing::PrintToString(c.text);
}

TEST(ListFileText, SerialisesOneCrLfLinePerRowInGb18030) {
    EXPECT_EQ(serializeListFile({}), "");
    // The last row gets its CR LF too, and a path is written as stored, with no separator added to
    // "/home/文档". The euro sign is written as the two bytes A2 E3.
    EXPECT_EQ(serializeListFile({{true, "abc", "/d/abc/"}, {false, "文档 €", "/home/文档"}}),
              "1|abc|/d/abc/\r\n0|\xCE\xC4\xB5\xB5 \xA2\xE3|/home/\xCE\xC4\xB5\xB5\r\n");
}

TEST(ListFileLoad, AppliesTheDuplicateAndExistenceRulesInOrder) {
    const struct {
        const char* what;
        std::string text;
        std::vector<ListFileRow> rows;
        std::vector<std::string> unavailable;  // rows kept, greyed, for folders not there now
        // Counts lines that could not be parsed, which leaves out duplicates and blank lines. In
        // the last case "2|b|/X/" has a bad flag and "1|c" has two fields, which makes 2; the
        // repeated "/x/" line is dropped without being counted.
        std::size_t malformed = 0;
    } cases[] = {
        {"first occurrence wins", "1|a|/x/\r\n0|b|/x/\r\n", {{true, "a", "/x/"}}, {}},
        {"letter case counts", "1|a|/x/\r\n0|b|/X/\r\n", {{true, "a", "/x/"}, {false, "b", "/X/"}}, {}},
        {"a trailing / counts", "1|a|/x\r\n1|b|/x/\r\n", {{true, "a", "/x"}, {true, "b", "/x/"}}, {}},
        {"missing folders kept",
         "1|a|/gone/\r\n0|b|/x/\r\n",
         {{true, "a", "/gone/"}, {false, "b", "/x/"}},
         {"/gone/"}},
        {"a duplicate of a missing folder dropped",
         "1|a|/gone/\r\n1|b|/gone/\r\n0|c|/x\r\n",
         {{true, "a", "/gone/"}, {false, "c", "/x"}},
         {"/gone/"}},
        {"blanks around fields", " 1 | a | /x/ \r\n", {{true, "a", "/x/"}}, {}},
        {"no folder has a NUL in its path",
         "1|a|/x/\0junk\r\n"s,
         {{true, "a", "/x/\0junk"s}},
         {"/x/\0junk"s}},
        {"malformed lines counted, blank ones not",
         "1|a|/x/\r\n   \r\n2|b|/X/\r\n1|c\n\n1|d|/gone/\n1|e|/x/\n",
         {{true, "a", "/x/"}, {true, "d", "/gone/"}},
         {"/gone/"},
         2},
    };
    for (const auto& c : cases) {
        Catalogue catalogue;
        // Existence asked the way the system would: up to the first NUL.
        const auto exists = [](const std::string& p) {
            // Building the string from c_str() cuts it at the first NUL, so "/x/\0junk" is seen
            // here as "/x/" and reported as existing. The row is still expected to be unavailable,
            // so the loader has to rule out a NUL by itself and not leave it to this callback.
            const std::string seen = p.c_str();
            return seen == "/x" || seen == "/x/" || seen == "/X/";
        };
        EXPECT_EQ(appendListText(catalogue, c.text, exists).malformed, c.malformed) << c.what;
        EXPECT_EQ(rowsOf(catalogue), c.rows) << c.what;
        EXPECT_EQ(unavailablePaths(catalogue), c.unavailable) << c.what;
        // Each row is either available or listed as unavailable, so the two counts have to add up
        // to the number of rows.
        EXPECT_EQ(catalogue.availableCount(), c.rows.size() - c.unavailable.size()) << c.what;
        for (std::size_t pos = 1; pos <= catalogue.count(); ++pos)
            EXPECT_EQ(catalogue.icon(pos), Catalogue::kFolderIcon);
    }
}

TEST(ListFileLoad, AppendsAfterRowsAlreadyThereAndSkipsTheirPaths) {
    Catalogue catalogue;
    catalogue.appendFolder("kept", "/x/", false);
    // The path "/x/" is already catalogued, so its line is skipped and the older row keeps its
    // description and its cleared check mark. The result counts appended rows, hence 1 and not 2.
    EXPECT_EQ(appendListText(catalogue, "1|a|/x/\r\n1|b|/y/\r\n", folders({"/x/", "/y/"})).rows, 1u);
    EXPECT_EQ(rowsOf(catalogue), (std::vector<ListFileRow>{{false, "kept", "/x/"}, {true, "b", "/y/"}}));
}

// Counts what the catalogue tells its view.
struct CountingObserver : ReportListObserver {
    int resets = 0, inserts = 0;
    void beginReset() override { ++resets; }
    void beginInsert(std::size_t, std::size_t) override { ++inserts; }
};

// Row i lands at position i + 1 and is checked when i is odd: position 1 holds i = 0, unchecked,
// and position 100000 holds i = 99999, checked. Every thousandth path is repeated right after its
// first line, which adds 100 duplicates that must not raise the row count.
TEST(ListFileLoad, ManyLinesLoadInOrderAndTellTheViewOnce) {
    std::string text;
    std::set<std::string> existing;
    for (int i = 0; i < 100000; ++i) {
        const std::string path = "/f/" + std::to_string(i);
        existing.insert(path);
        text += (i % 2 ? "1|" : "0|") + std::to_string(i) + "|" + path + "\r\n";
        if (i % 1000 == 0)
            text += "1|dup|" + path + "\r\n";  // later duplicates lose
    }
    Catalogue catalogue;
    CountingObserver observer;
    catalogue.setObserver(&observer);
    EXPECT_EQ(appendListText(catalogue, text, folders(existing)).rows, 100000u);
    ASSERT_EQ(catalogue.count(), 100000u);
    EXPECT_EQ(catalogue.description(1), "0");
    EXPECT_FALSE(catalogue.checked(1));
    EXPECT_EQ(catalogue.path(100000), "/f/99999");
    EXPECT_TRUE(catalogue.checked(100000));
    // The whole load has to reach the view as a single reset. Announcing each row as an insert
    // would make the view do its work 100000 times.
    EXPECT_EQ(observer.resets, 1);
    EXPECT_EQ(observer.inserts, 0);
    // The observer is declared after the catalogue and so is destroyed first. Detaching it here
    // keeps the catalogue from holding a pointer to a dead object during its own destruction.
    catalogue.setObserver(nullptr);
}

// A list file in a data folder of its own, with the folders its lines name.
class ListFileTest : public ::testing::Test {
  protected:
    TestDir dir;
    // The order of these members matters: data is made inside dir, and listFile is built from
    // data. The list file has this folder to itself, so tests can count the entries to spot
    // leftover temporary files.
    const std::string data = dir.mkdir("data");
    const std::string listFile = data + "/文件夹列表文件.txt";

    // Existence is answered from the fixed set, so the paths in the test lines need not be present
    // on the disk. Tests that want the real file system call the loader without the third
    // argument.
    ListLoadResult load(Catalogue& catalogue) {
        return 从文件载入文件夹列表(catalogue, listFile, folders(existing));
    }
    std::set<std::string> existing{"/x/", "/home/文档", "/y"};
};

TEST_F(ListFileTest, AMissingFileIsCreatedEmpty) {
    Catalogue catalogue;
    const ListLoadResult result = load(catalogue);
    // A missing file counts as a successful read of an empty list, not as an error.
    EXPECT_TRUE(result.read);
    EXPECT_EQ(catalogue.count(), 0u);
    struct stat st {};
    ASSERT_EQ(::stat(listFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 0);
}

TEST_F(ListFileTest, ACodePage936FileLoadsUnchanged) {
    // As the Windows program writes it: 文档 in code page 936 and its single-byte euro sign.
    dir.write("data/文件夹列表文件.txt", "1|\xCE\xC4\xB5\xB5 \x80|/home/\xCE\xC4\xB5\xB5\r\n0|x|/x/\r\n");
    Catalogue catalogue;
    const ListLoadResult result = load(catalogue);
    EXPECT_TRUE(result.read);
    EXPECT_EQ(result.rows, 2u);
    // The single byte 80 loads as the euro sign, although saving writes that sign as A2 E3.
    // Loading thus accepts a form that saving does not produce.
    EXPECT_EQ(rowsOf(catalogue),
              (std::vector<ListFileRow>{{true, "文档 €", "/home/文档"}, {false, "x", "/x/"}}));
}

TEST_F(ListFileTest, BadBytesBecomeReplacementCharactersAndTheRestIsKept) {
    // 81 starts a two-byte character but a space cannot complete it, so 81 alone is replaced and
    // the space survives; FF is no character at all. The line of FE bytes has no separators and
    // yields no row. The literal is split after \xFF because the following b would otherwise be
    // read as part of the hex escape.
    dir.write("data/文件夹列表文件.txt",
              "1|\x81 a\xFF"
              "b|/x/\r\n0|\0\0|/y\r\n\xFE\xFE\xFE\r\n1|c|/home/\xCE\xC4\xB5\xB5"s);
    Catalogue catalogue;
    load(catalogue);
    EXPECT_EQ(rowsOf(catalogue),
              (std::vector<ListFileRow>{
                  {true, "\uFFFD a\uFFFDb", "/x/"}, {false, "\0\0"s, "/y"}, {true, "c", "/home/文档"}}));
}

TEST_F(ListFileTest, ATenMegabyteLineLoads) {
    const std::string longText(10 * 1024 * 1024, 'd');
    // The second long line has no separators, so it is dropped as malformed and the "/y" row
    // becomes row 2.
    dir.write("data/文件夹列表文件.txt", "1|" + longText + "|/x/\r\n" + longText + "\r\n0|b|/y\r\n");
    Catalogue catalogue;
    load(catalogue);
    ASSERT_EQ(catalogue.count(), 2u);
    EXPECT_EQ(catalogue.description(1), longText);
    EXPECT_EQ(catalogue.path(2), "/y");
}

TEST_F(ListFileTest, SavesExactLinesAndLoadsThemBack) {
    Catalogue catalogue;
    catalogue.appendFolder("abc", "/x/", true);
    catalogue.appendFolder("文档 € 😀", "/home/文档", false);
    const ListSaveResult result = 保存文件夹列表到文件(catalogue, listFile);
    ASSERT_TRUE(result.saved) << result.error;
    // The emoji lies outside the Basic Multilingual Plane and takes four bytes in GB18030, 94 39
    // FC 36, so this one line mixes characters of one, two and four bytes.
    EXPECT_EQ(TestDir::read(listFile),
              "1|abc|/x/\r\n0|\xCE\xC4\xB5\xB5 \xA2\xE3 \x94\x39\xFC\x36|/home/\xCE\xC4\xB5\xB5\r\n");
    Catalogue again;
    load(again);
    EXPECT_EQ(rowsOf(again), rowsOf(catalogue));
    EXPECT_EQ(folderEntries(data).size(), 1u) << "no temporary file is left behind";
}

TEST_F(ListFileTest, AnEmptyCatalogueSavesZeroBytesAndLoadsEmpty) {
    dir.write("data/文件夹列表文件.txt", "1|a|/x/\r\n");
    Catalogue empty;
    ASSERT_TRUE(保存文件夹列表到文件(empty, listFile).saved);
    // Saving no rows has to replace the old line with nothing at all, not even a line end.
    EXPECT_EQ(TestDir::read(listFile), "");
    Catalogue catalogue;
    EXPECT_TRUE(load(catalogue).read);
    EXPECT_EQ(catalogue.count(), 0u);
}

TEST_F(ListFileTest, SavingKeepsTheFileModeAndWritesThroughALink) {
    const std::string real = dir.write("elsewhere/list.txt", "old");
    ::chmod(real.c_str(), 0640);
    ASSERT_EQ(::symlink(real.c_str(), listFile.c_str()), 0);
    Catalogue catalogue;
    catalogue.appendFolder("a", "/x/", true);
    ASSERT_TRUE(保存文件夹列表到文件(catalogue, listFile).saved);
    EXPECT_EQ(TestDir::read(real), "1|a|/x/\r\n");
    struct stat st {};
    // lstat looks at the link itself and stat, further down, at the file behind it. A save that
    // renamed its temporary file onto the link's own path would turn the link into a regular file
    // and leave the real list unchanged, so the link has to be resolved first.
    ASSERT_EQ(::lstat(listFile.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(ListFileTest, ASaveThatCannotWriteFailsAndKeepsTheOldFile) {
    Catalogue catalogue;
    catalogue.appendFolder("new", "/x/", true);
    const std::string old = "0|old|/y\r\n";
    dir.write("data/文件夹列表文件.txt", old);

    // A read-only list file.
    ::chmod(listFile.c_str(), 0444);
    // Replacing a file by rename needs write permission on the folder, not on the file, so mode
    // 0444 alone would not stop it. The save has to check the list file's own permission. Mode
    // bits do not bind a privileged process such as root, hence the wrapper around the call.
    ListSaveResult result =
        test::runWithoutOverride([&] { return 保存文件夹列表到文件(catalogue, listFile); });
    EXPECT_FALSE(result.saved);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(TestDir::read(listFile), old);

    // A read-only data folder.
    ::chmod(listFile.c_str(), 0644);
    ::chmod(data.c_str(), 0555);
    // Now the file is writable but the folder is not, so no temporary file can be created beside
    // it. The old content has to survive this way round too.
    result = test::runWithoutOverride([&] { return 保存文件夹列表到文件(catalogue, listFile); });
    ::chmod(data.c_str(), 0755);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(TestDir::read(listFile), old);
    EXPECT_EQ(folderEntries(data).size(), 1u);

    // A data folder that is not there, or is a file.
    EXPECT_FALSE(保存文件夹列表到文件(catalogue, dir / "none/list.txt").saved);
    dir.write("plain");
    EXPECT_FALSE(保存文件夹列表到文件(catalogue, dir / "plain/list.txt").saved);

    EXPECT_EQ(saveFailedMessage(listFile), "无法保存文件夹列表：" + listFile);
}

// Whether the list file can be saved is told at start-up, with the reason, without writing.
TEST_F(ListFileTest, WhyTheListFileCannotBeSavedIsFoundWithoutWriting) {
    const std::string plain = dir.write("plain", "x");
    const std::string readOnly = dir.mkdir("ro");
    const std::string lockedFile = dir.write("lf/文件夹列表文件.txt", "1|a|/x/\r\n");
    ::chmod(readOnly.c_str(), 0555);
    ::chmod(lockedFile.c_str(), 0444);
    const std::string asFolder = dir.mkdir("f/文件夹列表文件.txt");
    // The last two cases differ in where the plain file sits. In one it is the data folder itself;
    // in the other it is an ancestor, and the message names that ancestor, not the deeper folders
    // that could not be made below it.
    const struct {
        const char* what;
        std::string file;
        std::string problem;  // empty: a save can go ahead
    } cases[] = {
        {"a file that is there", dir.write("ok/文件夹列表文件.txt", ""), ""},
        {"no file yet", dir.mkdir("new") + "/文件夹列表文件.txt", ""},
        {"a folder in its place", asFolder, "文件夹列表文件的位置上是一个文件夹：" + asFolder},
        {"a read-only data folder", readOnly + "/文件夹列表文件.txt", "数据文件夹不可写入：" + readOnly},
        {"a read-only list file", lockedFile, "文件夹列表文件是只读的：" + lockedFile},
        {"a data folder that is a file", plain + "/文件夹列表文件.txt",
         "数据文件夹的位置上是一个文件：" + plain},
        {"HOME is a file", plain + "/.local/share/Foldrune/文件夹列表文件.txt",
         "数据文件夹无法创建，路径上的 " + plain + " 是一个文件"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(test::runWithoutOverride([&] { return listFileWriteProblem(c.file); }), c.problem)
            << c.what;
    }
    ::chmod(readOnly.c_str(), 0755);
    // The check must leave no trace: the first folder still holds just its list file, and the
    // folder without one is still empty, so nothing was created to try out writing.
    EXPECT_EQ(folderEntries(dir / "ok"), std::vector<std::string>{"文件夹列表文件.txt"});
    EXPECT_EQ(folderEntries(dir / "new"), std::vector<std::string>{});

    // The reason goes on a second line of its own. Without a reason the message ends after the
    // file's path, as the one-argument call in the test above shows.
    EXPECT_EQ(saveFailedMessage("/l.txt", "数据文件夹不可写入：/d"),
              "无法保存文件夹列表：/l.txt\r\n原因：数据文件夹不可写入：/d");
    EXPECT_EQ(cannotSaveAtStartMessage("/l.txt", "r"),
              "文件夹列表文件无法保存：/l.txt\r\n原因：r\r\n本次对文件夹列表的修改在退出时将无法保存。");
}

TEST_F(ListFileTest, AReadOnlyDataFolderStillLoads) {
    dir.write("data/文件夹列表文件.txt", "1|a|/x/\r\n");
    ::chmod(data.c_str(), 0555);
    Catalogue catalogue;
    const ListLoadResult result = test::runWithoutOverride([&] { return load(catalogue); });
    ::chmod(data.c_str(), 0755);
    EXPECT_TRUE(result.read);
    EXPECT_EQ(catalogue.count(), 1u);

    // Without a list file and unable to create one: an empty catalogue, nothing to protect.
    const std::string bare = dir.mkdir("bare");
    ::chmod(bare.c_str(), 0555);
    Catalogue none;
    const ListLoadResult created =
        test::runWithoutOverride([&] { return 从文件载入文件夹列表(none, bare + "/list.txt", folders({})); });
    EXPECT_TRUE(created.read);
    EXPECT_EQ(none.count(), 0u);
}

TEST_F(ListFileTest, AListFileThatIsNoFileIsReportedAndLeftAlone) {
    ::mkdir(listFile.c_str(), 0755);
    // The folder is given some content so that the test can tell afterwards that the failed save
    // neither removed nor replaced it.
    dir.write("data/文件夹列表文件.txt/inside", "x");
    Catalogue catalogue;
    ListLoadResult result = load(catalogue);
    EXPECT_FALSE(result.read);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(catalogue.count(), 0u);
    catalogue.appendFolder("a", "/x/", true);
    EXPECT_FALSE(保存文件夹列表到文件(catalogue, listFile).saved);
    EXPECT_EQ(TestDir::read(listFile + "/inside"), "x");

    // A FIFO in its place does not hang the load.
    const std::string fifo = data + "/fifo.txt";
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
    // The loader therefore has to recognise that this is no regular file without waiting on it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    Catalogue other;
    result = 从文件载入文件夹列表(other, fifo, folders({}));
    EXPECT_FALSE(result.read);

    // Nor does a list file the user may not read get replaced by an empty catalogue.
    const std::string secret = dir.write("data/secret.txt", "1|a|/x/\r\n");
    ::chmod(secret.c_str(), 0);
    Catalogue blind;
    result = test::runWithoutOverride([&] { return 从文件载入文件夹列表(blind, secret, folders({})); });
    EXPECT_FALSE(result.read);
    // The catalogue is empty because the read failed, and the folder is writable, so a plain
    // rename would succeed and wipe out the user's list. The save has to refuse a file it may not
    // access.
    EXPECT_FALSE(test::runWithoutOverride([&] { return 保存文件夹列表到文件(blind, secret); }).saved);
    ::chmod(secret.c_str(), 0644);
    EXPECT_EQ(TestDir::read(secret), "1|a|/x/\r\n");
}

TEST_F(ListFileTest, ExistenceIsAskedOfTheFileSystemByDefault) {
    const std::string real = dir.mkdir("real");
    dir.write("data/文件夹列表文件.txt",
              "1|a|" + real + "\r\n1|b|" + dir / "gone" + "\r\n1|c|" + dir.write("file") + "\r\n");
    Catalogue catalogue;
    // With the third argument left out, the real file system is asked. A regular file is not a
    // folder, so the row for "file" is kept but unavailable, just like the one for "gone".
    从文件载入文件夹列表(catalogue, listFile);
    ASSERT_EQ(catalogue.count(), 3u);
    EXPECT_EQ(catalogue.path(1), real);
    EXPECT_EQ(unavailablePaths(catalogue), (std::vector<std::string>{dir / "gone", dir / "file"}));
}

// lstat does not follow the link, so a link whose target is missing still counts as one.
bool isLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

using test::exists;

// List files as other programs leave them: read (the rows after the load), kept as they were
// read when lines are lost, and written back in the program's own form (the same rows after a
// save and a load). A file that cannot be read is never replaced.
TEST_F(ListFileTest, ListFilesFromElsewhereLoadAndSaveBackInTheOwnForm) {
    const std::string a = dir.mkdir("a");
    const std::string docs = dir.mkdir("文档");
    const std::string e = dir.mkdir("e");
    const std::string pictures = dir.mkdir("图");
    const std::string photos = dir.mkdir("照片");
    const test::LongPath deep(dir.path());
    ASSERT_TRUE(deep.made());
    // Linux limits a path passed to a system call to 4096 bytes including the final NUL, so this
    // one is too long for a single call. Its text must still pass through load and save uncut.
    ASSERT_GE(deep.path().size(), 4096u);
    // Encodes the whole text, paths included. Cases built without it hold raw bytes, either UTF-8
    // or deliberately broken input.
    const auto gb = [](const std::string& text) { return encodeGb18030(text); };
    const std::vector<ListFileRow> twoRows = {{true, "a", a}, {false, "文档", docs}};

    enum class Kind { Bytes, DanglingLink, Folder };
    const struct {
        const char* what;
        Kind kind;
        std::string bytes;
        bool read;
        std::vector<ListFileRow> rows;
        // Expected when loading loses something, such as a malformed line or a byte that is no
        // character. U+FFFD appears in both roles: made from the byte FF it marks a loss and calls
        // for a backup, but stored as a properly encoded character it is ordinary text and does
        // not.
        bool backedUp;
    } cases[] = {
        {"CR LF", Kind::Bytes, gb("1|a|" + a + "\r\n0|文档|" + docs + "\r\n"), true, twoRows, false},
        {"LF only", Kind::Bytes, gb("1|a|" + a + "\n0|文档|" + docs + "\n"), true, twoRows, false},
        {"mixed line ends, a lone CR kept",
         Kind::Bytes,
         gb("1|a|" + a + "\n0|文\r档|" + docs + "\r\n1|e|" + e),
         true,
         {{true, "a", a}, {false, "文\r档", docs}, {true, "e", e}},
         false},
        // Read as GB18030, the last byte of 片 and the "|" after it would make one character.
        {"UTF-8, a | right after a Chinese character",
         Kind::Bytes,
         "1|照片|" + a + "\n0|文档|" + docs + "\n",
         true,
         {{true, "照片", a}, {false, "文档", docs}},
         false},
        // 图 is CD BC in GB18030, which is valid UTF-8 too.
        {"own GB18030 that is valid UTF-8 too",
         Kind::Bytes,
         gb("1|图|" + a + "\r\n0|图|" + pictures + "\r\n"),
         true,
         {{true, "图", a}, {false, "图", pictures}},
         false},
        {"own GB18030 that is valid UTF-8 too, paths in ASCII",
         Kind::Bytes,
         gb("1|图|" + a + "\r\n"),
         true,
         {{true, "图", a}},
         false},
        {"UTF-8 with CR LF that is clean GB18030 too",
         Kind::Bytes,
         "1|照片|" + photos + "\r\n",
         true,
         {{true, "照片", photos}},
         false},
        {"UTF-8 with a byte-order mark",
         Kind::Bytes,
         "\xEF\xBB\xBF"
         "1|照片|" +
             a + "\r\n",
         true,
         {{true, "照片", a}},
         false},
        {"a long path",
         Kind::Bytes,
         gb("1|深|" + deep.path() + "\r\n"),
         true,
         {{true, "深", deep.path()}},
         false},
        {"malformed lines",
         Kind::Bytes,
         gb("1|a|" + a + "\r\n2|坏|" + docs + "\r\n1|e\r\n"),
         true,
         {{true, "a", a}},
         true},
        {"bytes that are no character",
         Kind::Bytes,
         "1|\xFF|" + a + "\r\n",
         true,
         {{true, "\uFFFD", a}},
         true},
        {"blank lines, LF and CR LF", Kind::Bytes,
         gb("\r\n1|a|" + a + "\n\n   \r\n0|文档|" + docs + "\r\n\r\n"), true, twoRows, false},
        // An unplugged disk: the row stays, as it was, for the disk's return.
        {"a folder missing now",
         Kind::Bytes,
         gb("1|a|" + a + "\r\n0|移动硬盘|/media/u/disk/照片/\r\n"),
         true,
         {{true, "a", a}, {false, "移动硬盘", "/media/u/disk/照片/"}},
         false},
        // A GBK name that an older version saved with U+FFFD in place of its bytes: names no folder,
        // kept as it is.
        {"a path that held a name not in UTF-8",
         Kind::Bytes,
         gb("1|用户|/home/\uFFFD\uFFFD/\r\n"),
         true,
         {{true, "用户", "/home/\uFFFD\uFFFD/"}},
         false},
        {"a dangling link", Kind::DanglingLink, {}, false, {}, false},
        {"a folder", Kind::Folder, {}, false, {}, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = dir.mkdir("case" + std::to_string(++n));
        const std::string file = folder + "/文件夹列表文件.txt";
        // An earlier backup is planted in each case. It must still read "older" when nothing was
        // lost, and must be overwritten when something was.
        const std::string backup = dir.write("case" + std::to_string(n) + "/文件夹列表文件.txt.bak", "older");
        switch (c.kind) {
            case Kind::Bytes:
                dir.write("case" + std::to_string(n) + "/文件夹列表文件.txt", c.bytes);
                break;
            case Kind::DanglingLink:
                ASSERT_EQ(::symlink((dir / "unmounted/list.txt").c_str(), file.c_str()), 0);
                break;
            case Kind::Folder:
                ASSERT_EQ(::mkdir(file.c_str(), 0755), 0);
                break;
        }

        Catalogue catalogue;
        const ListLoadResult loaded = 从文件载入文件夹列表(catalogue, file);
        EXPECT_EQ(loaded.read, c.read) << loaded.error;
        EXPECT_EQ(rowsOf(catalogue), c.rows);
        EXPECT_EQ(loaded.backedUp, c.backedUp);
        // The backup holds the bytes as they were on disk, not the rows written out again, so the
        // lines the loader dropped can still be recovered from it.
        EXPECT_EQ(TestDir::read(backup), c.backedUp ? c.bytes : "older");

        const ListSaveResult saved = 保存文件夹列表到文件(catalogue, file);
        if (c.read) {
            ASSERT_TRUE(saved.saved) << saved.error;
            // Whatever the input looked like, the saved file is GB18030 with CR LF after each row.
            // The UTF-8 and LF-only cases are thus converted by their first save, and the second
            // load must give the same rows from the new form.
            EXPECT_EQ(TestDir::read(file), serializeListFile(c.rows));
            Catalogue again;
            EXPECT_TRUE(从文件载入文件夹列表(again, file).read);
            EXPECT_EQ(rowsOf(again), c.rows);
        } else {
            EXPECT_FALSE(saved.saved);
        }
        if (c.kind == Kind::DanglingLink) {
            EXPECT_TRUE(isLink(file));
            // The save must not create the folder the link points into. If that folder belongs to
            // a disk that is not mounted, a new one would hold a stray list in its place.
            EXPECT_FALSE(exists(dir / "unmounted"));
        }
        if (c.kind == Kind::Folder) {
            EXPECT_TRUE(fs::FolderExists(file));
        }
        // The two entries are the list file, or what stands in for it, and its backup.
        EXPECT_EQ(folderEntries(folder).size(), 2u) << "no temporary file is left";
    }
}

// Real descriptions, each saved in both encodings with every line-end style, with and without a
// blank line at the end: each file reads back as written. Many of them are valid UTF-8 and clean
// GB18030 alike (图片 in GB18030 is CD BC C6 AC, ͼƬ in UTF-8; 中文 in UTF-8 reads as 涓枃 in
// GB18030), and the paths, in ASCII, tell nothing.
TEST_F(ListFileTest, DescriptionsInBothEncodingsWithEveryLineEndReadAsWritten) {
    const std::string a = dir.mkdir("a");
    const char* descriptions[] = {
        "图片", "中文",      "照片",     "文档",     "我的文档", "音乐",      "视频",
        "下载", "桌面",      "临时文件", "工作资料", "备份",     "图片 2023", "旧照片（已整理）",
        "Café", "项目-报告", "微信文件", "游戏存档", "电子书",   "学习"};
    const struct {
        const char* what;
        std::string end;    // after every line
        std::string after;  // after the last line
    } ends[] = {
        {"CR LF", "\r\n", ""},
        {"LF", "\n", ""},
        {"CR LF, a blank line", "\r\n", "\r\n"},
        {"LF, a blank line", "\n", "\n"},
        {"CR LF, none after the last line", "\r\n", "-"},
        {"LF, blank lines between", "\n\n", ""},
    };
    // Runs 20 descriptions through 6 line-end styles and 2 encodings, 240 files in all. A change
    // to how the encoding is detected has to pass every combination, since a line end or a blank
    // line can shift the evidence it has to go on.
    for (const char* description : descriptions) {
        for (const auto& e : ends) {
            for (const bool asGb : {true, false}) {
                std::string text = "1|" + std::string(description) + "|" + a + e.end + "0|" + description +
                                   "|/nowhere" + e.end;
                // "-" is a marker and is not written to the file. It asks for the final line end
                // to be cut: with CR LF two bytes go, and the text ends at "/nowhere".
                if (e.after == "-")
                    text.resize(text.size() - e.end.size());
                else
                    text += e.after;
                const std::string bytes = asGb ? encodeGb18030(text) : text;
                SCOPED_TRACE(std::string(description) + ", " + e.what + (asGb ? ", GB18030" : ", UTF-8"));
                dir.write("data/文件夹列表文件.txt", bytes);
                Catalogue catalogue;
                ASSERT_TRUE(从文件载入文件夹列表(catalogue, listFile).read);
                // Stops here if no row was loaded, because the next line reads position 1.
                ASSERT_GE(catalogue.count(), 1u);
                EXPECT_EQ(catalogue.description(1), description);
            }
        }
    }
}

TEST_F(ListFileTest, LinesThatWouldBeLostWithoutABackupKeepTheFileFromBeingReplaced) {
    const std::string bytes = "1|a|/x/\r\n2|bad|/y\r\n";
    dir.write("data/文件夹列表文件.txt", bytes);
    ASSERT_EQ(::mkdir(listBackupPath(listFile).c_str(), 0755), 0);  // no backup can go there
    Catalogue catalogue;
    const ListLoadResult result = load(catalogue);
    // read is false even though the good row was loaded. It tells whether the file may be replaced
    // later, so callers must go by this flag and not by whether the catalogue has rows.
    EXPECT_FALSE(result.read);
    EXPECT_FALSE(result.backedUp);
    EXPECT_NE(result.error.find(listBackupPath(listFile)), std::string::npos) << result.error;
    EXPECT_EQ(rowsOf(catalogue), (std::vector<ListFileRow>{{true, "a", "/x/"}}));
    EXPECT_EQ(TestDir::read(listFile), bytes);
}

// What a save killed midway leaves behind: the signal for a file grown past its size limit ends
// the process while it writes the temporary file.
std::string killedSaveLeftover(const std::string& listFile) {
    const pid_t child = ::fork();
    // The save runs in a child because the signal ends the whole process. Should the save return
    // after all, the child leaves through _exit, so it does not go on to run the remaining tests
    // or remove the parent's test folder.
    if (child == 0) {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        // The row makes a line of 2 + 1000 + 1 + 3 + 2 = 1008 bytes, far beyond the 64 allowed, so
        // the write cannot finish. The core limit above keeps the signal from leaving a core file
        // behind.
        const rlimit small{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &small);
        Catalogue catalogue;
        catalogue.appendFolder(std::string(1000, 'x'), "/x/", true);
        保存文件夹列表到文件(catalogue, listFile);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Any other ending, such as a save that returned normally, gives an empty name, which the
    // calling test reports as a failure.
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGXFSZ)
        return {};
    const std::string folder = listFile.substr(0, listFile.rfind('/'));
    for (const std::string& name : folderEntries(folder)) {
        if (name.ends_with(".tmp"))
            return name;
    }
    return {};
}

TEST_F(ListFileTest, StaleTemporaryFilesOfKilledSavesAreRemovedAndNothingElse) {
    dir.write("data/文件夹列表文件.txt", "1|a|/x/\r\n");
    const std::string leftover = killedSaveLeftover(listFile);
    ASSERT_FALSE(leftover.empty()) << "the killed save left no temporary file";
    // The killed save had written to its temporary file alone, so the list file still has its old
    // line.
    EXPECT_EQ(TestDir::read(listFile), "1|a|/x/\r\n");

    // These are added after the killed save because killedSaveLeftover() returns the first .tmp
    // name it finds. Both follow the pattern to be removed: a dot, the name of the list file or
    // its backup, two numbers joined by a hyphen, then .tmp.
    for (const char* name : {".文件夹列表文件.txt.1-17.tmp", ".文件夹列表文件.txt.bak.99-0.tmp"})
        dir.write("data/" + std::string(name), "partial");
    // Near misses that must stay. Among them are a name without numbers, one with x in place of
    // the first number, one with text after .tmp, one with a single number, and one that belongs
    // to a different file.
    const std::vector<std::string> others = {
        "文件夹列表文件.txt",
        "文件夹列表文件.txt.bak",
        ".文件夹列表文件.txt.tmp",
        ".文件夹列表文件.txt.x-1.tmp",
        ".文件夹列表文件.txt.1-2.tmp.old",
        ".文件夹列表文件.txt.12.tmp",
        ".SaveList.dat.1-2.tmp",
        "Foldrune.lock",
    };
    for (const std::string& name : others) {
        if (!exists(data + "/" + name))
            dir.write("data/" + name, "keep");
    }
    // Only regular files go: a folder or a link under such a name stays.
    dir.mkdir("data/.文件夹列表文件.txt.5-5.tmp");
    dir.symlink(listFile, "data/.文件夹列表文件.txt.6-6.tmp");

    removeStaleListTemporaries(listFile);
    // The leftover of the killed save is not in the expected list, so this also proves that the
    // names real saves use match the removal pattern. Both lists are sorted because a folder's
    // entries come in no fixed order.
    std::vector<std::string> left = folderEntries(data);
    std::vector<std::string> expected = others;
    expected.push_back(".文件夹列表文件.txt.5-5.tmp");
    expected.push_back(".文件夹列表文件.txt.6-6.tmp");
    std::sort(left.begin(), left.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);

    // A list file that is a link: its saves write beside the file it names.
    const std::string real = dir.write("elsewhere/list.txt", "1|a|/x/\r\n");
    const std::string linked = dir.symlink(real, "linked/文件夹列表文件.txt");
    const std::string leftBehind = dir.write("elsewhere/.list.txt.7-1.tmp", "partial");
    // The link has to be followed before the search. The leftover is in the target's folder and is
    // named after list.txt, so looking beside the link or for the link's own name would miss it.
    removeStaleListTemporaries(linked);
    EXPECT_FALSE(exists(leftBehind));
    EXPECT_EQ(TestDir::read(real), "1|a|/x/\r\n");
}

}  // namespace
}  // namespace foldrune
