// SPDX-License-Identifier: GPL-3.0-or-later
// Kills the real save, move and trash code at random moments (see KillPoints.h) and checks after
// each kill that nothing was lost or broken and that the leftovers go at the next start or run.
// FOLDRUNE_CRASH_KILLS sets the number of kill points per scenario, FOLDRUNE_CRASH_SEED replays one.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QSettings>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

#include "KillPoints.h"
#include "Manifest.h"
#include "MoveFixture.h"
#include "SmallFileSystem.h"
#include "TestDir.h"
#include "TestEnv.h"
#include "TrashCheck.h"
#include "Versions.h"
#include "catalogue/ListFile.h"
#include "copymove/DestinationHistory.h"
#include "copymove/MoveSettings.h"
#include "fs/AtomicFile.h"
#include "fs/Trash.h"
#include "shell/DataFolder.h"
#include "shell/SettingsStore.h"

namespace foldrune::crash {
namespace {

using test::folderEntries;
using test::TestDir;

// Holds the crash scenarios for saving, moving and trashing. Each test gives runKillPoints a
// setup, which rebuilds the files and returns the driver's arguments, and a check, which gets the
// finished ChildRun and inspects the disk. The two share the test's local variables by reference:
// the setup records the state before the run, and the check compares with it and adds to the
// tallies. A run that was not killed has to meet stricter conditions, because its work must be
// complete.
std::string bytesOf(const std::string& path) {
    return test::exists(path) ? TestDir::read(path) : std::string("<missing>");
}

// The place the home trash has by default below a home folder, here the one of the isolated test
// user. The setups empty it and the checks read it, so both must name the same folder.
std::string homeTrash() {
    return test::isolateUserFolders() + "/home/.local/share/Trash";
}

// The settings as a fresh reader sees them: a copy of the file read under a new name, so that
// nothing cached from an earlier read of the file answers.
MoveSettings settingsOnDisk(const TestDir& dir) {
    // Static, so the number goes on over all calls and no two copies share a name.
    static int n = 0;
    const std::string copy = dir / ("settings-" + std::to_string(++n) + ".conf");
    // When the settings file is missing, the copy holds the text "<missing>" and none of the keys,
    // so the values below fall back and match neither version.
    dir.write("settings-" + std::to_string(n) + ".conf",
              bytesOf(test::isolateUserFolders() + "/home/.config/Foldrune/Foldrune.ini"));
    const QSettings read(QString::fromStdString(copy), QSettings::IniFormat);
    MoveSettings settings;
    settings.目的文件夹 =
        read.value(QStringLiteral("fCopyMove/") + QString::fromUtf8(kFolderKey)).toString().toStdString();
    // The fallback is a policy that neither settings version uses (they have Skip and Rename), so
    // a lost or unreadable value shows up as a failure and does not pass for one of them.
    settings.policy = policyFromIndex(read.value("fCopyMove/OpIndex").toString().toStdString())
                          .value_or(SameNamePolicy::Overwrite);
    return settings;
}

bool operator==(const MoveSettings& a, const MoveSettings& b) {
    return a.目的文件夹 == b.目的文件夹 && a.policy == b.policy;
}

TEST(Crash, CatalogueSave) {
    TestDir dir;
    const std::string data = dir / "data";
    const std::string listFile = data + "/" + kListFileName;
    constexpr std::size_t kRows = 2000;
    std::string version[2];
    // The expected bytes come from undisturbed saves by the same code. Both versions go through
    // the same file, so each is read back before the next save replaces it.
    for (int v : {0, 1}) {
        ASSERT_TRUE(保存文件夹列表到文件(*catalogueVersion(v, kRows), dir / "v").saved);
        version[v] = TestDir::read(dir / "v");
    }
    int leftovers = 0;
    const KillTally tally = runKillPoints(
        {"catalogue save",
         [&] {
             // Starts from an empty folder, so that every file found beside the list afterwards
             // comes from this run.
             test::removeTree(data);
             ::mkdir(data.c_str(), 0755);
             // The old state is version 0, because the driver's first save writes version 1.
             保存文件夹列表到文件(*catalogueVersion(0, kRows), listFile);
             return std::vector<std::string>{"save-catalogue", listFile, std::to_string(kRows), "12"};
         },
         [&](const ChildRun& run) {
             const std::string now = bytesOf(listFile);
             // Compares the whole content, so a file cut short or mixed from both versions fails,
             // and so does a missing one.
             EXPECT_TRUE(now == version[0] || now == version[1])
                 << "the list file is neither the old nor the new one (" << now.size() << " bytes)";
             if (!run.killed) {
                 EXPECT_EQ(now, version[0]);  // 12 saves end with version 0
             }
             // What the next start does before anything else.
             leftovers += static_cast<int>(folderEntries(data).size()) - 1;
             removeStaleListTemporaries(listFile);
             EXPECT_EQ(folderEntries(data), std::vector<std::string>{kListFileName});
         }});
    std::printf("[crash] catalogue save: %d temporary files left by kills, all removed at the next start\n",
                leftovers);
    // Without a single kill the checks would have seen finished runs alone and proved nothing
    // about interrupted ones.
    EXPECT_GT(tally.killed, 0);
}

// The history and the settings are each compared with both versions on their own, not with each
// other: a kill between the two writes may rightly leave one new and the other old.
TEST(Crash, HistoryAndSettingsWrites) {
    TestDir dir;
    const std::string data = dir / "data";
    const std::string historyFile = data + "/SaveList.dat";
    const std::string config = test::isolateUserFolders() + "/home/.config/Foldrune";
    std::string history[2];
    for (int v : {0, 1}) {
        ASSERT_TRUE(SaveComboList(historyVersion(v), dir / "h"));
        history[v] = TestDir::read(dir / "h");
    }
    int leftovers = 0;
    const KillTally tally = runKillPoints(
        {"history and settings writes",
         [&] {
             test::removeTree(data);
             // The settings live outside the test folder, so they have to be cleared separately
             // for the run to start from version 0.
             test::removeTree(config);
             ::mkdir(data.c_str(), 0755);
             SaveComboList(historyVersion(0), historyFile);
             saveMoveSettings(*userSettings(), settingsVersion(0));
             return std::vector<std::string>{"save-history", historyFile, "12"};
         },
         [&](const ChildRun& run) {
             const std::string now = bytesOf(historyFile);
             EXPECT_TRUE(now == history[0] || now == history[1])
                 << "the history file is neither the old nor the new one (" << now.size() << " bytes)";
             const MoveSettings settings = settingsOnDisk(dir);
             EXPECT_TRUE(settings == settingsVersion(0) || settings == settingsVersion(1))
                 << "the settings are neither the old nor the new ones: " << settings.目的文件夹 << " "
                 << static_cast<int>(settings.policy);
             // The 12 rounds of the driver end with version 0 in both files.
             if (!run.killed) {
                 EXPECT_EQ(now, history[0]);
                 EXPECT_TRUE(settings == settingsVersion(0));
             }
             leftovers += static_cast<int>(folderEntries(data).size()) - 1;
             leftovers += static_cast<int>(removeStaleSettingsTemporaries(std::chrono::seconds(0)));
             removeStaleTemporaries(historyFile);
             EXPECT_EQ(folderEntries(data), std::vector<std::string>{"SaveList.dat"});
             // QSettings guards its file with a .lock file beside it, which a kill can leave
             // behind. Any other name here is a temporary that the cleanup missed.
             for (const std::string& name : folderEntries(config))
                 EXPECT_TRUE(name == "Foldrune.ini" || name == "Foldrune.ini.lock") << name;
         }});
    std::printf(
        "[crash] history and settings: %d temporary files left by kills, all removed at the next "
        "start\n",
        leftovers);
    EXPECT_GT(tally.killed, 0);
}

// A folder on a tmpfs of its own, mounted for the test in its private mount namespace (the driver
// inherits it). Where mounting is refused, a folder under /dev/shm, so that two of them are the
// same file system.
class ScratchFolder {
  public:
    // Asks fs_ whether the mount worked before it settles the path, so fs_ has to be set up first.
    explicit ScratchFolder(const TestDir& dir, const std::string& name)
        : fs_(dir.mkdir(name), "size=600m"), path_(fs_.mounted() ? dir / name : sharedMemoryFolder()) {}
    // Only the fallback folder is removed here, as it lies outside the test folder and would
    // otherwise stay in shared memory.
    ~ScratchFolder() {
        if (!fs_.mounted())
            test::removeTree(path_);
    }
    const std::string& path() const { return path_; }
    bool ownFileSystem() const { return fs_.mounted(); }

