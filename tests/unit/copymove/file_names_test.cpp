// Taking paths apart for naming copies, the numbered names, and the same-name policies.
#include "copymove/FileNames.h"

#include <gtest/gtest.h>

#include "copymove/SameNamePolicy.h"

namespace foldrune {
namespace {

TEST(SplitFilePath, FolderBaseAndExtension) {
    const struct {
        std::string path, folder, base, ext;
    } cases[] = {
        {"/d/a.txt", "/d/", "a", "txt"},
        {"/d/ a.txt", "/d/", "a", "txt"},  // base and extension trimmed
        {"  /d/a . txt  ", "/d/", "a", "txt"},
        {"/d/README", "/d/", "README", ""},
        {"/d/x.backup1", "/d/", "x.backup1", ""},  // an extension of 7 characters is none
        {"/d/x.backup", "/d/", "x", "backup"},
        {"/d/x.文档文档文档", "/d/", "x", "文档文档文档"},  // 6 characters, 18 bytes
        {"/d/.bashrc", "/d/", ".bashrc", ""},               // a base left empty takes the whole name
        {"/d/a.tar.gz", "/d/", "a.tar", "gz"},
        {"/d/a.", "/d/", "a", ""},
        {"a.txt", "", "a", "txt"},
        {"/d.x/noext", "/d.x/", "noext", ""},           // dots of the folder do not count
        {"/d/\xB0\xA1.txt", "/d/", "\xB0\xA1", "txt"},  // GBK bytes kept as they are
    };
    for (const auto& c : cases) {
        const SplitPath s = SplitFilePath(c.path);
        EXPECT_EQ(s.folder, c.folder) << c.path;
        EXPECT_EQ(s.base, c.base) << c.path;
        EXPECT_EQ(s.ext, c.ext) << c.path;
    }
}

TEST(StripNumberSuffix, OnlyATrailingNumberInBrackets) {
    const struct {
        std::string base, stripped;
    } cases[] = {
        {"report[007]", "report"},
        {"report[ 12 ]", "report"},
        {"report [1]", "report "},
        {"report[007]x", "report[007]x"},
        {"report[ab]", "report[ab]"},
        {"[007]", "[007]"},
        {"report[]", "report[]"},
        {"a]b[1", "a]b[1"},
        {"a[1][2]", "a[1]"},
        {"report[-1]", "report[-1]"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripNumberSuffix(c.base), c.stripped) << c.base;
}

TEST(NumberedName, ThreeDigitsAtLeastWithoutUpperLimit) {
    EXPECT_EQ(NumberedName("a", "txt", 1), "a[001].txt");
    EXPECT_EQ(NumberedName("a", "txt", 999), "a[999].txt");
    EXPECT_EQ(NumberedName("a", "txt", 1000), "a[1000].txt");
    EXPECT_EQ(NumberedName("README", "", 1), "README[001]");
    EXPECT_EQ(NumberedName("x.backup1", "", 1), "x.backup1[001]");
}

TEST(SameNamePolicy, PlacementForEveryPolicyAndTargetState) {
    const FileStamp source{100, 5000, false};
    const std::optional<FileStamp> none;
    const std::optional<FileStamp> same{FileStamp{100, 5000, false}};
    const std::optional<FileStamp> sameSizeOtherTime{FileStamp{100, 5001, false}};
    const std::optional<FileStamp> otherSize{FileStamp{99, 5000, false}};
    const std::optional<FileStamp> folder{FileStamp{100, 5000, true}};
    using P = Placement;
    const struct {
        SameNamePolicy policy;
        P absent, identical, timeDiffers, sizeDiffers, isFolder;
    } cases[] = {
        {SameNamePolicy::Skip, P::Copy, P::Skip, P::Skip, P::Skip, P::Skip},
        {SameNamePolicy::Overwrite, P::Copy, P::Overwrite, P::Overwrite, P::Overwrite, P::Overwrite},
        {SameNamePolicy::Rename, P::Copy, P::Rename, P::Rename, P::Rename, P::Rename},
        {SameNamePolicy::OverwriteWhenSizeAndTimeMatch, P::Copy, P::Overwrite, P::Rename, P::Rename,
         P::Rename},
        {SameNamePolicy::OverwriteWhenSizeMatches, P::Copy, P::Overwrite, P::Overwrite, P::Rename, P::Rename},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.policy));
        EXPECT_EQ(DecidePlacement(c.policy, source, none), c.absent);
        EXPECT_EQ(DecidePlacement(c.policy, source, same), c.identical);
        EXPECT_EQ(DecidePlacement(c.policy, source, sameSizeOtherTime), c.timeDiffers);
        EXPECT_EQ(DecidePlacement(c.policy, source, otherSize), c.sizeDiffers);
        EXPECT_EQ(DecidePlacement(c.policy, source, folder), c.isFolder);
    }
}

TEST(SameNamePolicy, StoredIndexAndCaptions) {
    EXPECT_EQ(PolicyFromIndex("1"), SameNamePolicy::Skip);
    EXPECT_EQ(PolicyFromIndex("5"), SameNamePolicy::OverwriteWhenSizeMatches);
    for (const char* bad : {"", "0", "6", "-1", "4x", " 4", "x"})
        EXPECT_EQ(PolicyFromIndex(bad), std::nullopt) << bad;
    EXPECT_STREQ(PolicyCaption(4), "文件大小和修改时间均相同：覆盖；否则：自动重命名");
    EXPECT_STREQ(PolicyCaption(0), "");
}

}  // namespace
}  // namespace foldrune
