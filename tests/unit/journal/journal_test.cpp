// SPDX-License-Identifier: GPL-3.0-or-later
// The journal of changed files: actions written and read back, planned items that a crash leaves
// planned, batches, the limit of kept actions, a damaged file set aside, where an item is now, and
// the size of a large action.
#include "journal/Journal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cstdio>

#include "SqliteFixtures.h"
#include "TestDir.h"
#include "journal/Whereabouts.h"

namespace foldrune {
namespace {

using test::needApplication;
using test::TestDir;
using test::writeForeignDatabase;
using State = JournalOpenResult::State;

// Qt loads its SQL drivers through the application object.
std::unique_ptr<Journal> openAt(const std::string& path) {
    needApplication();
    JournalOpenResult result;
    auto journal = Journal::open(path, result);
    // A non-fatal check, because gtest's ASSERT macros only work in functions that return void. A
    // failed open therefore comes back as a null pointer, and callers test it with ASSERT_TRUE
    // before they use it.
    EXPECT_TRUE(journal) << result.error;
    // Opened is expected both for a path with no journal yet and for one written earlier and
    // reopened; a file that had to be set aside gives Renewed instead.
    EXPECT_EQ(result.state, State::Opened);
    return journal;
}

// Only the inode and the size vary; the other two fields are fixed. Items with different inode
// arguments thus get different identities, and a repeated call with the same arguments gives an
// equal one to compare against.
FileIdentity identity(std::uint64_t inode, std::int64_t size = 100) {
    return {2049, inode, size, 1700000000123456789};
}

// Keeps the order in which items() returned them, so comparing the result with a literal list also
// checks that the items come back by rising number.
std::vector<std::int64_t> seqsOf(const std::vector<JournalItem>& items, ItemState state) {
    std::vector<std::int64_t> out;
    for (const JournalItem& item : items) {
        if (item.state == state)
            out.push_back(item.seq);
    }
    return out;
}

// Writes an action through one Journal and reads it through a second one on the same path, so what
// is compared has been through the database file. The undo marks are then made on that reopened
// journal.
TEST(Journal, AnActionComesBackAsWritten) {
    TestDir dir;
    const std::string path = dir / kJournalFileName;
    const std::string odd = "/data/\xff\xfe-not-utf8/a.txt";  // a Linux path need not be UTF-8
    const std::string trash = "/home/u/.local/share/Trash/";
    std::int64_t id = 0;
    {
        // This journal lives only in the inner block: it is closed at the closing brace, before
        // the same file is opened again.
        auto journal = openAt(path);
        ASSERT_TRUE(journal);
        EXPECT_TRUE(journal->actions().empty());
        id = journal->begin(ActionKind::Move, "移动文件", 1700000000000, "/dest/");
        ASSERT_GT(id, 0) << journal->lastError();
        // plan numbers the items in the order given and returns the number of the first, 0 for a
        // new action. Those numbers are what markDone, markUndone and markUndoFailed take below.
        ASSERT_EQ(journal->plan(
                      id, {{"/src/a.txt", "/dest/a.txt", identity(1, 10), ItemRole::Subject},
                           {odd, "/dest/a (2).txt", identity(2, 20), ItemRole::Subject},
                           {"/dest/b.txt", trash + "files/b.txt", identity(3, 30), ItemRole::ReplacedTarget},
                           {"/src/c.txt", "/dest/c.txt", identity(4, 40), ItemRole::Subject}}),
                  0);
        // Where an item went is known for sure only after: the trash may pick another name.
        ASSERT_TRUE(journal->markDone(id, {{0, "/dest/a.txt", ""},
                                           {1, "/dest/a (2).txt", ""},
                                           {2, trash + "files/b.2.txt", trash + "info/b.2.txt.trashinfo"}}));
        // Item 3 is still only planned here. Finishing the action must not turn it into a done
        // one: the action reads back as Finished and the item as Planned.
        ASSERT_TRUE(journal->finish(id));
    }
    auto journal = openAt(path);
    ASSERT_TRUE(journal);
    const std::vector<JournalItem> items = journal->items(id);
    ASSERT_EQ(items.size(), 4u);
    // Item 2 shows that markDone replaces the planned destination: b.txt was planned, b.2.txt is
    // read back together with its info path. Item 3 was never marked, so it keeps the destination
    // it was planned with.
    const struct {
        std::string original, went, info;
        std::uint64_t inode;
        ItemRole role;
        ItemState state;
    } expected[] = {
        {"/src/a.txt", "/dest/a.txt", "", 1, ItemRole::Subject, ItemState::Done},
        {odd, "/dest/a (2).txt", "", 2, ItemRole::Subject, ItemState::Done},
        {"/dest/b.txt", trash + "files/b.2.txt", trash + "info/b.2.txt.trashinfo", 3,
         ItemRole::ReplacedTarget, ItemState::Done},
        {"/src/c.txt", "/dest/c.txt", "", 4, ItemRole::Subject, ItemState::Planned},
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].seq, static_cast<std::int64_t>(i));
        EXPECT_EQ(items[i].originalPath, expected[i].original);
        EXPECT_EQ(items[i].wentPath, expected[i].went);
        EXPECT_EQ(items[i].trashInfoPath, expected[i].info);
        // The sizes were planned as ten times the inode (1 and 10, 2 and 20, and so on), so the
        // expected identity can be rebuilt from the inode alone.
        EXPECT_EQ(items[i].identity,
                  identity(expected[i].inode, static_cast<std::int64_t>(expected[i].inode) * 10));
        EXPECT_EQ(items[i].role, expected[i].role);
        EXPECT_EQ(items[i].state, expected[i].state);
        EXPECT_EQ(items[i].reason, UndoFailure::None);
    }