  private:
    static std::string sharedMemoryFolder() {
        // A writable array, because mkdtemp puts the chosen name in place of the X characters. On
        // failure the path is empty, which the move test takes as its sign to skip.
        char pattern[] = "/dev/shm/foldrune-crash-XXXXXX";
        return ::mkdtemp(pattern) ? pattern : "";
    }
    // Must stay declared before path_: members are initialised in the order of declaration, and
    // path_ depends on whether this one is mounted.
    test::SmallFileSystem fs_;
    std::string path_;
};

// One combination of the move test's parameters. The last field tells whether source and
// destination share a file system.
struct MoveCase {
    SameNamePolicy policy;
    FileSizes sizes;
    bool sameFileSystem;
};

// Gives each case a readable name, such as "Skip_SmallFiles_SameFileSystem". The array is indexed
// by the policy's number; these start at 1, so slot 0 is empty, and the order must follow the
// enum. gtest needs the names to be unique and made of letters, digits and underscores.
std::string caseName(const ::testing::TestParamInfo<MoveCase>& info) {
    static const char* const kPolicies[] = {"", "Skip", "Overwrite", "Rename", "SizeAndTime", "Size"};
    return std::string(kPolicies[static_cast<int>(info.param.policy)]) +
           (info.param.sizes == FileSizes::Small ? "_SmallFiles" : "_LargeFiles") +
           (info.param.sameFileSystem ? "_SameFileSystem" : "_OtherFileSystem");
}

class CrashMove : public ::testing::TestWithParam<MoveCase> {};

// Each kill point is checked twice: once on what the killed move left, and once after a second,
// undisturbed run over the same folders, which has to finish the job.
TEST_P(CrashMove, EveryFileIsWholeAtItsSourceOrItsTarget) {
    constexpr std::size_t kFiles = 1000;
    const MoveCase c = GetParam();
    TestDir dir;
    const ScratchFolder first(dir, "first");
    if (first.path().empty())
        GTEST_SKIP() << "no tmpfs to move on: neither a mount nor /dev/shm";
    // Stays null when one file system is enough; the choice of destination below tests that case
    // first and so does not touch the pointer.
    const std::unique_ptr<ScratchFolder> second =
        c.sameFileSystem ? nullptr : std::make_unique<ScratchFolder>(dir, "second");
    MoveFixture fixture;
    fixture.policy = c.policy;
    fixture.source = first.path() + "/src";
    // Another file system: a second tmpfs, or where none can be mounted the disk of the test folder.
    fixture.destination = c.sameFileSystem          ? first.path() + "/dst"
                          : second->ownFileSystem() ? second->path() + "/dst"
                                                    : dir / "dst";
    const std::vector<std::string> args{"move", fixture.source, fixture.destination,
                                        std::to_string(static_cast<int>(c.policy))};
    const bool skip = c.policy == SameNamePolicy::Skip;
    int leftovers = 0, inBoth = 0;
    const KillTally tally =
        runKillPoints({"move " + caseName({c, 0}),
                       [&] {
                           // Refills both folders and their trash and records the new state in the
                           // fixture, which checkMove reads later.
                           fixture.create(kFiles, c.sizes);
                           return args;
                       },
                       [&](const ChildRun& run) {
                           const MoveState state = checkMove(fixture);
                           leftovers += static_cast<int>(state.temporaries);
                           inBoth += static_cast<int>(state.both);
                           if (!run.killed) {
                               // Skip places just the files whose names are free. create fills
                               // three names of every four, so of 1000 files 750 stay and 250 are
                               // placed. The other policies overwrite or rename and place all
                               // 1000.
                               const long placed =
                                   skip ? static_cast<long>(kFiles - fixture.existing.size()) : kFiles;
                               EXPECT_EQ(summaryValue(run.output, "placed"), placed) << run.output;
                               EXPECT_EQ(summaryValue(run.output, "removed"), placed) << run.output;
                               EXPECT_EQ(summaryValue(run.output, "failed"), 0) << run.output;
                               // A finished move has removed its temporaries and the sources of
                               // all its copies.
                               EXPECT_EQ(state.temporaries + state.both, 0u);
                           }
                           // The next run removes what the killed one left and moves the rest.
                           const ChildRun next = runDriver(args);
                           EXPECT_EQ(summaryValue(next.output, "failed"), 0) << next.output;
                           const MoveState after = checkMove(fixture);
                           EXPECT_EQ(after.temporaries, 0u) << "a temporary copy outlived the next run";
                           // Under Skip the sources whose names were taken stay behind. So do
                           // those the killed run had copied but not yet removed, because the next
                           // run finds their names taken by their own copies. With 3 such files
                           // the count is 750 + 3 = 753. The other policies leave no source
                           // behind.
                           EXPECT_EQ(after.atSource, skip ? fixture.existing.size() + after.both : 0u);
                       }});
    std::printf(
        "[crash] %s: %d temporary copies left by kills (removed by the next run), %d sources found "
        "both in place and copied after the kills (at most one batch each)\n",
        caseName({c, 0}).c_str(), leftovers, inBoth);
    EXPECT_GT(tally.killed, 0);
}

// Policies are numbered from 1 to kPolicyCount, and each one is paired with both file sizes and
// both placements, which gives four cases per policy.
std::vector<MoveCase> allMoveCases() {
    std::vector<MoveCase> cases;
    for (int p = 1; p <= kPolicyCount; ++p)
        for (FileSizes sizes : {FileSizes::Small, FileSizes::Large})
            for (bool same : {true, false})
                cases.push_back({static_cast<SameNamePolicy>(p), sizes, same});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Crash, CrashMove, ::testing::ValuesIn(allMoveCases()), caseName);

// One tally lasts for all the runs of a test: it decides which runs get the trash-cli check and
// supplies the numbers printed at the end.
struct TrashTally {
    int runs = 0;
    int orphans = 0;   // .trashinfo files without their item
    int restored = 0;  // items brought back by trash-restore
};

// Trashed items: every one is whole in place or whole in the trash with its .trashinfo; after
// every third run, trash-cli lists each under its path and trash-restore brings one back whole.
void checkTrashRun(const ChildRun& run, const std::map<std::string, Manifest>& before, TrashTally& tally) {
    const TrashState state = checkTrashed(before, homeTrash());
    tally.orphans += static_cast<int>(state.orphanInfos);
    // Items are trashed one after the other, so a kill can catch just one between its .trashinfo
    // and its move.
    EXPECT_LE(state.orphanInfos, 1u);
    if (!run.killed) {
        EXPECT_EQ(state.trashed, before.size());
        EXPECT_EQ(state.orphanInfos, 0u);
    }
    // The count goes up on every call, since it stands first in the condition. Runs 0, 3, 6 and so
    // on go further, which includes the very first; starting trash-cli for each run would take far
    // longer.
    if (tally.runs++ % 3 != 0 || state.trashedOriginals.empty() || !trashRestoreInstalled())
        return;
    const std::string listed = trashList();
    // The space before and the line end after the path make it match as a whole, so the line of
    // ".../folder10" does not pass for ".../folder1".
    for (const std::string& original : state.trashedOriginals)
        EXPECT_NE(listed.find(" " + original + "\n"), std::string::npos) << "trash-list misses " << original;
    // One item, not a link (trash-cli tests links by their targets) and not the name trashed twice.
    std::string back;
    // The empty key holds the fact of the item itself, which tells a link from a file or folder.
    // The loop does not stop at a match, so the last fitting path is restored.
    for (const std::string& original : state.trashedOriginals)
        if (before.at(original).at("").kind != 'l' && original.find("dup") == std::string::npos) {
            back = original;
        }
    if (back.empty())
        return;
    EXPECT_TRUE(restoreWithTrashCli(back)) << "trash-restore could not restore " << back;
    ++tally.restored;
    // Compares with the tree recorded before the run, so contents and file times must have come
    // back too, not just the name.
    EXPECT_EQ(treeOf(back), before.at(back)) << "restored, but not whole: " << back;
}

TEST(Crash, DeleteToTheTrash) {
    TestDir dir;
    const std::string items = dir / "items";
    std::map<std::string, Manifest> before;
    TrashTally tally;
    if (!trashRestoreInstalled())
        std::printf(
            "[crash] trash-restore is not installed: the .trashinfo files are checked by reading them\n");
    const KillTally killed =
        runKillPoints({"delete to the trash",
                       [&] {
                           // Empties the trash, so that entries from an earlier run are not taken
                           // for items of this one.
                           test::removeTree(homeTrash());
                           test::removeTree(items);
                           // An item of the same name already in the trash: the next one takes a numbered
                           // name.
                           dir.write("items/重复 dup.txt", "earlier");
                           // Trashed by the test process itself, before the driver starts. Its
                           // content differs from that of the later file at the same path, so the
                           // check can tell which of the two trashed items is the right one.
                           DeleteToRecycleBin(items + "/重复 dup.txt");
                           // Sizes run from 100 bytes up to below 5100: file 0 has 100, and file
                           // 399 has 100 + 14763 % 5000 = 4863. The letter changes from one file
                           // to the next, so neighbours differ in content.
                           for (int i = 0; i < 400; ++i)
                               dir.write("items/文件 " + std::to_string(i) + ".txt",
                                         std::string(100 + i * 37 % 5000, 'a' + i % 26));
                           // Folders with a level below them, so a tree that arrives only in part
                           // is noticed.
                           for (int i = 0; i < 30; ++i)
                               for (int j = 0; j < 3; ++j)
                                   dir.write("items/folder" + std::to_string(i) + "/sub/" + std::to_string(j),
                                             std::to_string(i * j));
                           for (int i = 0; i < 20; ++i)
                               dir.mkdir("items/empty" + std::to_string(i));
                           dir.write("items/重复 dup.txt", "this one");
                           // The target is relative and stops resolving once the link is in the
                           // trash. That does no harm, because a link's fact is taken from its
                           // target text.
                           dir.symlink("文件 1.txt", "items/link");
                           // A link to nothing still is an item, and has to be trashed as the link
                           // it is.
                           dir.symlink("nowhere", "items/dangling");
                           // Recorded last, when everything is in place, and keyed by full path as
                           // checkTrashed expects. That makes 453 items: 400 files, 30 filled and
                           // 20 empty folders, two links and the repeated name.
                           before.clear();
                           for (const std::string& name : folderEntries(items))
                               before[items + "/" + name] = treeOf(items + "/" + name);
                           return std::vector<std::string>{"trash", items};
                       },
                       [&](const ChildRun& run) { checkTrashRun(run, before, tally); }});
    std::printf(
        "[crash] delete to the trash: %zu items per run, %d .trashinfo files without their item "
        "left by kills, %d items restored by trash-restore\n",
        before.size(), tally.orphans, tally.restored);
    EXPECT_GT(killed.killed, 0);
}

// Uses the same trash check for folders that a search finds, and also makes sure that the files
// around them stay as they were.
TEST(Crash, EmptyFolderDelete) {
    TestDir dir;
    const std::string parent = dir / "parent";
    std::map<std::string, Manifest> empty;
    Manifest rest;
    TrashTally tally;
    const KillTally killed =
        runKillPoints({"empty-folder delete",
                       [&] {
                           test::removeTree(homeTrash());
                           test::removeTree(parent);
                           empty.clear();
                           // The path that mkdir returns becomes the key; the empty tree is a
                           // placeholder until all the folders exist.
                           for (int i = 0; i < 100; ++i)
                               empty[dir.mkdir("parent/e" + std::to_string(i))] = {};
                           for (int i = 0; i < 50; ++i) {
                               // These lie several levels down, so the search has to go below the
                               // first level to find them. With the 100 at the top and the 50
                               // named "s" there are 200 empty folders per run.
                               empty[dir.mkdir("parent/deep/a/b/c/x" + std::to_string(i))] = {};
                               // Many empty folders of one name: their trash names are numbered.
                               empty[dir.mkdir("parent/k" + std::to_string(i) + "/s")] = {};
                               dir.write("parent/k" + std::to_string(i) + "/file", std::to_string(i));
                               // A folder whose one entry is a file is not empty and must keep
                               // that file.
                               dir.write("parent/n" + std::to_string(i) + "/only", "x");
                           }
                           for (auto& [path, tree] : empty)
                               tree = treeOf(path);
                           rest.clear();
                           // Whatever is not one of the empty folders goes into rest, including
                           // the folders that lead to them.
                           for (const auto& [rel, fact] : manifestOf(parent))
                               if (!empty.contains(parent + "/" + rel))
                                   rest[rel] = fact;
                           return std::vector<std::string>{"empty-delete", parent};
                       },
                       [&](const ChildRun& run) {
                           // Only files are held to their recorded facts, such as "k7/file" and
                           // "n7/only"; the folders around them are passed over. This comes before
                           // checkTrashRun, which may bring a folder back into the tree.
                           for (const auto& [rel, fact] : rest) {
                               if (fact.kind != 'd') {
                                   EXPECT_EQ(factOf(parent + "/" + rel), fact)
                                       << "a file beside the empty folders changed: " << rel;
                               }
                           }
                           checkTrashRun(run, empty, tally);
                       }});
    std::printf(
        "[crash] empty-folder delete: %zu empty folders per run, %d .trashinfo files without "
        "their folder left by kills, %d folders restored by trash-restore\n",
        empty.size(), tally.orphans, tally.restored);
    EXPECT_GT(killed.killed, 0);
}

}  // namespace
}  // namespace foldrune::crash
