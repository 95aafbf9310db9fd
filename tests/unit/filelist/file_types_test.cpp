// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QMimeDatabase>
#include <string>

#include "filelist/FileTypes.h"
#include "filelist/NamePatterns.h"
#include "fs/FileSystem.h"

namespace foldrune {
namespace {

TEST(NamePatterns, OnlyPatternsBeyondTheExtensionCount) {
    NamePatterns p;
    for (const char* g : {"*.txt", "*.C", "Makefile", "README*", "*.tar.gz", "*~", "*.[1-9]", "*.anim[1-9j]",
                          "*.so.[0-9]*", "[0-9][0-9][0-9].vdr"}) {
        p.add(g);
    }
    p.add("CASE.ONLY", true);
    EXPECT_EQ(p.size(), 9u);  // "*.txt" and "*.C" are left to the extension
    const struct {
        const char* name;
        bool matches;
    } cases[] = {
        {"notes.txt", false},   {"a.C", false},        {"makefile", true}, {"MAKEFILE", true},
        {"Makefile.am", false}, {"readme.md", true},   {"x.tar.gz", true}, {"x.gz", false},
        {"draft~", true},       {"ls.1", true},        {"file1", false},   {"x.animj", true},
        {"x.anim", false},      {"libz.so.1.2", true}, {"123.vdr", true},  {"12a.vdr", false},
        {"CASE.ONLY", true},    {"case.only", false},  {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(p.anyMatch(c.name), c.matches) << c.name;

    NamePatterns any;
    any.add("*");
    EXPECT_TRUE(any.anyMatch("anything.txt"));
}

// Patterns whose brackets or ranges are out of the ordinary answer as the pattern itself does: a
// range from capitals to small letters holds what lies between them when case counts and the
// letters between its bounds in lower case when it does not; an unclosed "[" is a literal character
// and what follows it keeps its meaning; "]" right after "[!" belongs to the class; ranges run over
// byte values.
TEST(NamePatterns, OddBracketsAndRangesMatchAsTheGlobDoes) {
    const struct {
        const char* glob;
        bool caseSensitive;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.[Z-a]", true, "x._", true},      {"*.[Z-a]", true, "x.a", true},
        {"*.[Z-a]", true, "x.q", false},     {"*.[a-Z]", false, "x.Q", true},
        {"*.[a-Z]", false, "x._", false},    {"*[*", false, "a[b", true},
        {"*[*", false, "ab", false},         {"a[b*", false, "a[bc", true},
        {"*[!]x]", false, "ay", true},       {"*[!]x]", false, "a]", false},
        {"[!", false, "[!", true},           {"*.[a-\xFF]", false, "x.\xC3", true},
        {"*.[\xB8-a]", false, "x._", false},
    };
    for (const auto& c : cases) {
        NamePatterns p;
        p.add(c.glob, c.caseSensitive);
        EXPECT_EQ(globMatches(c.glob, c.name, !c.caseSensitive), c.matches) << c.glob << " " << c.name;
        EXPECT_EQ(p.anyMatch(c.name), c.matches) << c.glob << " " << c.name;
    }
}

// The cached answers are the type database's own, for names its special patterns decide too.
TEST(FileTypes, CachedAnswersAgreeWithTheDatabase) {
    FileTypes types;
    const QMimeDatabase db;
    const char* names[] = {"a.txt", "b.TXT", "Makefile", "makefile2", "README.md", "a.tar.gz", "b.gz", "x.C",
                           "y.c", "noext", "trailing.", ".bashrc", "libz.so.1", "CMakeLists.txt", "c.txt",
                           "core", "照片.JPG", "a.b.pdf",
                           // No pattern at all: one shared answer, the database's default type.
                           "x.zqx42", ".数据 报告 7", "y.ZQX43", "a.b.qqq",
                           // Non-ASCII extensions the database lowers: the Kelvin sign lowers to "k".
                           "map.\u212Aml", "map.KML", "n.\u00C4\u00D6"};
    for (int round = 0; round < 2; ++round) {
        for (const char* name : names) {
            const auto id = types.typeOf(name, fs::GetExtensionName(name));
            const QMimeType mime = db.mimeTypeForFile(QString::fromUtf8(name), QMimeDatabase::MatchExtension);
            EXPECT_EQ(types.type(id).comment, mime.comment().toStdString()) << name;
            EXPECT_EQ(types.type(id).iconName, mime.iconName().toStdString()) << name;
        }
    }
    // Names alike in extension and special patterns share one answer.
    EXPECT_EQ(types.typeKey("readme1.txt", "txt"), types.typeKey("readme2.txt", "txt"));
    EXPECT_NE(types.typeKey("readme1.txt", "txt"), types.typeKey("notes.txt", "txt"));
    EXPECT_EQ(types.typeKey("notes.txt", "txt"), "txt");
    // Descriptions are the Chinese ones.
    EXPECT_EQ(types.type(types.typeOf("a.txt", "txt")).comment, "纯文本文档");
}

}  // namespace
}  // namespace foldrune
