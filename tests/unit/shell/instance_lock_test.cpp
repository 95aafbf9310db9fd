// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/InstanceLock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QProcess>
#include <ctime>

#include "TestDir.h"
#include "WithoutOverride.h"

namespace foldrune {
namespace {

using test::TestDir;
using State = InstanceLock::State;

using test::exists;

// A second process holding (or asking for) the lock on a folder; it ends when told or killed.
class Holder {
  public:
    explicit Holder(const std::string& folder) {
        process_.start(QStringLiteral(FOLDRUNE_LOCK_HOLDER), {QString::fromStdString(folder)});
    }
    ~Holder() {
        process_.kill();
        process_.waitForFinished();
    }
    // What it said about the lock: "locked" or "refused".
    std::string answer() {
        if (!process_.waitForReadyRead(20000))
            return "no answer";
        return process_.readLine().trimmed().toStdString();
    }
    void kill() {
        process_.kill();
        process_.waitForFinished();
    }

  private:
    QProcess process_;
};

TEST(InstanceLock, OneProcessHoldsTheDataFolderUntilItIsGone) {
    TestDir dir;
    const std::string lockFile = dir / kInstanceLockName;
    Holder first(dir.path());
    ASSERT_EQ(first.answer(), "locked");
    EXPECT_TRUE(takeInstanceLock(dir.path()).heldElsewhere());

    // However old its lock file, a running holder keeps it.
    const timespec longAgo[2] = {{std::time(nullptr) - 24 * 3600, 0}, {std::time(nullptr) - 24 * 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, lockFile.c_str(), longAgo, 0), 0);
    EXPECT_TRUE(takeInstanceLock(dir.path()).heldElsewhere());

    // Killed, it leaves its lock file behind; that stale lock is taken over.
    first.kill();
    ASSERT_TRUE(exists(lockFile));
    {
        const InstanceLock taken = takeInstanceLock(dir.path());
        EXPECT_EQ(taken.state(), State::Taken);
        Holder second(dir.path());
        EXPECT_EQ(second.answer(), "refused");
    }
    // Released when it goes away.
    EXPECT_FALSE(exists(lockFile));
    EXPECT_EQ(takeInstanceLock(dir.path()).state(), State::Taken);
}

TEST(InstanceLock, AFolderWhereNoLockCanBeMadeIsNoReasonToRefuse) {
    TestDir dir;
    EXPECT_EQ(takeInstanceLock(dir / "missing").state(), State::Unavailable);
    const std::string readOnly = dir.mkdir("read-only");
    ::chmod(readOnly.c_str(), 0555);
    EXPECT_EQ(test::runWithoutOverride([&] { return takeInstanceLock(readOnly).state(); }),
              State::Unavailable);
}

}  // namespace
}  // namespace foldrune