    std::vector<ActionSummary> actions = journal->actions();
    ASSERT_EQ(actions.size(), 1u) << journal->lastError();
    EXPECT_EQ(actions[0].action.id, id);
    EXPECT_EQ(actions[0].action.kind, ActionKind::Move);
    EXPECT_EQ(actions[0].action.command, "移动文件");
    EXPECT_EQ(actions[0].action.startedAtMs, 1700000000000);
    EXPECT_EQ(actions[0].action.destination, "/dest/");
    EXPECT_EQ(actions[0].action.state, ActionState::Finished);
    EXPECT_EQ(actions[0].items, 4);
    // 10 + 20 + 30 + 40: the planned item's size is in the sum, just as the item is in the count
    // of 4, though it is left out of done.
    EXPECT_EQ(actions[0].bytes, 100);
    EXPECT_EQ(actions[0].done, 3);  // the planned item is not counted as done
    EXPECT_EQ(actions[0].state, UndoState::CanUndo);

    // Taking it back: one item returns, one cannot.
    ASSERT_TRUE(journal->markUndone(id, {0}));
    ASSERT_TRUE(journal->markUndoFailed(id, {{1, UndoFailure::OriginalTaken}}));
    EXPECT_EQ(journal->items(id)[1].reason, UndoFailure::OriginalTaken);
    actions = journal->actions();
    EXPECT_EQ(actions[0].done, 1);
    EXPECT_EQ(actions[0].undone, 1);
    EXPECT_EQ(actions[0].failed, 1);
    EXPECT_EQ(actions[0].state, UndoState::PartlyUndone);
}

TEST(Journal, TheUndoStateFollowsTheItemCounts) {
    // Done items alone give CanUndo, undone ones alone give Undone, and failures alone give
    // CannotUndo. A mixture is PartlyUndone, even 0/4/1, where no done item is left.
    const struct {
        std::int64_t done, undone, failed;
        UndoState state;
        const char* text;
    } cases[] = {
        {5, 0, 0, UndoState::CanUndo, "可撤销"},          {5, 2, 0, UndoState::PartlyUndone, "部分已撤销"},
        {5, 0, 1, UndoState::PartlyUndone, "部分已撤销"}, {0, 4, 1, UndoState::PartlyUndone, "部分已撤销"},
        {0, 5, 0, UndoState::Undone, "已撤销"},           {0, 0, 3, UndoState::CannotUndo, "无法撤销"},
        {0, 0, 0, UndoState::CannotUndo, "无法撤销"},  // only planned items, or none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.done << "/" << c.undone << "/" << c.failed);
        EXPECT_EQ(undoStateOf(c.done, c.undone, c.failed), c.state);
        EXPECT_EQ(undoStateText(c.state), c.text);
    }
}

