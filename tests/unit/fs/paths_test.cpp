// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/Paths.h"

#include <gtest/gtest.h>

namespace foldrune::fs {
namespace {

// Adding leaves a path that already ends in a slash as it is, so "/a//" keeps both. Removing
// strips them all but stops at the root, so "//" becomes "/". The empty path turns into "/" when
// one is added.
TEST(Paths, TrailingSlashesAddedOnceAndTakenOffAll) {
    const struct {
        const char* path;
        const char* with;
        const char* without;
    } cases[] = {
        {"", "/", ""},
        {"/", "/", "/"},
        {"//", "//", "/"},
        {"/a", "/a/", "/a"},
        {"/a/", "/a/", "/a"},
        {"/a//", "/a//", "/a"},
        {"a b/c", "a b/c/", "a b/c"},
        {"/照片/", "/照片/", "/照片"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(withTrailingSlash(c.path), c.with) << c.path;
        EXPECT_EQ(withoutTrailingSlash(c.path), c.without) << c.path;
    }
}

}  // namespace
}  // namespace foldrune::fs
