// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/Trash.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "RunProgram.h"
#include "ScopedEnv.h"
#include "SmallFileSystem.h"
#include "TestDir.h"
#include "WithoutOverride.h"

namespace foldrune {
namespace {

using test::folderEntries;
using test::removeTree;
using test::run;
using test::ScopedEnv;
using test::TestDir;

// Drives DeleteToRecycleBin, moveToTrash and trashEmptyFolder on real folders and lets the
// separate programs trash-list and trash-restore confirm that the result is readable by others.
// The fixture points XDG_DATA_HOME into a temporary folder, so a test sees a home trash holding
// just its own items. Tests write an item, trash it, inspect the files and info folders, and in
// several cases restore it to where it stood. OtherFileSystem supplies a second device for the
// tests about a trash at the top of a file system; that place is shared between processes, so it
// is locked while in use.
std::string trashList() {
    return run({"trash-list"});
}

// trash-restore offers the items trashed from below a path; each test item has a folder of its own.
void trashRestore(const std::string& prefix) {
    // The input picks entry 0 at the program's prompt, so a prefix should cover a single trashed
    // item. The outcome is not reported here; callers check that the item is back.
    run({"trash-restore", prefix}, "0\n");
}

using test::exists;

// Uses lstat, so a link counts even when its target is missing, and a link to a folder is not
// mistaken for the folder.
bool isLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::string linkTarget(const std::string& path) {
    char buf[4096];
    // readlink does not terminate the text it writes, so the string is built from the returned
    // length. A path that is not a link, or is missing, gives an empty string.
    const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
    return n < 0 ? std::string() : std::string(buf, static_cast<std::size_t>(n));
}

// Each test gets a home trash of its own.
class TrashTest : public ::testing::Test {
  protected:
    // The order of these members matters: each one uses those above it while being initialized.
    // Destruction runs the other way, so the environment override ends before the folder it points
    // into goes.
    TestDir dir;
    const std::string data = dir.mkdir("data");
    ScopedEnv xdg{"XDG_DATA_HOME", data.c_str()};
    // Only a path: the fixture does not make the folder, which lets a test put something else
    // there first, such as a link.
    const std::string homeTrash = data + "/Trash";
};

// Items 3 and 6 are passed with a trailing slash, which must not end up in the trashed name or the
// recorded path. For a link to a folder the slash would normally make the system follow the link.
TEST_F(TrashTest, EveryKindOfItemIsListedAndRestoredByTrashCli) {
    const std::string target = dir.write("target.txt", "target");
    const std::string targetFolder = dir.mkdir("target-folder");
    dir.write("1/plain.txt", "plain");
    dir.write("2/with space %25 中文.txt", "named");
    dir.write("3/folder/sub/inner.txt", "inner");
    dir.symlink(target, "4/link");
    dir.symlink("nowhere", "5/dangling");
    dir.symlink(targetFolder, "6/folder-link");
    const struct {
        std::string given;     // as a caller passes it
        std::string original;  // where it stands
        std::string name;      // its name in the trash
    } items[] = {
        {dir / "1/plain.txt", dir / "1/plain.txt", "plain.txt"},
        {dir / "2/with space %25 中文.txt", dir / "2/with space %25 中文.txt", "with space %25 中文.txt"},
        {dir / "3/folder/", dir / "3/folder", "folder"},
        {dir / "4/link", dir / "4/link", "link"},
        {dir / "5/dangling", dir / "5/dangling", "dangling"},
        {dir / "6/folder-link/", dir / "6/folder-link", "folder-link"},  // the link, not the folder
    };
    for (const auto& item : items) {
        EXPECT_TRUE(DeleteToRecycleBin(item.given)) << item.given;
        EXPECT_FALSE(exists(item.original)) << item.original;
        EXPECT_TRUE(exists(homeTrash + "/files/" + item.name)) << item.name;
        EXPECT_TRUE(exists(homeTrash + "/info/" + item.name + ".trashinfo")) << item.name;
    }
    // A link has to be moved as a link, with its target text unchanged, and what it points to has
    // to stay.
    EXPECT_EQ(linkTarget(homeTrash + "/files/link"), target);
    EXPECT_EQ(linkTarget(homeTrash + "/files/dangling"), "nowhere");
    EXPECT_TRUE(exists(target) && exists(targetFolder));

    const std::string listed = trashList();
    // The space before and the newline after pin down the whole path, so a longer path that merely
    // contains this one does not match.
    for (const auto& item : items)
        EXPECT_NE(listed.find(" " + item.original + "\n"), std::string::npos) << listed;

    // Each numbered folder held one item, so entry 0 under its prefix is that item.
    for (const char* folder : {"1/", "2/", "3/", "4/", "5/", "6/"})
        trashRestore(dir / folder);
    EXPECT_EQ(TestDir::read(dir / "1/plain.txt"), "plain");
    EXPECT_EQ(TestDir::read(dir / "2/with space %25 中文.txt"), "named");
    EXPECT_EQ(TestDir::read(dir / "3/folder/sub/inner.txt"), "inner");
    EXPECT_EQ(linkTarget(dir / "4/link"), target);
    EXPECT_EQ(linkTarget(dir / "5/dangling"), "nowhere");
    EXPECT_TRUE(isLink(dir / "6/folder-link"));
    // Restoring takes away both halves of an item, the info file and the entry under files.
    EXPECT_TRUE(folderEntries(homeTrash + "/info").empty());
    EXPECT_TRUE(folderEntries(homeTrash + "/files").empty());
}

// The name in the trash of an item whose info file names original.
std::string trashedNameOf(const std::string& trash, const std::string& original) {
    // Compares the Path= line with the plain path, without percent-encoding it, so it finds only
    // paths that need no encoding. The surrounding newlines demand a whole line. Without a match
    // the answer is empty; otherwise it is the info file's name less its suffix, so
    // same.txt.2.trashinfo gives same.txt.2.
    for (const std::string& info : folderEntries(trash + "/info")) {
        if (TestDir::read(trash + "/info/" + info).find("\nPath=" + original + "\n") != std::string::npos)
            return info.substr(0, info.size() - std::string(".trashinfo").size());
    }
    return {};
}

TEST_F(TrashTest, ATakenNameGetsAnotherOneHoweverManyThereAre) {
    dir.write("a/same.txt", "first");
    dir.write("b/same.txt", "second");
    ASSERT_TRUE(DeleteToRecycleBin(dir / "a/same.txt"));
    ASSERT_TRUE(DeleteToRecycleBin(dir / "b/same.txt"));
    EXPECT_EQ(TestDir::read(homeTrash + "/files/same.txt"), "first");
    const std::string second = trashedNameOf(homeTrash, dir / "b/same.txt");
    // Only the prefix is fixed, not the rest of the chosen name. The assertion also stops the test
    // when no info file was found and second is empty.
    ASSERT_TRUE(second.starts_with("same.txt.")) << second;
    EXPECT_EQ(TestDir::read(homeTrash + "/files/" + second), "second");

    const std::string listed = trashList();
    EXPECT_NE(listed.find(dir / "a/same.txt"), std::string::npos);
    EXPECT_NE(listed.find(dir / "b/same.txt"), std::string::npos);
    trashRestore(dir / "b/");
    EXPECT_EQ(TestDir::read(dir / "b/same.txt"), "second");

    // A trash that holds the name and every numbered name up to 10,000 still takes one more, and
    // many more of one name each take their own.
    dir.write("c/x.txt", "c");
    // Takes x.txt, x.txt.2, x.txt.3 and so on up to x.txt.10000 by info files alone. Nothing is
    // put under files, so a free name there is not enough: the info name has to be free too.
    for (int n = 1; n <= 10000; ++n) {
        const std::string name = n == 1 ? "x.txt" : "x.txt." + std::to_string(n);
        ::close(::open((homeTrash + "/info/" + name + ".trashinfo").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC,
                       0600));
    }
    EXPECT_TRUE(DeleteToRecycleBin(dir / "c/x.txt"));
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(DeleteToRecycleBin(dir.write("many/Thumbs.db", std::to_string(i)))) << i;
    // The first same.txt, x.txt and the 300 Thumbs.db items make 302; the second same.txt was
    // restored above. The info folder would give a larger number because of the 10,000 empty
    // files.
    EXPECT_EQ(folderEntries(homeTrash + "/files").size(), 1u + 1u + 300u);
}

TEST_F(TrashTest, AnEmptyFolderGoesOnlyWhileItIsStillEmpty) {
    const std::string empty = dir.mkdir("e/empty");
    EXPECT_EQ(trashEmptyFolder(empty), 0);
    EXPECT_FALSE(exists(empty));
    const std::string filled = dir.mkdir("e/filled");
    // Stands for a file that arrives after a scan found the folder empty. The call has to refuse
    // with ENOTEMPTY and leave the file where it is.
    dir.write("e/filled/late.txt", "written after the scan");
    EXPECT_EQ(trashEmptyFolder(filled), ENOTEMPTY);
    EXPECT_EQ(TestDir::read(filled + "/late.txt"), "written after the scan");
    // The target is an empty folder, so following the link would succeed; ENOTDIR shows that the
    // link itself is judged.
    const std::string link = dir.symlink(dir.mkdir("e/target"), "e/link");
    EXPECT_EQ(trashEmptyFolder(link), ENOTDIR);
    EXPECT_TRUE(isLink(link));
    EXPECT_EQ(folderEntries(homeTrash + "/files"), std::vector<std::string>{"empty"});
}

// On a disk where no trash can be made, files, links and empty folders go to the home trash by
// copy, restorable from there; a folder with entries, or a file open for writing, stays, and says why.
TEST_F(TrashTest, WithoutATrashOnItsDiskAnItemGoesToTheHomeTrashByCopy) {
    const std::string other = dir.mkdir("other");
    test::SmallFileSystem small(other, "size=16m");
    if (!small.mounted())
        GTEST_SKIP() << "cannot mount a second file system here";
    // A plain file occupies the name of the per-user trash folder, so no folder can be made there.
    // It has to be written after the mount, which would otherwise hide it.
    dir.write("other/.Trash-" + std::to_string(::getuid()), "a file where the trash folder would be");
    const std::string file = dir.write("other/a/file.txt", "bytes");
    ::chmod(file.c_str(), 0640);
    const std::string link = dir.symlink("nowhere", "other/b/link");
    const std::string empty = dir.mkdir("other/c/empty");
    dir.write("other/d/full/inside", "x");

    test::LogCapture log("foldrune.trash.debug=true");
    EXPECT_EQ(moveToTrash(file), 0);
    EXPECT_TRUE(log.logged({file, "no usable trash; copying it into the home trash " + homeTrash}))
        << log.text();
    EXPECT_EQ(moveToTrash(link), 0);
    EXPECT_EQ(moveToTrash(empty), 0);
    EXPECT_EQ(moveToTrash(other + "/d/full"), ENOTEMPTY);
    EXPECT_STREQ(trashErrorText(ENOTEMPTY), "文件夹不是空的");
    EXPECT_TRUE(exists(other + "/d/full/inside"));
    // A file open for writing elsewhere is not copied (the safe copy's writer test has the rest).
    const std::string busy = dir.write("other/e/busy.txt", "busy");
    // The descriptor must stay open across the call, since the refusal depends on a writer
    // existing at that moment.
    const int writer = ::open(busy.c_str(), O_WRONLY | O_CLOEXEC);
    EXPECT_EQ(moveToTrash(busy), ETXTBSY);
    ::close(writer);
    EXPECT_EQ(TestDir::read(busy), "busy");
    for (const std::string& gone : {file, link, empty})
        EXPECT_FALSE(exists(gone)) << gone;
    const std::string copy = homeTrash + "/files/" + trashedNameOf(homeTrash, file);
    EXPECT_EQ(TestDir::read(copy), "bytes");
    // The copy is a new file, so its permission bits have to be carried over; 0640 was set above
    // to tell them apart from ordinary creation modes.
    struct stat st {};
    ASSERT_EQ(::stat(copy.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(linkTarget(homeTrash + "/files/" + trashedNameOf(homeTrash, link)), "nowhere");
    // No entry with the .foldrune- prefix may remain after the copies, and the info files must
    // match the entries in number, so the refused items left neither half behind.
    const std::vector<std::string> trashed = folderEntries(homeTrash + "/files");
    EXPECT_TRUE(std::none_of(trashed.begin(), trashed.end(),
                             [](const std::string& n) { return n.starts_with(".foldrune-"); }));
    EXPECT_EQ(folderEntries(homeTrash + "/info").size(), trashed.size());  // none for the items that stayed

    EXPECT_NE(trashList().find(" " + file + "\n"), std::string::npos);
    trashRestore(other + "/a/");
    EXPECT_EQ(TestDir::read(file), "bytes");
}

TEST_F(TrashTest, AHomeTrashThatIsALinkIsFollowed) {
    const std::string real = dir.mkdir("real-trash");
    // The link takes the place of the home trash before the first item is trashed, so the item has
    // to land in the folder behind it.
    dir.symlink(real, "data/Trash");
    dir.write("c/item.txt", "x");
    ASSERT_TRUE(DeleteToRecycleBin(dir / "c/item.txt"));
    EXPECT_EQ(TestDir::read(real + "/files/item.txt"), "x");
    // The slash operator binds tighter than plus, so the newline is part of the joined path and
    // closes the match as in the other tests.
    EXPECT_NE(trashList().find(" " + dir / "c/item.txt\n"), std::string::npos);
}

TEST_F(TrashTest, FailuresAnswerFalseAndLeaveNoInfoFile) {
    // An empty path, the root, a missing item and names ending in . or .. are all refused, and no
    // info file may remain from the attempts.
    for (const std::string& path :
         {std::string(), std::string("/"), dir / "missing", dir / "x/.", dir / "x/.."}) {
        EXPECT_FALSE(DeleteToRecycleBin(path)) << path;
    }
    EXPECT_TRUE(folderEntries(homeTrash + "/info").empty());

    // The rename out of a read-only folder fails after the info file was written.
    const std::string item = dir.write("locked/item.txt", "kept");
    ::chmod((dir / "locked").c_str(), 0555);
    // Root can normally write to a folder despite mode 0555, so the call goes through
    // runWithoutOverride for the refusal to happen under root as well.
    EXPECT_FALSE(test::runWithoutOverride([&] { return DeleteToRecycleBin(item); }));
    EXPECT_EQ(TestDir::read(item), "kept");
    EXPECT_TRUE(folderEntries(homeTrash + "/info").empty());
}

// Where its log is turned on the trash tells which trash took an item and why one stayed; with the
// default rules it tells nothing.
TEST_F(TrashTest, TheLogTellsWhichTrashTookAnItemAndWhyOneStayed) {
    const std::string item = dir.write("logged/item.txt", "x");
    const std::string kept = dir.write("locked/kept.txt", "kept");
    ::chmod((dir / "locked").c_str(), 0555);
    {
        // The inner block ends this capture before the next one starts, so the two sets of rules
        // do not overlap.
        test::LogCapture log("foldrune.trash.debug=true");
        ASSERT_TRUE(DeleteToRecycleBin(item));
        EXPECT_FALSE(test::runWithoutOverride([&] { return DeleteToRecycleBin(kept); }));
        EXPECT_TRUE(log.logged({"foldrune.trash: ", item, "home trash " + homeTrash, "item's file system"}))
            << log.text();
        EXPECT_TRUE(log.logged({"foldrune.trash: ", kept, "stayed out of the trash", "EACCES"}))
            << log.text();
    }
    {
        test::LogCapture log("");
        // Repeats both a success and a refusal, so the silence is checked for each outcome.
        ASSERT_TRUE(DeleteToRecycleBin(dir.write("logged/second.txt", "x")));
        EXPECT_FALSE(test::runWithoutOverride([&] { return DeleteToRecycleBin(kept); }));
        EXPECT_EQ(log.text(), "");
    }
}

TEST(TrashInfo, PathValueIsPercentEncoded) {
    // Slashes stay as separators while space, percent and the UTF-8 bytes of other characters are
    // encoded one by one: 中 is three bytes and becomes %E4%B8%AD.
    EXPECT_EQ(trashInfoPathValue("/a b/%/中.txt"), "/a%20b/%25/%E4%B8%AD.txt");
    EXPECT_EQ(trashInfoPathValue("rel/x-y_z.~"), "rel/x-y_z.~");
    // An encoded newline keeps the value on one line of the info file.
    EXPECT_EQ(trashInfoPathValue("a\nb"), "a%0Ab");
}

// A temporary folder on a file system other than the one of the home trash, and the top folder of
// that file system. Trash folders it had to create there are removed again when they are empty.
class OtherFileSystem {
  public:
    explicit OtherFileSystem(dev_t homeDevice) {
        const std::string runtime = "/run/user/" + std::to_string(::getuid());
        for (const std::string& base :
             {std::string("/dev/shm"), runtime, std::string("/tmp"), std::string("/var/tmp")}) {
            struct stat st {};
            // Skips a base that is missing, lies on the home trash's device or cannot be written.
            // The first base that passes and takes a temporary folder is used.
            if (::stat(base.c_str(), &st) != 0 || st.st_dev == homeDevice ||
                ::access(base.c_str(), W_OK) != 0)
                continue;
            std::string pattern = base + "/foldrune-trash-XXXXXX";
            if (!::mkdtemp(pattern.data()))
                continue;
            // Set only once mkdtemp has succeeded; found() and the destructor take an empty path_
            // to mean that no folder or lock exists.
            path_ = pattern;
            struct stat mine {};
            ::stat(path_.c_str(), &mine);
            top_ = path_;
            // Climbs while the parent is on the same device. With /dev/shm as a mount of its own,
            // the temporary folder's parent /dev/shm matches, /dev does not, and top_ stays
            // /dev/shm.
            while (top_ != "/") {
                const std::string up = folderOf(top_);
                if (::stat(up.c_str(), &st) != 0 || st.st_dev != mine.st_dev)
                    break;
                top_ = up;
            }
            // Test programs may run side by side: one at a time uses the trash folders up there.
            lock_ = ::open(top_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::flock(lock_, LOCK_EX);
            const std::string uid = std::to_string(::getuid());
            // Notes which trash folders are absent, with the lock already held. The user's folder
            // inside .Trash comes before .Trash itself, because the destructor removes them in
            // this order and rmdir needs an empty folder.
            for (const std::string& trash :
                 {top_ + "/.Trash-" + uid, top_ + "/.Trash/" + uid, top_ + "/.Trash"}) {
                if (!exists(trash))
                    created_.push_back(trash);
            }
            return;
        }
    }
    ~OtherFileSystem() {
        if (path_.empty())
            return;
        removeTree(path_);
        // rmdir refuses a folder with entries, so items left by anyone else survive. The lock is
        // released last, after the cleanup it covers.
        for (const std::string& trash : created_) {
            ::rmdir((trash + "/files").c_str());
            ::rmdir((trash + "/info").c_str());
            ::rmdir(trash.c_str());
        }
        ::close(lock_);
    }
    // A copy would delete the same tree and close the same lock descriptor a second time.
    OtherFileSystem(const OtherFileSystem&) = delete;
    OtherFileSystem& operator=(const OtherFileSystem&) = delete;

    bool found() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    const std::string& top() const { return top_; }
    // True when the path was absent at construction, whether or not it has been made since.
    bool created(const std::string& trash) const {
        return std::find(created_.begin(), created_.end(), trash) != created_.end();
    }

  private:
    // Expects an absolute path: /tmp/x gives /tmp, and /tmp gives / instead of an empty string.
    static std::string folderOf(const std::string& p) {
        const std::size_t slash = p.rfind('/');
        return slash == 0 ? "/" : p.substr(0, slash);
    }
    std::string path_, top_;
    int lock_ = -1;
    std::vector<std::string> created_;
};

TEST_F(TrashTest, AnItemOnAnotherFileSystemGoesToTheTrashAtItsTop) {
    struct stat home {};
    ASSERT_EQ(::stat(data.c_str(), &home), 0);
    OtherFileSystem other(home.st_dev);
    if (!other.found()) {
        GTEST_SKIP() << "no other writable file system";
    }
    const std::string trashRoot = other.top() + "/.Trash-" + std::to_string(::getuid());

    const std::string file = other.path() + "/a/file.txt";
    const std::string dangling = other.path() + "/b/dangling";
    ::mkdir((other.path() + "/a").c_str(), 0755);
    ::mkdir((other.path() + "/b").c_str(), 0755);
    ::close(::open(file.c_str(), O_WRONLY | O_CREAT, 0644));
    ASSERT_EQ(::symlink("nowhere", dangling.c_str()), 0);

    EXPECT_TRUE(DeleteToRecycleBin(file));
    EXPECT_TRUE(DeleteToRecycleBin(dangling));
    EXPECT_FALSE(exists(file));
    EXPECT_TRUE(isLink(trashRoot + "/files/dangling"));
    EXPECT_FALSE(exists(homeTrash + "/files/file.txt"));
    // The top-folder trash keeps the location relative to the top folder.
    const std::string info = TestDir::read(trashRoot + "/info/file.txt.trashinfo");
    // Cuts the top folder and its slash from the path: for /dev/shm that is 8 + 1 characters. When
    // the top is / its single character is already the slash, so nothing is added.
    EXPECT_NE(
        info.find("\nPath=" +
                  trashInfoPathValue(file.substr(other.top().size() + (other.top() == "/" ? 0 : 1))) + "\n"),
        std::string::npos)
        << info;

    const std::string listed = trashList();
    EXPECT_NE(listed.find(" " + file + "\n"), std::string::npos) << listed;
    EXPECT_NE(listed.find(" " + dangling + "\n"), std::string::npos) << listed;
    // Restoring also empties the trash at the top, which lets the destructor of OtherFileSystem
    // remove the folders made there.
    trashRestore(other.path() + "/a/");
    trashRestore(other.path() + "/b/");
    EXPECT_TRUE(exists(file));
    EXPECT_EQ(linkTarget(dangling), "nowhere");
}

TEST_F(TrashTest, ASharedTrashFolderAtTheTopCountsOnlyWhenStickyAndReal) {
    struct stat home {};
    ASSERT_EQ(::stat(data.c_str(), &home), 0);
    OtherFileSystem other(home.st_dev);
    if (!other.found()) {
        GTEST_SKIP() << "no other writable file system";
    }
    const std::string shared = other.top() + "/.Trash";
    // The cases replace this folder and remove it again, so the test goes on only where it was
    // absent at the start.
    if (!other.created(shared)) {
        GTEST_SKIP() << shared << " exists already and is not ours to change";
    }
    const std::string uid = std::to_string(::getuid());
    // A real sticky folder for the link case, so that being a link is the only ground for turning
    // it down.
    const std::string stickyElsewhere = other.path() + "/sticky";
    ASSERT_EQ(::mkdir(stickyElsewhere.c_str(), 0777), 0);
    ::chmod(stickyElsewhere.c_str(), 01777);
    const struct {
        const char* kind;
        mode_t mode;  // 0: a link to a sticky folder
        std::string trash;
        std::string logged;  // the decision, as the trash's log tells it
    } cases[] = {
        {"sticky", 01777, shared + "/" + uid, "using the shared trash " + shared + "/" + uid},
        {"not sticky", 0777, other.top() + "/.Trash-" + uid, "not using " + shared + ": it is not sticky"},
        {"link", 0, other.top() + "/.Trash-" + uid, "not using " + shared + ": it is a link"},
    };
    for (const auto& c : cases) {
        if (c.mode != 0) {
            // mkdir applies the umask to its mode, so chmod sets the exact bits afterwards.
            ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
            ::chmod(shared.c_str(), c.mode);
        } else {
            ASSERT_EQ(::symlink(stickyElsewhere.c_str(), shared.c_str()), 0);
        }
        const std::string folder = other.path() + "/" + c.kind;
        const std::string file = folder + "/file.txt";
        ::mkdir(folder.c_str(), 0755);
        ::close(::open(file.c_str(), O_WRONLY | O_CREAT, 0644));
        test::LogCapture log("foldrune.trash.debug=true");
        EXPECT_TRUE(DeleteToRecycleBin(file)) << c.kind;
        EXPECT_TRUE(exists(c.trash + "/files/file.txt")) << c.kind;
        EXPECT_TRUE(log.logged({c.logged})) << c.kind << "\n" << log.text();
        if (c.mode != 0) {
            EXPECT_NE(trashList().find(" " + file + "\n"), std::string::npos) << c.kind;
        }
        // The last two cases both expect the name file.txt in .Trash-uid, so each has to take its
        // item out again before the next one runs.
        trashRestore(folder + "/");
        EXPECT_TRUE(exists(file)) << c.kind;
        // Children go before their parent. At the end rmdir removes a real folder and unlink
        // removes a link; the call that does not fit just fails, and the name is free for the next
        // case.
        for (const std::string& sub :
             {shared + "/" + uid + "/files", shared + "/" + uid + "/info", shared + "/" + uid}) {
            ::rmdir(sub.c_str());
        }
        ::rmdir(shared.c_str());
        ::unlink(shared.c_str());
    }
}

}  // namespace
}  // namespace foldrune