// Copies the database with its log as a process killed at this moment leaves them.
void copyAsLeftByACrash(const std::string& from, const TestDir& to) {
    // SQLite's write-ahead log can hold committed changes that the main file does not have yet, so
    // the main file alone might miss the newest items. A companion that does not exist at this
    // moment is skipped.
    for (const char* companion : {"", "-wal", "-shm"}) {
        if (test::exists(from + companion))
            to.write(std::string(kJournalFileName) + companion, TestDir::read(from + companion));
    }
}

TEST(Journal, APlannedItemStaysPlannedAfterACrash) {
    TestDir dir;
    TestDir crashed;
    // This journal stays open until the test ends. Closing it before the copy would be an orderly
    // shutdown, not the state a killed process leaves.
    auto journal = openAt(dir / kJournalFileName);
    ASSERT_TRUE(journal);
    const std::int64_t id = journal->begin(ActionKind::TrashDelete, "删除选中项", 1);
    ASSERT_EQ(journal->plan(id, {{"/a/1", "", identity(1), ItemRole::Subject},
                                 {"/a/2", "", identity(2), ItemRole::Subject}}),
              0);
    ASSERT_TRUE(journal->markDone(id, {{0, "/t/files/1", "/t/info/1.trashinfo"}}));
    // A second plan for the same action goes on numbering where the first stopped: 0 and 1 are
    // taken, so this item is 2.
    ASSERT_EQ(journal->plan(id, {{"/a/3", "", identity(3), ItemRole::Subject}}), 2);
    copyAsLeftByACrash(dir / kJournalFileName, crashed);  // the second and third were never marked

    auto after = openAt(crashed / kJournalFileName);
    ASSERT_TRUE(after);
    const std::vector<JournalItem> items = after->items(id);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(seqsOf(items, ItemState::Done), std::vector<std::int64_t>{0});
    EXPECT_EQ(seqsOf(items, ItemState::Planned), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(items[0].trashInfoPath, "/t/info/1.trashinfo");
    EXPECT_EQ(items[1].wentPath, "");
    const ActionSummary summary = after->actions().at(0);
    // finish was never called, so the action is still Recording. That does not block an undo: its
    // one done item is enough for CanUndo.
    EXPECT_EQ(summary.action.state, ActionState::Recording);
    EXPECT_EQ(summary.done, 1);
    EXPECT_EQ(summary.state, UndoState::CanUndo);
    // Once looked at, a planned item is marked done or forgotten; a forgotten number is not given again.
    ASSERT_TRUE(after->markDone(id, {{1, "/t/files/2", "/t/info/2.trashinfo"}}));
    ASSERT_TRUE(after->forget(id, {2}));
    // Item 2 had the highest number when it was forgotten. A next number worked out from the items
    // still present would be 2 again; 3 shows that the count goes on regardless.
    ASSERT_EQ(after->plan(id, {{"/a/4", "", identity(4), ItemRole::Subject}}), 3);
    EXPECT_EQ(seqsOf(after->items(id), ItemState::Done), (std::vector<std::int64_t>{0, 1}));
}

TEST(Journal, ItemsAreWrittenInBatches) {
    TestDir dir;
    auto journal = openAt(dir / kJournalFileName);
    ASSERT_TRUE(journal);
    const std::int64_t id = journal->begin(ActionKind::Move, "移动文件", 1, "/to/");
    constexpr int kItems = 1000;
    std::vector<PlannedItem> batch;
    std::int64_t expectedFirst = 0;
    for (int i = 0; i < kItems; ++i) {
        const std::string name = "f" + std::to_string(i);
        // Both paths are built from i, which is also the number the item will get, so each item
        // read back can be checked against its own number further down.
        batch.push_back({"/from/" + std::to_string(i % 7) + "/" + name, "/to/" + name,
                         identity(static_cast<std::uint64_t>(i) + 1), ItemRole::Subject});
        // The second condition writes the last batch, which may be shorter than kJournalBatch.
        if (batch.size() == kJournalBatch || i + 1 == kItems) {
            ASSERT_EQ(journal->plan(id, batch), expectedFirst);
            // Every second one done; forgotten: those whose change failed.
            std::vector<CompletedItem> done;
            std::vector<std::int64_t> failed;
            for (std::int64_t seq = expectedFirst;
                 seq < expectedFirst + static_cast<std::int64_t>(batch.size()); ++seq) {
                // Even numbers are tested first, so 6 is marked done although 3 divides it. Only
                // odd multiples of 3 (3, 9, 15) are forgotten, and the rest, such as 1, 5 and 7,
                // stay planned.
                if (seq % 2 == 0)
                    done.push_back({seq, "/to/f" + std::to_string(seq), ""});
                else if (seq % 3 == 0)
                    failed.push_back(seq);
            }
            ASSERT_TRUE(journal->markDone(id, done));
            ASSERT_TRUE(journal->forget(id, failed));
            // Counts the forgotten items too, since their numbers stay used up; the next batch
            // starts after the whole of this one.
            expectedFirst += static_cast<std::int64_t>(batch.size());
            batch.clear();
        }
    }
    const std::vector<JournalItem> items = journal->items(id);
    std::int64_t done = 0, planned = 0;
    for (const JournalItem& item : items) {
        ASSERT_EQ(item.originalPath,
                  "/from/" + std::to_string(item.seq % 7) + "/f" + std::to_string(item.seq));
        ASSERT_EQ(item.wentPath, "/to/f" + std::to_string(item.seq));
        // A forgotten item must be gone from the list altogether, not returned in some other
        // state.
        ASSERT_FALSE(item.seq % 2 != 0 && item.seq % 3 == 0) << item.seq;
        (item.state == ItemState::Done ? done : planned)++;
    }
    EXPECT_EQ(done, kItems / 2);
    // 500 odd numbers less the 167 forgotten ones (3, 9, up to 999).
    EXPECT_EQ(planned, 333);  // the odd numbers below 1000 that 3 does not divide
    EXPECT_EQ(journal->actions().at(0).done, kItems / 2);
}

TEST(Journal, TheNewestHundredActionsAreKept) {
    TestDir dir;
    auto journal = openAt(dir / kJournalFileName);
    ASSERT_TRUE(journal);
    std::vector<std::int64_t> ids;
    // Five more than the limit, so the actions at index 0 to 4 are the ones that have to go.
    for (int i = 0; i < kKeptActions + 5; ++i) {
        ids.push_back(journal->begin(ActionKind::TrashDelete, "删除", i));
        const std::string file = "/f/" + std::to_string(i);
        ASSERT_EQ(journal->plan(ids.back(),
                                {{file, "", identity(static_cast<std::uint64_t>(i) + 1), ItemRole::Subject}}),
                  0);
        ASSERT_TRUE(journal->markDone(ids.back(), {{0, "/t/files/" + std::to_string(i), ""}}));
    }
    const std::vector<ActionSummary> actions = journal->actions();
    ASSERT_EQ(actions.size(), static_cast<std::size_t>(kKeptActions));
    EXPECT_EQ(actions.front().action.id, ids.back());  // newest first
    EXPECT_EQ(actions.back().action.id, ids[5]);
    // The items of a dropped action go with it; being absent from actions() alone would leave
    // their rows behind in the file.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(journal->items(ids[static_cast<std::size_t>(i)]).empty()) << i;
    // The oldest action kept still has its item, so the trimming does not reach one action too
    // far.
    ASSERT_EQ(journal->items(ids[5]).size(), 1u);
    EXPECT_EQ(journal->items(ids[5])[0].originalPath, "/f/5");
}

TEST(Journal, ADamagedDatabaseIsSetAsideAndStartedAnew) {
    std::string whole;
    {
        TestDir dir;
        auto journal = openAt(dir / kJournalFileName);
        ASSERT_TRUE(journal);
        const std::int64_t id = journal->begin(ActionKind::TrashDelete, "删除", 1);
        std::vector<PlannedItem> many;
        // Enough items to make the file span many database pages, which the truncated case below
        // depends on.
        for (int i = 0; i < 2000; ++i)
            many.push_back({"/folder/" + std::to_string(i), "", identity(static_cast<std::uint64_t>(i)),
                            ItemRole::Subject});
        ASSERT_EQ(journal->plan(id, many), 0);
        // Closed before its file is read: SQLite brings the write-ahead log into the main file
        // when the last connection closes, so these bytes are a complete database by themselves.
        journal.reset();
        whole = TestDir::read(dir / kJournalFileName);
    }
    // Half of the file is then more than 8192 bytes. It still begins like a real database and is
    // damaged only by what is missing after that, unlike the garbage case.
    ASSERT_GT(whole.size(), 16384u);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"garbage", std::string(5000, '\x5a')},
        {"truncated halfway", whole.substr(0, whole.size() / 2)},
        {"another program's database", std::string()},  // filled below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDir here;
        const std::string path = here / kJournalFileName;
        if (c.bytes.empty()) {
            writeForeignDatabase(path);
        } else {
            here.write(kJournalFileName, c.bytes);
        }
        // Has to be read before the open, which moves this file away and puts a new one at the
        // same path.
        const std::string before = TestDir::read(path);

        JournalOpenResult result;
        // Not openAt, which expects Opened. The application object that Qt's drivers need exists
        // already, from the openAt call at the start of this test.
        auto journal = Journal::open(path, result);
        ASSERT_TRUE(journal) << result.error;
        EXPECT_EQ(result.state, State::Renewed);
        // rfind with position 0 can match only at the start, so this is a test for a prefix. As
        // the prefix is the full journal path, the file set aside also has to be in the same
        // folder.
        ASSERT_EQ(result.setAsidePath.rfind(path + ".damaged-", 0), 0u) << result.setAsidePath;
        EXPECT_EQ(TestDir::read(result.setAsidePath), before);  // kept, byte for byte
        EXPECT_NE(journalOpenMessage(result).find(result.setAsidePath), std::string::npos);
        EXPECT_TRUE(journal->actions().empty());
        // The new journal must be usable at once, not merely open and empty.
        EXPECT_GT(journal->begin(ActionKind::Move, "移动", 1, "/d/"), 0);
    }

    TestDir dir;
    dir.mkdir(kJournalFileName);  // a folder where the file should be is not the program's to move
    JournalOpenResult result;
    EXPECT_FALSE(Journal::open(dir / kJournalFileName, result));
    EXPECT_EQ(result.state, State::Unavailable);
    EXPECT_NE(journalOpenMessage(result).find("无法撤销"), std::string::npos);
    // The folder keeps its name and nothing appears beside it: no set-aside copy and no new
    // database.
    EXPECT_EQ(test::folderEntries(dir.path()), std::vector<std::string>{kJournalFileName});
}

