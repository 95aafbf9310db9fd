#include <gtest/gtest.h>

#include <QMimeDatabase>
#include <string>

#include "filelist/FileTypes.h"
#include "filelist/NamePatterns.h"
#include "util/fs/FileSystem.h"

namespace foldrune {
namespace {

TEST(NamePatterns, OnlyPatternsBeyondTheExtensionMatch) {
    NamePatterns p;
    for (const char* g : {"*.txt", "*.C", "Makefile", "README*", "*.tar.gz", "*~", "*.[1-9]", "*.anim[1-9j]",
                          "*.so.[0-9]*", "[0-9][0-9][0-9].vdr"}) {
        p.add(g);
    }
    const struct {
        const char* name;
        bool may;
    } cases[] = {
        {"notes.txt", false},
        {"a.c", false},
        {"makefile", true},
        {"MAKEFILE", true},
        {"Makefile.am", false},
        {"readme.md", true},
        {"x.tar.gz", true},
        {"x.gz", false},
        {"draft~", true},
        {"ls.1", true},
        {"file1", false},
        {"x.animj", true},
        {"x.anim", false},
        {"libz.so.1.2", true},
        {"123.vdr", true},
        {"x.vdr", true},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(p.mayMatch(c.name), c.may) << c.name;

    NamePatterns any;
    any.add("*");
    EXPECT_TRUE(any.mayMatch("anything.txt"));
}

// The cached answers are the type database's own, for names its special patterns decide too.
TEST(FileTypes, CachedAnswersAgreeWithTheDatabase) {
    FileTypes types;
    const QMimeDatabase db;
    const char* names[] = {
        "a.txt", "b.TXT", "Makefile", "makefile2", "README.md", "a.tar.gz",  "b.gz",
        "x.C",   "y.c",   "noext",    "trailing.", ".bashrc",   "libz.so.1", "CMakeLists.txt",
        "c.txt", "core",  "照片.JPG", "a.b.pdf"};
    for (int round = 0; round < 2; ++round) {
        for (const char* name : names) {
            const auto id = types.typeOf(name, fs::GetExtensionName(name));
            const QMimeType mime = db.mimeTypeForFile(QString::fromUtf8(name), QMimeDatabase::MatchExtension);
            EXPECT_EQ(types.type(id).comment, mime.comment().toStdString()) << name;
            EXPECT_EQ(types.type(id).iconName, mime.iconName().toStdString()) << name;
        }
    }
    // Descriptions are the Chinese ones.
    EXPECT_EQ(types.type(types.typeOf("a.txt", "txt")).comment, "纯文本文档");
}

}  // namespace
}  // namespace foldrune
