// SPDX-License-Identifier: GPL-3.0-or-later
// The saves, the move and the trash on a nearly full file system (a small tmpfs mounted for the
// test): the failure is reported, never a success, nothing is lost and the old files stay whole.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QSettings>
#include <atomic>
#include <string>
#include <vector>

#include "Manifest.h"
#include "MoveFixture.h"
#include "SmallFileSystem.h"
#include "TestDir.h"
#include "TestEnv.h"
#include "TrashCheck.h"
#include "Versions.h"
#include "catalogue/ListFile.h"
#include "copymove/DestinationHistory.h"
#include "copymove/MoveRun.h"
#include "copymove/MoveSettings.h"
#include "fs/Trash.h"
#include "report/ReportList.h"
#include "shell/DataFolder.h"
#include "shell/SettingsStore.h"
#include "subfolders/SubfolderList.h"

namespace foldrune::crash {
namespace {

using test::folderEntries;
using test::SmallFileSystem;
using test::TestDir;

// A flag that is never set, handed to runMove as its stop signal, so a move here ends through its
// own work or the lack of room, not through a stop request.
const std::atomic<bool> kNoStop{false};

// Fills the file system of folder with one file, then gives back room bytes of it.
void fillLeaving(const std::string& folder, off_t room) {
    // The filler stays in the folder after the call, so later counts of the folder's entries
    // include it.
    const std::string filler = folder + "/filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'f');
    // A short write still counts as progress. The loop ends when a write returns 0 or -1, which on
    // a full file system comes right after the last bytes that fit.
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    // Checked before any other system call can change errno: it shows that the loop stopped for
    // lack of space and not for another error.
    EXPECT_EQ(errno, ENOSPC);
    struct stat st {};
    ::fstat(fd, &st);
    // The size comes from fstat because the last write may have been short. With a filler of 40960
    // bytes and room 4096 the file is cut to 36864; with room 65536 the difference is negative and
    // max makes it 0. Room 0 leaves the file system full.
    ASSERT_EQ(::ftruncate(fd, std::max<off_t>(0, st.st_size - room)), 0);
    ::close(fd);
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in and has to
// end the test itself.
#define MOUNT_OR_SKIP(fs)                                                                                 \
    if (!(fs).mounted())                                                                                  \
    GTEST_SKIP() << "cannot mount a small file system here; the injected faults of the unit tests cover " \
                    "this"

TEST(FullDisk, AMoveUnderEachPolicyReportsTheFilesThatDidNotFitAndLosesNothing) {
    // Policies are numbered from 1, so the loop includes kPolicyCount. Each pass has its own
    // folder and mount, and nothing carries over from the policy before.
    for (int p = 1; p <= kPolicyCount; ++p) {
        SCOPED_TRACE("policy " + std::to_string(p));
        TestDir dir;
        SmallFileSystem small(dir.mkdir("dst"), "size=80m");
        MOUNT_OR_SKIP(small);
        MoveFixture fixture{dir / "src", dir / "dst", static_cast<SameNamePolicy>(p), {}, {}};
        fixture.create(1000, FileSizes::Large);
        // Room for a few dozen small files, none of the large ones.
        fillLeaving(fixture.destination, 64 * 4096);
        // Taken after the filling, so the filler counts among the files that were at the
        // destination before the move.
        fixture.existing = manifestOf(fixture.destination);
        // The sources are passed as full paths, built from the names that are the keys of
        // fixture.sources.
        MoveSummary summary = runMove(MoveRequest{[&] {
                                                      std::vector<std::string> sources;
                                                      for (const auto& [name, fact] : fixture.sources)
                                                          sources.push_back(fixture.source + "/" + name);
                                                      return sources;
                                                  }(),
                                                  fixture.destination + "/", fixture.policy, true},
                                      kNoStop);
        const MoveState state = checkMove(fixture);
        // Both counts must be zero: no temporary file left behind, and no file present at source
        // and destination at once.
        EXPECT_EQ(state.temporaries + state.both, 0u);
        EXPECT_GT(summary.failed, 0u);
        // A source may go only when its file was placed. The next check compares the summary's own
        // count with what is found on disk.
        EXPECT_EQ(summary.removed, summary.placed);
        EXPECT_EQ(state.moved, summary.placed);
        EXPECT_TRUE(moveDoneMessage(summary).starts_with(
            "移动文件完成！\r\n" + std::to_string(summary.failed) + "个文件无法移动。\r\n"));
        // An ASSERT, because the next line reads element 0.
        ASSERT_FALSE(summary.notMoved.empty());
        EXPECT_EQ(summary.notMoved[0].reason, NotMovedReason::NoSpace);
    }
}

TEST(FullDisk, ACatalogueSaveThatDoesNotFitIsReportedAndTheOldListStays) {
    TestDir dir;
    SmallFileSystem small(dir.mkdir("data"), "size=1m");
    MOUNT_OR_SKIP(small);
    const std::string listFile = dir / "data/" + kListFileName;
    // This first save, made while there is room, gives the old list that the failed save must
    // leave byte for byte.
    ASSERT_TRUE(保存文件夹列表到文件(*catalogueVersion(0, 2000), listFile).saved);
    const std::string old = TestDir::read(listFile);
    fillLeaving(dir / "data", 4096);
    const ListSaveResult result = 保存文件夹列表到文件(*catalogueVersion(1, 2000), listFile);
    EXPECT_FALSE(result.saved);
    // The message has to name the file as well as the system's reason, so the user can tell which
    // save failed.
    EXPECT_NE(result.error.find(listFile), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("No space left"), std::string::npos) << result.error;
    EXPECT_EQ(TestDir::read(listFile), old);
    EXPECT_EQ(folderEntries(dir / "data").size(), 2u);  // the list file and the filler
    // Once there is room again, the save goes through.
    ::unlink((dir / "data/filler").c_str());
    // The same catalogue version as in the failed save, so the freed room is what makes the
    // difference.
    EXPECT_TRUE(保存文件夹列表到文件(*catalogueVersion(1, 2000), listFile).saved);
}

TEST(FullDisk, HistoryAndSettingsThatDoNotFitKeepTheOldFiles) {
    TestDir dir;
    SmallFileSystem data(dir.mkdir("data"), "size=256k");
    MOUNT_OR_SKIP(data);
    // The settings get a file system of their own, separate from the history's, so each save meets
    // its own full disk. The old folder is removed and made again to give an empty mount point.
    const std::string config = test::isolateUserFolders() + "/home/.config/Foldrune";
    test::removeTree(config);
    ::mkdir(config.c_str(), 0700);
    SmallFileSystem configFs(config, "size=64k");
    MOUNT_OR_SKIP(configFs);

    const std::string historyFile = dir / "data/SaveList.dat";
    ASSERT_TRUE(SaveComboList(historyVersion(0), historyFile));
    ASSERT_TRUE(saveMoveSettings(*userSettings(), settingsVersion(0)));
    const std::string oldHistory = TestDir::read(historyFile);
    const std::string oldSettings = TestDir::read(config + "/Foldrune.ini");
    // No room at all is left on either file system, so even a small file's new content has nowhere
    // to go.
    fillLeaving(dir / "data", 0);
    fillLeaving(config, 0);

    EXPECT_FALSE(SaveComboList(historyVersion(1), historyFile));
    EXPECT_FALSE(saveMoveSettings(*userSettings(), settingsVersion(1)));
    EXPECT_EQ(TestDir::read(historyFile), oldHistory);
    EXPECT_EQ(TestDir::read(config + "/Foldrune.ini"), oldSettings);
    EXPECT_EQ(folderEntries(dir / "data").size(), 2u);
    // The lock file may or may not be there. Any other name would be a leftover of the failed
    // save.
    for (const std::string& name : folderEntries(config))
        EXPECT_TRUE(name == "Foldrune.ini" || name == "Foldrune.ini.lock" || name == "filler") << name;
}

TEST(FullDisk, TrashingOnAFullFileSystemLeavesTheItemsAndNoHalfEntries) {
    TestDir dir;
    SmallFileSystem small(dir.mkdir("vol"), "size=1m");
    MOUNT_OR_SKIP(small);
    std::map<std::string, Manifest> before;
    for (int i = 0; i < 20; ++i) {
        // Each file has its own letter, from 'a' for 0 to 't' for 19, so contents swapped between
        // files would show in the comparison.
        const std::string file = dir.write("vol/file" + std::to_string(i), std::string(2000, 'a' + i));
        before[file] = treeOf(file);
        const std::string folder = dir.mkdir("vol/parent/empty" + std::to_string(i));
        before[folder] = treeOf(folder);
    }
    // The trash at the top of this file system, made while there was room.
    ASSERT_TRUE(DeleteToRecycleBin(dir.write("vol/first", "1")));
    fillLeaving(dir / "vol", 0);

    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(DeleteToRecycleBin(dir / ("vol/file" + std::to_string(i))));
    TextReportList lv1({ColumnSpec{"文件夹"}});
    for (int i = 0; i < 20; ++i) {
        const std::string folder = dir / ("vol/parent/empty" + std::to_string(i));
        lv1.append("empty" + std::to_string(i), folder);
    }
    lv1.selectAll(true);
    // The return value counts the deleted folders, and the same trash function is passed in as for
    // the files above.
    EXPECT_EQ(deleteSelectedFolders(lv1, DeleteToRecycleBin), 0u);
    EXPECT_EQ(lv1.count(), 20u);  // every row stays: its folder is still there

    const TrashState state = checkTrashed(before, dir / ("vol/.Trash-" + std::to_string(::getuid())));
    // All 40 items, 20 files and 20 folders, are still in place. The file trashed before the
    // filling is not in the map and so is not counted.
    EXPECT_EQ(state.inPlace, before.size());
    // No trash info may be left without its item, which could happen if the info were written
    // first and the move then failed.
    EXPECT_EQ(state.orphanInfos, 0u);
}

}  // namespace
}  // namespace foldrune::crash