// Takes the identity from the file as it is now, so it must be called while the original is still
// in place, before a test moves or removes it. lstat describes a link itself, not what it leads
// to.
JournalItem itemFor(const std::string& original, const std::string& went) {
    struct stat st {};
    EXPECT_EQ(::lstat(original.c_str(), &st), 0) << original;
    JournalItem item;
    item.originalPath = original;
    item.wentPath = went;
    item.identity = identityOf(st);
    return item;
}

TEST(Journal, WhereAnItemIsNowIsAnsweredByItsIdentity) {
    TestDir dir;
    const std::string original = dir.write("src/a.txt", "alpha");
    const std::string went = dir / "dest/a.txt";
    dir.mkdir("dest");
    const JournalItem item = itemFor(original, went);

    EXPECT_EQ(locate(item), Whereabouts::AtOriginal);  // the change did not happen
    // A rename within one file system keeps the inode, size and modification time, so the identity
    // taken before it still matches at the new place.
    ASSERT_EQ(std::rename(original.c_str(), went.c_str()), 0);
    EXPECT_EQ(locate(item), Whereabouts::AtDestination);
    // Another file of the same name at the original place is not the item.
    dir.write("src/a.txt", "alpha");
    // dest/a.txt still holds the item's inode, so the new src/a.txt is sure to have another one,
    // although its name, size and content are the same.
    EXPECT_EQ(locate(item), Whereabouts::AtDestination);
    ASSERT_EQ(::unlink(went.c_str()), 0);
    EXPECT_EQ(locate(item), Whereabouts::Neither);
    // Nor is a copy with the same size and time on the same device.
    const JournalItem second = itemFor(dir.write("src/b.txt", "beta"), dir / "dest/b.txt");
    // Written while src/b.txt still exists, so the two cannot share an inode.
    dir.write("dest/b.txt", "beta");
    struct stat st {};
    ASSERT_EQ(::lstat(second.originalPath.c_str(), &st), 0);
    // With size and modification time made equal to the nanosecond, only the inode tells the copy
    // from the item. Without this step a differing time could be the reason for Neither, and the
    // inode rule would go untested.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, second.wentPath.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    ASSERT_EQ(::unlink(second.originalPath.c_str()), 0);
    EXPECT_EQ(locate(second), Whereabouts::Neither);
    // An item with no destination written yet is looked for at its original place only.
    JournalItem planned = itemFor(dir.write("src/c.txt"), "");
    EXPECT_EQ(locate(planned), Whereabouts::AtOriginal);
}

