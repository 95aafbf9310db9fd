// SPDX-License-Identifier: GPL-3.0-or-later
// Folder texts kept as shared beginnings and the bytes after them give back every text exactly,
// also after the texts added last were dropped.
#include "filelist/FolderTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace foldrune {
namespace {

TEST(FolderTexts, GiveBackEveryTextAsAdded) {
    const std::vector<std::string> texts = {
        "/data/",
        "/data/照片/",
        "/data/照片/2023/",
        "/data/照片/2023/一月/",
        "/data/照片/2024/",
        "/data/照片/2024/",  // the same folder walked twice
        "/data/文档/a b/",
        "/",
        "/data/照片/2023/一月/深/更深/",
        "relative/",
        "",
        "/data/照片/2023/一月/深/",
        "/data/照片/2023/一月/深/更深/最深/",
    };
    FolderTexts pool;
    std::vector<std::uint32_t> numbers;
    for (const std::string& t : texts)
        numbers.push_back(pool.add(t));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(pool.text(numbers[i]), texts[i]) << i;
        EXPECT_EQ(pool.length(numbers[i]), texts[i].size()) << i;
    }
    // Siblings of a long path cost little more than their own names.
    EXPECT_LT(pool.bytes(), 600u);

    pool.truncate(numbers[8]);
    EXPECT_EQ(pool.size(), 8u);
    EXPECT_EQ(pool.text(numbers[7]), "/");
    const std::uint32_t again = pool.add("/data/照片/2023/一月/深/");
    EXPECT_EQ(pool.text(again), "/data/照片/2023/一月/深/");
    EXPECT_EQ(pool.text(numbers[4]), "/data/照片/2024/");
}

}  // namespace
}  // namespace foldrune
