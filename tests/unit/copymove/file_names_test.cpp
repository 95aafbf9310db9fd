// SPDX-License-Identifier: GPL-3.0-or-later
// Taking paths apart for naming copies, the numbered names, and the same-name policies.
#include "copymove/FileNames.h"

#include <gtest/gtest.h>

#include "copymove/SameNamePolicy.h"

namespace foldrune {
namespace {

// The name is cut after the last "/" and then at its last dot, so "a.tar.gz" gives base "a.tar"
// and extension "gz". An extension may have at most 6 characters, counted as characters and not
// bytes; with a longer one the whole name becomes the base and dot is false.
TEST(SplitFilePath, FolderBaseAndExtensionThatJoinToTheExactName) {
    const struct {
        std::string path, folder, base, ext;
        // Tells "a." from "a": both have an empty extension, and only this flag lets the final dot
        // be put back.
        bool dot;
    } cases[] = {
        {"/d/a.txt", "/d/", "a", "txt", true},
        {"/d/ a.txt", "/d/", " a", "txt", true},  // a Linux name keeps its spaces
        {"/d/a . txt ", "/d/", "a ", " txt ", true},
        {"/d/README", "/d/", "README", "", false},
        {"/d/x.backup1", "/d/", "x.backup1", "", false},  // an extension of 7 characters is none
        {"/d/x.backup", "/d/", "x", "backup", true},
        {"/d/x.文档文档文档", "/d/", "x", "文档文档文档", true},  // 6 characters, 18 bytes
        {"/d/.bashrc", "/d/", ".bashrc", "", false},              // a base left empty takes the whole name
        {"/d/a.tar.gz", "/d/", "a.tar", "gz", true},
        {"/d/a.", "/d/", "a", "", true},  // the final dot stays: "a." is not "a"
        {"a.txt", "", "a", "txt", true},
        {"/d.x/noext", "/d.x/", "noext", "", false},          // dots of the folder do not count
        {"/d/\xB0\xA1.txt", "/d/", "\xB0\xA1", "txt", true},  // GBK bytes kept as they are
    };
    for (const auto& c : cases) {
        const SplitPath s = SplitFilePath(c.path);
        EXPECT_EQ(s.folder, c.folder) << c.path;
        EXPECT_EQ(s.base, c.base) << c.path;
        EXPECT_EQ(s.ext, c.ext) << c.path;
        EXPECT_EQ(s.dot, c.dot) << c.path;
        // Nothing may be trimmed or re-encoded on the way: a lost space or dot would name a
        // different file.
        EXPECT_EQ(s.folder + joinName(s), c.path);
    }
}

// Spaces around the digits are accepted, but a space before the bracket stays in the base. One
// call takes off one number, so "a[1][2]" becomes "a[1]", and "[007]" is kept because nothing
// would be left of it.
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

// The number is padded with zeros to three digits and grows beyond that: 999 is followed by 1000,
// not cut short.
TEST(NumberedName, ThreeDigitsAtLeastBeforeTheDot) {
    EXPECT_EQ(numberedName("a", "txt", true, 1), "a[001].txt");
    EXPECT_EQ(numberedName("a", "txt", true, 999), "a[999].txt");
    EXPECT_EQ(numberedName("a", "txt", true, 1000), "a[1000].txt");
    EXPECT_EQ(numberedName("README", "", false, 1), "README[001]");
    // This base is what SplitFilePath gives for an extension that is too long, so the number goes
    // after the whole name.
    EXPECT_EQ(numberedName("x.backup1", "", false, 1), "x.backup1[001]");
    // With dot true and no extension the final dot is still written, after the number.
    EXPECT_EQ(numberedName("a", "", true, 1), "a[001].");
    EXPECT_EQ(numberedName(" notes", "txt", true, 2), " notes[002].txt");
}

TEST(SameNamePolicy, PlacementForEveryPolicyAndTargetState) {
    const FileStamp source{100, 5000, false};
    const std::optional<FileStamp> none;
    const std::optional<FileStamp> same{FileStamp{100, 5000, false}};
    const std::optional<FileStamp> sameSizeOtherTime{FileStamp{100, 5001, false}};
    const std::optional<FileStamp> otherSize{FileStamp{99, 5000, false}};
    // Size and time equal the source's, so only the folder flag can turn the Overwrite of the last
    // two policies into Rename.
    const std::optional<FileStamp> folder{FileStamp{100, 5000, true}};
    using P = Placement;
    // Skip, Overwrite and Rename ignore the stamps once a target exists, so Overwrite is the
    // answer even for a folder. The last two policies compare them, and differ only where the size
    // matches but the time does not.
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
        // Names the policy in a failure message, since all rows share the same five checks.
        SCOPED_TRACE(static_cast<int>(c.policy));
        EXPECT_EQ(decidePlacement(c.policy, source, none), c.absent);
        EXPECT_EQ(decidePlacement(c.policy, source, same), c.identical);
        EXPECT_EQ(decidePlacement(c.policy, source, sameSizeOtherTime), c.timeDiffers);
        EXPECT_EQ(decidePlacement(c.policy, source, otherSize), c.sizeDiffers);
        EXPECT_EQ(decidePlacement(c.policy, source, folder), c.isFolder);
    }
}

// The index is the text kept in the settings and counts from 1, so renumbering the policies would
// change what a saved choice means.
TEST(SameNamePolicy, StoredIndexAndCaptions) {
    EXPECT_EQ(policyFromIndex("1"), SameNamePolicy::Skip);
    EXPECT_EQ(policyFromIndex("5"), SameNamePolicy::OverwriteWhenSizeMatches);
    // The whole text must be one number in range: "4x" and " 4" are refused, not read as 4. The
    // empty result lets loadMoveSettings fall back to its default.
    for (const char* bad : {"", "0", "6", "-1", "4x", " 4", "x"})
        EXPECT_EQ(policyFromIndex(bad), std::nullopt) << bad;
    EXPECT_STREQ(policyCaption(4), "文件大小和修改时间均相同：覆盖；否则：自动重命名");
    // An index without a policy gives an empty caption, not a null pointer.
    EXPECT_STREQ(policyCaption(0), "");
}

}  // namespace
}  // namespace foldrune