TEST(Journal, ACopyOnAnotherDeviceCountsAsTheItem) {
    // An array rather than a pointer to a literal, because mkdtemp writes the name it picks over
    // the six X characters.
    char shm[] = "/dev/shm/foldrune-journal-XXXXXX";
    TestDir dir;
    struct stat here {
    }, there{};
    if (::mkdtemp(shm) == nullptr)
        GTEST_SKIP() << "no /dev/shm";
    const std::string other = shm;
    // On one device a copy is not accepted as the item, as the test above shows, so AtBoth could
    // not be expected here.
    if (::stat(other.c_str(), &there) != 0 || ::stat(dir.path().c_str(), &here) != 0 ||
        here.st_dev == there.st_dev) {
        test::removeTree(other);
        GTEST_SKIP() << "/dev/shm is on the test folder's device";
    }
    const JournalItem item = itemFor(dir.write("a.txt", "alpha"), other + "/a.txt");
    FILE* copy = std::fopen(item.wentPath.c_str(), "w");
    ASSERT_TRUE(copy);
    std::fputs("alpha", copy);
    std::fclose(copy);
    struct stat st {};
    ASSERT_EQ(::lstat(item.originalPath.c_str(), &st), 0);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    // Done after fclose, since flushing the written data would set a new modification time. A copy
    // on another device cannot be known by its inode, so size and time have to match.
    ASSERT_EQ(::utimensat(AT_FDCWD, item.wentPath.c_str(), times, 0), 0);
    EXPECT_EQ(locate(item), Whereabouts::AtBoth);  // copied, the original not yet removed
    ASSERT_EQ(::unlink(item.originalPath.c_str()), 0);
    EXPECT_EQ(locate(item), Whereabouts::AtDestination);
    // This folder lies outside the TestDir, which therefore does not clean it up.
    test::removeTree(other);
}

