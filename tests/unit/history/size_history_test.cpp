// SPDX-License-Identifier: GPL-3.0-or-later
// The database of folder sizes: figures written and read back, the change texts, a damaged file set
// aside and replaced, and a writer killed mid-transaction leaving only whole batches.
#include "history/SizeHistory.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <climits>
#include <thread>

#include "SqliteFixtures.h"
#include "TestDir.h"

namespace foldrune {
namespace {

using test::needApplication;
using test::TestDir;
using test::writeForeignDatabase;
using State = HistoryOpenResult::State;

// Qt loads its SQL drivers through the application object.
std::unique_ptr<SizeHistory> openAt(const std::string& path, HistoryOpenResult& result) {
    needApplication();
    return SizeHistory::open(path, result);
}

TEST(SizeHistory, FiguresComeBackInTimeOrderPerFolder) {
    TestDir dir;
    const std::string path = dir / "size-history.db";
    const std::string odd = "/data/\xff\xfe-not-utf8/";  // a Linux path need not be UTF-8
    {
        HistoryOpenResult result;
        auto history = openAt(path, result);
        ASSERT_TRUE(history) << result.error;
        EXPECT_EQ(result.state, State::Opened);
        EXPECT_EQ(historyOpenMessage(result), "");
        EXPECT_TRUE(history->series("/a/").empty());
        EXPECT_TRUE(history->changes({"/a/"}).empty());

        ASSERT_TRUE(history->record({{"/a/", 1000, 100}, {"/b/", 5, 100}}));
        // Written out of time order: read back by time.
        ASSERT_TRUE(history->record({{"/a/", 4000, 300}, {odd, 7, 300}}));
        ASSERT_TRUE(history->record({{"/a/", 2500, 200}}));
        ASSERT_TRUE(history->record({}));
    }
    // The figures outlive the connection.
    HistoryOpenResult result;
    auto history = openAt(path, result);
    ASSERT_TRUE(history);
    EXPECT_EQ(result.state, State::Opened);
    EXPECT_EQ(history->series("/a/"), (std::vector<SizePoint>{{100, 1000}, {200, 2500}, {300, 4000}}));
    EXPECT_EQ(history->series(odd), (std::vector<SizePoint>{{300, 7}}));
    EXPECT_TRUE(history->series("/a").empty());  // paths compare exactly
    EXPECT_EQ(history->previousChange("/a/"), 1500);
    EXPECT_EQ(history->previousChange("/b/"), std::nullopt);
    EXPECT_EQ(history->changes({"/a/", "/b/", odd, "/none/"}),
              (std::unordered_map<std::string, std::int64_t>{{"/a/", 1500}}));

    // Shrinking, and two figures at the same moment: the later written is the newer.
    ASSERT_TRUE(history->record({{"/b/", 3, 400}, {"/b/", 2, 400}}));
    EXPECT_EQ(history->previousChange("/b/"), -1);
    EXPECT_EQ(history->changes({"/b/"}).at("/b/"), -1);
}

// A database with a few figures, closed, for the damage cases to break.
std::string wholeDatabase(const TestDir& dir) {
    const std::string path = dir / "whole.db";
    HistoryOpenResult result;
    auto history = openAt(path, result);
    std::vector<SizeRecord> many;
    for (int i = 0; i < 2000; ++i)
        many.push_back({"/folder/" + std::to_string(i % 50) + "/", i, i});
    EXPECT_TRUE(history && history->record(many));
    history.reset();
    return TestDir::read(path);
}

TEST(SizeHistory, ADamagedDatabaseIsSetAsideAndStartedAnew) {
    TestDir dir;
    const std::string whole = wholeDatabase(dir);
    ASSERT_GT(whole.size(), 16384u);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"garbage", std::string(5000, '\x5a')},
        {"truncated inside the header", whole.substr(0, 50)},
        {"truncated halfway", whole.substr(0, whole.size() / 2)},
        {"another program's database", std::string()},  // filled below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDir here;
        const std::string path = here / "size-history.db";
        if (c.bytes.empty()) {
            writeForeignDatabase(path);
        } else {
            here.write("size-history.db", c.bytes);
        }
        const std::string before = TestDir::read(path);
        here.write("size-history.db-wal", "stale log");

        HistoryOpenResult result;
        auto history = openAt(path, result);
        ASSERT_TRUE(history) << result.error;
        EXPECT_EQ(result.state, State::Renewed);
        ASSERT_EQ(result.setAsidePath.rfind(path + ".damaged-", 0), 0u) << result.setAsidePath;
        EXPECT_EQ(TestDir::read(result.setAsidePath), before);  // kept, byte for byte
        // The stale log beside it is never taken for the new database's (SQLite itself drops a log
        // it finds invalid).
        EXPECT_FALSE(test::exists(path + "-wal") && TestDir::read(path + "-wal") == "stale log");
        EXPECT_NE(historyOpenMessage(result).find(result.setAsidePath), std::string::npos);
        EXPECT_TRUE(history->series("/folder/1/").empty());
        ASSERT_TRUE(history->record({{"/x/", 1, 1}, {"/x/", 3, 2}}));
        EXPECT_EQ(history->previousChange("/x/"), 2);
    }
}

TEST(SizeHistory, WithoutAPlaceForTheDatabaseNothingIsRecordedAndNothingBreaks) {
    TestDir dir;
    HistoryOpenResult result;
    EXPECT_FALSE(openAt(dir / "missing/size-history.db", result));
    EXPECT_EQ(result.state, State::Unavailable);
    EXPECT_NE(historyOpenMessage(result).find("本次运行不记录"), std::string::npos);
    EXPECT_EQ(test::folderEntries(dir.path()), std::vector<std::string>{});

    // A folder where the file should be is not the program's to move.
    dir.mkdir("size-history.db");
    EXPECT_FALSE(openAt(dir / "size-history.db", result));
    EXPECT_EQ(result.state, State::Unavailable);
    EXPECT_EQ(test::folderEntries(dir.path()), std::vector<std::string>{"size-history.db"});
}

TEST(SizeHistory, AWriterKilledMidTransactionLeavesWholeBatches) {
    needApplication();
    for (const int delayMs : {30, 120, 400}) {
        SCOPED_TRACE(delayMs);
        TestDir dir;
        const std::string path = dir / "size-history.db";
        QProcess writer;
        writer.start(QStringLiteral(FOLDRUNE_HISTORY_WRITER), {QString::fromStdString(path)});
        ASSERT_TRUE(writer.waitForReadyRead(20000));
        ASSERT_EQ(writer.readLine().trimmed().toStdString(), "open");
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
        ASSERT_TRUE(writer.waitForFinished(20000));
        ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit);

        HistoryOpenResult result;
        auto history = openAt(path, result);
        ASSERT_TRUE(history) << result.error;
        EXPECT_EQ(result.state, State::Opened);  // sound: nothing set aside
        // Batch n gave every folder the figure n: each folder holds batches 0..k-1, all the same k.
        const std::vector<SizePoint> first = history->series("/f/0");
        if (delayMs >= 400) {
            EXPECT_FALSE(first.empty());
        }
        for (std::size_t n = 0; n < first.size(); ++n)
            ASSERT_EQ(first[n], (SizePoint{static_cast<std::int64_t>(n), static_cast<std::int64_t>(n)}));
        for (int f = 1; f < 40; ++f)
            EXPECT_EQ(history->series("/f/" + std::to_string(f)), first) << f;
        EXPECT_TRUE(history->record({{"/after/", 1, 1}}));
    }
}

}  // namespace
}  // namespace foldrune
