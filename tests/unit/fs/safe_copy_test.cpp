// SPDX-License-Identifier: GPL-3.0-or-later
// The safe copy that the move across file systems and the trash's copy into the home trash share:
// a source written to during its copy, or open for writing before it, is never copied, whichever of
// the two copies it; and the sweep of the temporary copies that killed runs leave.
#include "fs/SafeCopy.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "RunProgram.h"
#include "TestDir.h"
#include "fs/TrashCopy.h"
#include "fs/UniqueFd.h"

namespace foldrune {
namespace {

using test::exists;
using test::folderEntries;
using test::TestDir;

enum class Refusal { None, Changed, InUse, Other };

// A user of the safe copy, calling it as that user does: copies the entry name of the open folder
// from (st from lstat) into the open folder into and answers how the copy was refused.
struct User {
    const char* label;
    std::function<Refusal(int from, const std::string& name, const struct stat& st, int into,
                          const fs::ChunkCopier& copier)>
        copy;
};

const std::atomic<bool> kNoStop{false};

const User kUsers[] = {
    {"the move's copy",
     [](int from, const std::string& name, const struct stat& st, int into, const fs::ChunkCopier& copier) {
         switch (fs::writeTemporaryCopy(from, name, st, into, kNoStop, copier).kind) {
             case fs::CopyOutcome::Done:
                 return Refusal::None;
             case fs::CopyOutcome::Changed:
                 return Refusal::Changed;
             case fs::CopyOutcome::InUse:
                 return Refusal::InUse;
             default:
                 return Refusal::Other;
         }
     }},
    {"the trash's copy",
     [](int from, const std::string& name, const struct stat& st, int into, const fs::ChunkCopier& copier) {
         switch (copyIntoTrash(into, name, from, name, st, copier)) {
             case 0:
                 return Refusal::None;
             case EAGAIN:
                 return Refusal::Changed;
             case ETXTBSY:
                 return Refusal::InUse;
             default:
                 return Refusal::Other;
         }
     }},
};

// Waits until a writer's open has broken the lease on the source (in), or, where the source has no
// lease, until its bytes are in.
void awaitWriter(int in, bool leased, off_t size) {
    for (int i = 0; i < 10000; ++i) {
        struct stat st {};
        if (leased ? ::fcntl(in, F_GETLEASE) != F_RDLCK : ::fstat(in, &st) == 0 && st.st_size != size)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Appends "more" to the file: from a thread of this process, or from another process.
void appendInThread(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    (void)!::write(fd, "more", 4);
    ::close(fd);
}

void appendInProcess(const std::string& path) {
    test::run({"dd", "of=" + path, "oflag=append", "conv=notrunc", "status=none"}, "more");
}

// A writer during the copy (let in by the copier at its first chunk) or one holding the source
// open for writing from before it: no copy is left, the source keeps every byte, the writer's
// included.
TEST(SafeCopy, ASourceWrittenDuringItsCopyOrOpenForWritingIsNeverCopied) {
    const struct {
        const char* label;
        std::function<void(const std::string&)> append;  // empty: a writer holding it open before
        Refusal refusal;
    } writers[] = {
        {"a thread writes during the copy", appendInThread, Refusal::Changed},
        {"another process writes during the copy", appendInProcess, Refusal::Changed},
        {"a writer holds it open from before", {}, Refusal::InUse},
    };
    const std::string bytes(1 << 20, 'a');
    for (const User& user : kUsers) {
        for (const auto& writer : writers) {
            SCOPED_TRACE(std::string(user.label) + ", " + writer.label);
            TestDir dir;
            const std::string source = dir.write("src/log.txt", bytes);
            const fs::UniqueFd from(::open((dir / "src").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            const fs::UniqueFd into(::open(dir.mkdir("dst").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            struct stat st {};
            ASSERT_EQ(::lstat(source.c_str(), &st), 0);

            std::thread writing;
            const fs::ChunkCopier copier = [&](int in, int out, std::size_t len) {
                if (writer.append && !writing.joinable()) {
                    const bool leased = ::fcntl(in, F_GETLEASE) == F_RDLCK;
                    writing = std::thread(writer.append, source);
                    awaitWriter(in, leased, st.st_size);
                }
                return fs::copyChunk(in, out, len);
            };
            const fs::UniqueFd holder(writer.append ? -1 : ::open(source.c_str(), O_WRONLY | O_CLOEXEC));
            EXPECT_EQ(user.copy(from.get(), "log.txt", st, into.get(), copier), writer.refusal);
            if (writing.joinable())
                writing.join();
            // (Compared whole, without printing a megabyte on a failure.)
            EXPECT_TRUE(TestDir::read(source) == (writer.append ? bytes + "more" : bytes))
                << "the source changed";
            EXPECT_TRUE(folderEntries(dir / "dst").empty());
        }
    }
}

TEST(StaleCopies, OnlyFilesAndLinksUnderATemporaryCopysNameAreRemovedAndNoneWhileInUse) {
    TestDir dir;
    const std::string folder = dir.mkdir("dst");
    // What kills leave: a half-written file and a link copy, under the copy's own names.
    const std::vector<std::string> stale{".foldrune-a1B2c3", ".foldrune-a1B2c3d4"};
    dir.write("dst/" + stale[0], "half");
    dir.symlink("target", "dst/" + stale[1]);
    // Names that are not ours, or not files.
    const std::vector<std::string> kept{".foldrune-notes.txt", ".foldrune-abc12", ".foldrune-abc-12",
                                        "foldrune-abcdef", "a.txt"};
    for (const std::string& name : kept)
        dir.write("dst/" + name, name);
    dir.mkdir("dst/.foldrune-folder");
    dir.mkdir("dst/.foldrune-dirdir");

    {
        // A run writing into the folder holds it in use: nothing is taken then.
        const fs::UniqueFd open(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        const fs::FolderInUse inUse(open.get());
        EXPECT_EQ(fs::removeStaleCopies(folder), 0u);
        for (const std::string& name : stale)
            EXPECT_TRUE(exists(folder + "/" + name)) << name;
    }
    EXPECT_EQ(fs::removeStaleCopies(folder), 2u);
    for (const std::string& name : stale)
        EXPECT_FALSE(exists(folder + "/" + name)) << name;
    for (const std::string& name : kept)
        EXPECT_EQ(TestDir::read(folder + "/" + name), name);
    EXPECT_TRUE(exists(folder + "/.foldrune-folder"));
    EXPECT_TRUE(exists(folder + "/.foldrune-dirdir"));
}

}  // namespace
}  // namespace foldrune