// A delete of 10,000 photos from a hundred folders of one tree to the trash.
TEST(Journal, TenThousandItemsTakeWellUnderAMegabyte) {
    TestDir dir;
    auto journal = openAt(dir / kJournalFileName);
    ASSERT_TRUE(journal);
    // An empty journal already takes some space; subtracting it leaves only what this action adds.
    const std::int64_t before = journal->bytesInUse();
    const std::string trash = "/home/someone/.local/share/Trash/";
    const std::int64_t id = journal->begin(ActionKind::TrashDelete, "删除选中项", 1700000000000);
    std::vector<PlannedItem> batch;
    std::vector<CompletedItem> done;
    for (int i = 0; i < 10000; ++i) {
        // Starting from 100000 keeps the number at six digits for all 10,000 names, so the names
        // are equally long.
        const std::string name = "IMG_20230815_" + std::to_string(100000 + i) + ".jpg";
        const std::string folder = "/home/someone/Pictures/2023/album-" + std::to_string(i % 100) + "/";
        batch.push_back(
            {folder + name,
             trash + "files/" + name,
             {2049, 5000000u + static_cast<std::uint64_t>(i), 2500000 + i * 37, 1692000000000000000 + i},
             ItemRole::Subject});
        // i can serve as the item's number because the action is new, the batches follow one
        // another and nothing is forgotten in between.
        done.push_back({i, trash + "files/" + name, trash + "info/" + name + ".trashinfo"});
        if (batch.size() == kJournalBatch || i == 9999) {
            // The items must be planned before they can be marked done, so both lists are filled
            // together and written in this order for each batch.
            ASSERT_GE(journal->plan(id, batch), 0) << journal->lastError();
            ASSERT_TRUE(journal->markDone(id, done)) << journal->lastError();
            batch.clear();
            done.clear();
        }
    }
    ASSERT_EQ(journal->actions().at(0).done, 10000);
    const std::int64_t added = journal->bytesInUse() - before;
    std::printf("10,000 items: %lld bytes\n", static_cast<long long>(added));
    // 786,432 bytes for 10,000 items is about 78 bytes each, while the three paths of one item
    // together have over 190 characters. The limit can hold only if the parts that paths share are
    // not stored again for each item.
    EXPECT_LT(added, 768 * 1024);
}

}  // namespace
}  // namespace foldrune
