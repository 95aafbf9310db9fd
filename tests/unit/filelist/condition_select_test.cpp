// SPDX-License-Identifier: GPL-3.0-or-later
// Selecting file-list rows by conditions: each condition alone, all together, and the wildcard
// names as a table.
#include "filelist/ConditionSelect.h"

#include <gtest/gtest.h>

#include <vector>

namespace foldrune {
namespace {

// A fixed present makes the ages exact and the results independent of the clock.
constexpr std::int64_t kNow = 1'800'000'000;  // seconds since the epoch
constexpr std::int64_t kDay = 24 * 3600;

struct Row {
    std::string folder, name;
    std::uint64_t size;
    std::int64_t ageSeconds;
};

// Builds a scan result by hand and appends it, giving all rows one kind. `kindOf` translates the
// kind's index within the scan, 0, to the number the list gave it. Ages become creation times
// counted back from `kNow`, which is also passed as the current time.
void fill(FileList& list, const std::vector<Row>& rows) {
    ScanResult r;
    r.kinds.push_back({"", "类型", "", ""});
    const std::vector<std::uint32_t> kindOf{list.internKind("", "类型")};
    for (const Row& row : rows) {
        FileRecord rec;
        rec.name = r.names.add(row.name);
        rec.size = row.size;
        rec.created = kNow - row.ageSeconds;
        r.append(rec, r.folders.add(row.folder));
    }
    list.appendScan(r, kindOf, kNow);
}

std::vector<std::string> selectedNames(const FileList& list) {
    std::vector<std::string> names;
    // Positions in the list start at 1, so the last row is at `count()` itself.
    for (std::size_t pos = 1; pos <= list.count(); ++pos) {
        if (list.selected(pos))
            names.emplace_back(list.name(pos));
    }
    return names;
}

const std::vector<Row> kRows = {
    {"/home/u/Downloads/", "old.iso", 700u << 20, 400 * kDay},
    {"/home/u/Downloads/", "new.iso", 700u << 20, 2 * kDay},
    {"/home/u/Downloads/", "notes.TXT", 3000, 40 * kDay},
    {"/home/u/项目/build/", "a[001].o", 1024, 40 * kDay},
    {"/home/u/项目/build/", "照片.jpg", 2u << 20, 31 * kDay},
    {"/home/u/cache/", "empty", 0, 0},
};

TEST(SelectByConditions, EachConditionAloneAndAllTogether) {
    struct Case {
        const char* what;
        SelectConditions conditions;
        std::vector<std::string> selected;
    };
    // The limit is strict: with 0 days, the row "empty", created exactly at `kNow`, is not older
    // and stays out.
    const auto older = [](std::int64_t days) {
        SelectConditions c;
        c.olderThanDays = days;
        return c;
    };
    // An empty optional sets no limit. Both limits exclude the size itself: 1023 and 3001 let 1024
    // and 3000 through, while "smaller than 1 KB" leaves out the file of exactly 1024 bytes.
    const auto sizes = [](std::optional<std::uint64_t> larger, std::optional<std::uint64_t> smaller) {
        SelectConditions c;
        c.largerThan = larger;
        c.smallerThan = smaller;
        return c;
    };
    const auto named = [](std::string pattern, std::string folder) {
        SelectConditions c;
        c.namePattern = std::move(pattern);
        c.folderContains = std::move(folder);
        return c;
    };
    // Each condition removes something or tests letter case: the pattern drops "empty", which has
    // no dot; 30 days drop new.iso; 1 MB drops notes.TXT and a[001].o. The folder text matches all
    // rows once case is ignored. old.iso, 700 MiB, and 照片.jpg, 2 MiB and 31 days old, remain.
    SelectConditions all = named("*.*", "HOME/U/");
    all.olderThanDays = 30;
    all.largerThan = sizeInBytes(1, SizeUnit::MB);
    all.smallerThan = sizeInBytes(1, SizeUnit::GB);
    const Case cases[] = {
        {"no condition selects every row",
         {},
         {"old.iso", "new.iso", "notes.TXT", "a[001].o", "照片.jpg", "empty"}},
        {"older than 30 days", older(30), {"old.iso", "notes.TXT", "a[001].o", "照片.jpg"}},
        {"older than 0 days leaves a file of this minute",
         older(0),
         {"old.iso", "new.iso", "notes.TXT", "a[001].o", "照片.jpg"}},
        {"larger than 1 MB", sizes(sizeInBytes(1, SizeUnit::MB), {}), {"old.iso", "new.iso", "照片.jpg"}},
        {"larger than exactly a size is strict",
         sizes(1024, {}),
         {"old.iso", "new.iso", "notes.TXT", "照片.jpg"}},
        {"smaller than 1 KB", sizes({}, sizeInBytes(1, SizeUnit::KB)), {"empty"}},
        {"between two sizes", sizes(1023, 3001), {"notes.TXT", "a[001].o"}},
        {"an empty range", sizes(5000, 10), {}},
        {"name, letter case ignored", named("*.txt", ""), {"notes.TXT"}},
        {"brackets are plain characters", named("*[001]*", ""), {"a[001].o"}},
        {"? stands for one Chinese character", named("??.jpg", ""), {"照片.jpg"}},
        {"folder text, letter case ignored", named("", "downloads"), {"old.iso", "new.iso", "notes.TXT"}},
        {"folder text in Chinese", named("", "项目/"), {"a[001].o", "照片.jpg"}},
        {"all conditions together", all, {"old.iso", "照片.jpg"}},
    };
    for (const Case& c : cases) {
        FileList list;
        fill(list, kRows);
        // Position 6 is the row "empty", which most cases do not expect. It would show up in their
        // results if the old selection were added to instead of replaced.
        list.setSelected(6, true);  // a selection from before is replaced
        const TypeSelection selection = selectByConditions(list, c.conditions);
        EXPECT_EQ(selectedNames(list), c.selected) << c.what;
        EXPECT_EQ(selection.count, c.selected.size()) << c.what;
    }
}

TEST(WildcardMatches, StarAndQuestionMarkOnly) {
    // For the last pattern in the table. Its five letters `a` can be placed among 200 in over 2.5
    // billion ways, and no `b` ever follows, so a matcher that tries every split would practically
    // hang here.
    const std::string aaa(200, 'a');
    // The pattern has to cover the whole name, as "x.tar.gz.part" shows. `?` counts characters and
    // not bytes: "照片" is six bytes in UTF-8 but matches two question marks and not three.
    const struct {
        const char* pattern;
        std::string name;
        bool matches;
    } cases[] = {
        {"", "", true},
        {"", "a", false},
        {"*", "", true},
        {"*", "任何名字.txt", true},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
        {"*.tar.gz", "x.tar.gz", true},
        {"*.tar.gz", "x.tar.gz.part", false},
        {"?", "é", true},
        {"?", "ab", false},
        {"??", "照片", true},
        {"???", "照片", false},
        {"THUMBS.DB", "Thumbs.db", true},
        {"[ab].txt", "a.txt", false},
        {"[ab].txt", "[ab].txt", true},
        {"*a*a*a*a*a*b", aaa, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wildcardMatches(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
}

TEST(SizeInBytes, UnitsOf1024AndTheEdges) {
    EXPECT_EQ(sizeInBytes(1, SizeUnit::KB), 1024u);
    // Fractions are allowed: 1.5 * 1048576 = 1572864.
    EXPECT_EQ(sizeInBytes(1.5, SizeUnit::MB), 1572864u);
    EXPECT_EQ(sizeInBytes(2, SizeUnit::GB), 2147483648u);
    // Negative input gives 0, and a product beyond 64 bits gives the largest value. The limits
    // must be applied before the conversion, because turning an out-of-range double into an
    // integer is undefined in C++.
    EXPECT_EQ(sizeInBytes(-3, SizeUnit::KB), 0u);
    EXPECT_EQ(sizeInBytes(1e30, SizeUnit::GB), UINT64_MAX);
}

}  // namespace
}  // namespace foldrune
