// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "filelist/FileList.h"
#include "text/Collation.h"
#include "text/TimeFormat.h"

namespace foldrune {
namespace {

struct RowData {
    std::string folder, name;
    std::uint64_t size;
    std::int64_t created;
    std::uint32_t kind;
};

// A scan result made by hand, in the given order, with kinds 0 "txt"/"纯文本文档", 1 ""/"未知",
// 2 "TXT"-lowered "txt"/"Text", 3 "c"/"C 源代码".
ScanResult resultOf(const std::vector<RowData>& rowData) {
    ScanResult r;
    r.kinds = {{"txt", "纯文本文档", "text-plain", "text-x-generic"},
               {"", "未知", "application-octet-stream", "application-x-generic"},
               {"txt", "Text", "text-plain", "text-x-generic"},
               {"c", "C 源代码", "text-x-csrc", "text-x-generic"}};
    std::string lastFolder;
    std::uint32_t folderAt = 0;
    for (const RowData& s : rowData) {
        if (r.records.empty() || s.folder != lastFolder)
            folderAt = r.folders.add(s.folder);
        lastFolder = s.folder;
        FileRecord rec;
        rec.name = r.names.add(s.name);
        rec.size = s.size;
        rec.created = s.created;
        rec.kind = s.kind;
        r.append(rec, folderAt);
        r.mScanTotalBytes += static_cast<double>(s.size);
    }
    return r;
}

std::vector<std::uint32_t> kindsOf(FileList& m, const ScanResult& r) {
    std::vector<std::uint32_t> map;
    for (const FileKind& k : r.kinds)
        map.push_back(m.internKind(k.ext, k.type));
    return map;
}

std::size_t append(FileList& m, const std::vector<RowData>& rowData, std::int64_t now) {
    ScanResult r = resultOf(rowData);
    return m.appendScan(r, kindsOf(m, r), now);
}

constexpr std::int64_t kNow = 1404547259;  // 2014-07-05 10:00:59 CEST

TEST(FileList, ColumnsShowTheirTexts) {
    FileList m;
    ASSERT_EQ(m.columnCount(), 8);
    const char* captions[] = {"文件名", "大小(KB)", "创建时间", "已存在(小时)",
                              "扩展名", "所在目录", "类型",     "占用(KB)"};
    const Align aligns[] = {Align::Left, Align::Right, Align::Right, Align::Right,
                            Align::Left, Align::Left,  Align::Left,  Align::Right};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(m.column(c).caption, captions[c]);
        EXPECT_EQ(m.column(c).align, aligns[c]);
    }
    EXPECT_EQ(append(m,
                     {{"/d/", "a.txt", 1536, kNow - 59 * 60, 0},
                      {"/d/", "mega", 1048576, kNow - 1500 * 60, 1},
                      {"/d/e/", "empty.c", 0, kNow + 30 * 60, 3}},
                     kNow),
              3u);
    const std::vector<std::vector<std::string>> rows = {
        {"a.txt", "1.50", "2014-07-05 09:01:59", "0.98", "txt", "/d/", "纯文本文档", "4.00"},
        {"mega", "1,024.00", "2014-07-04 09:00:59", "25", "", "/d/", "未知", "1,024.00"},
        {"empty.c", "0.00", "2014-07-05 10:30:59", "-0.50", "c", "/d/e/", "C 源代码", "0.00"},
    };
    for (std::size_t pos = 1; pos <= 3; ++pos) {
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(m.text(pos, c), rows[pos - 1][c]) << pos << " " << c;
    }
    EXPECT_EQ(m.key(1), "/d/a.txt");
    EXPECT_EQ(m.path(3), "/d/e/empty.c");
    EXPECT_EQ(m.positionOfKey("/d/e/empty.c"), 3u);
}

TEST(FileList, AFileIsListedOnce) {
    FileList m;
    append(m, {{"/d/", "a.txt", 1, kNow, 0}, {"/d/", "b.txt", 2, kNow, 0}}, kNow);
    // The same files again, a new one between them, and a name that only looks alike.
    EXPECT_EQ(append(m,
                     {{"/d/", "a.txt", 1, kNow, 0},
                      {"/d/", "c.txt", 3, kNow, 0},
                      {"/d/", "b.txt", 2, kNow, 0},
                      {"/d/", "A.txt", 4, kNow, 0},
                      {"/x/", "a.txt", 5, kNow, 0}},
                     kNow),
              3u);
    ASSERT_EQ(m.count(), 5u);
    const char* keys[] = {"/d/a.txt", "/d/b.txt", "/d/c.txt", "/d/A.txt", "/x/a.txt"};
    for (std::size_t pos = 1; pos <= 5; ++pos)
        EXPECT_EQ(m.key(pos), keys[pos - 1]);
    // Removed rows free their key; cleared lists start over.
    m.remove(1);
    EXPECT_EQ(append(m, {{"/d/", "a.txt", 1, kNow, 0}}, kNow), 1u);
    m.clear();
    // A folder walked twice by one scan (nested source folders) into an empty list.
    EXPECT_EQ(
        append(m, {{"/d/", "a.txt", 1, kNow, 0}, {"/e/", "b", 1, kNow, 0}, {"/d/", "a.txt", 1, kNow, 0}},
               kNow),
        2u);
    EXPECT_EQ(m.key(1), "/d/a.txt");
    EXPECT_EQ(m.key(2), "/e/b");
}

TEST(FileList, RowsGetTheirKindsImage) {
    FileList m;
    ScanResult r = resultOf({{"/d/", "a.txt", 1, kNow, 0}, {"/d/", "b", 1, kNow, 1}});
    auto map = kindsOf(m, r);
    m.setKindImage(map[0], 7);
    m.appendScan(r, map, kNow);
    EXPECT_EQ(m.icon(1), 7);
    EXPECT_EQ(m.icon(2), 0);
    // Kinds are one per extension and description, whatever the result calls them.
    EXPECT_EQ(m.internKind("txt", "纯文本文档"), map[0]);
    EXPECT_NE(m.internKind("txt", "Text"), map[0]);
}

// A row keeps what it was built with: its age counts up to when its scan's rows were built, and it
// shows an icon only when its kind had one then.
TEST(FileList, RowsKeepTheAgeAndIconOfTheirScan) {
    FileList m;
    ScanResult first = resultOf({{"/d/", "a.txt", 1, kNow - 59 * 60, 0}, {"/d/", "b", 1, kNow, 1}});
    const auto map = kindsOf(m, first);
    m.appendScan(first, map, kNow);
    m.setKindImage(map[0], 7);
    // An hour later, more files of the same kinds.
    ScanResult second = resultOf({{"/e/", "c.txt", 1, kNow - 59 * 60, 0}, {"/e/", "d", 1, kNow, 1}});
    m.appendScan(second, kindsOf(m, second), kNow + 3600);
    ASSERT_EQ(m.count(), 4u);
    const std::vector<std::string> ages = {"0.98", "0.00", "1", "1"};
    const std::vector<int> icons = {0, 0, 7, 0};
    for (std::size_t pos = 1; pos <= 4; ++pos) {
        EXPECT_EQ(m.text(pos, FileList::kAge), ages[pos - 1]) << pos;
        EXPECT_EQ(m.icon(pos), icons[pos - 1]) << pos;
    }
    // Sorting moves rows, not what they show.
    m.sortByColumn(FileList::kName, SortOrder::Descending);
    EXPECT_EQ(m.text(1, FileList::kName), "d");
    EXPECT_EQ(m.text(1, FileList::kAge), "1");
    EXPECT_EQ(m.text(4, FileList::kAge), "0.98");
    EXPECT_EQ(m.text(2, FileList::kFolder), "/e/");
    EXPECT_EQ(m.icon(2), 7);
}

// The rows of a scan into an empty list are found by key after rows were removed and the list was
// sorted, and files already listed are not listed again.
TEST(FileList, KeysOfAFreshListHoldThroughRemovalSortAndAppend) {
    FileList m;
    std::vector<RowData> rows;
    for (int f = 0; f < 20; ++f) {
        for (int i = 0; i < 50; ++i)
            rows.push_back({"/d" + std::to_string(f) + "/", "n" + std::to_string(i), 1, kNow, 0});
    }
    ASSERT_EQ(append(m, rows, kNow), 1000u);
    EXPECT_EQ(m.removeWhere([&](std::size_t pos) { return pos % 3 == 0; }), 333u);
    EXPECT_EQ(m.positionOfKey("/d0/n2"), 0u);  // position 3, removed
    EXPECT_EQ(m.positionOfKey("/d0/n3"), 3u);
    EXPECT_EQ(m.key(3), "/d0/n3");
    m.sortByColumn(FileList::kName, SortOrder::Ascending);
    for (std::size_t pos = 1; pos <= m.count(); pos += 97)
        EXPECT_EQ(m.positionOfKey(m.key(pos)), pos);
    // All thousand again: only the removed ones come back, behind the others.
    EXPECT_EQ(append(m, rows, kNow), 333u);
    EXPECT_EQ(m.count(), 1000u);
    EXPECT_EQ(m.key(668), "/d0/n2");
    EXPECT_EQ(m.text(668, FileList::kFolder), "/d0/");
    EXPECT_NE(m.positionOfKey("/d19/n49"), 0u);
}

// Column widths can be fitted by measuring the rows with the longest text of each column.
TEST(FileList, WidestRowsNameTheLongestTexts) {
    FileList m;
    append(m,
           {{"/d/", "short", 10, kNow, 0},
            {"/d/", "a much longer file name.txt", 10, kNow, 0},
            {"/d/", "big", 123456789, kNow, 1},
            {"/a deeper folder/with levels/", "x", 1, kNow - 600000 * 60, 3}},
           kNow);
    std::vector<std::size_t> widest = m.widestRows();
    std::sort(widest.begin(), widest.end());
    EXPECT_EQ(widest, (std::vector<std::size_t>{1, 2, 3, 4}));  // 1 for the (equal-width) times
    m.remove(2);
    for (std::size_t pos : m.widestRows())
        EXPECT_NE(m.name(pos), "a much longer file name.txt");
    m.clear();
    EXPECT_TRUE(m.widestRows().empty());
}

// A list made by one scan finds its widest rows a column at a time; whatever the values (times
// both sides of now, space taken apart from the size, sizes of 2 TiB and more), each column's
// longest text is among them.
TEST(FileList, WidestRowsOfOneScanHoldEachColumnsLongestText) {
    std::mt19937 random(7);
    std::vector<RowData> rowData;
    for (int i = 0; i < 3000; ++i) {
        const int folder = static_cast<int>(random() % 40);
        rowData.push_back(
            {"/f" + std::string(static_cast<std::size_t>(folder % 13), 'x') + std::to_string(folder) + "/",
             "n" + std::string(random() % 30, 'a') + std::to_string(i),
             random() % 3 == 0 ? random() % 5000 : (std::uint64_t{random()} << (random() % 20)),
             kNow + static_cast<std::int64_t>(random() % 20'000'000) - 10'000'000,
             static_cast<std::uint32_t>(random() % 4)});
    }
    // The oldest and the newest file, narrow in every other column.
    rowData[1500] = {"/f0/", "o", 1, kNow - 3'000'000'000, 0};
    rowData[2100] = {"/f0/", "n", 1, kNow + 900'000'000, 0};
    ScanResult r = resultOf(rowData);
    for (std::uint32_t id = 0; id < r.records.size(); id += 7) {
        fs::FileInfo info;
        info.size = r.records[id].size;
        info.used = id % 2 ? 0 : (std::uint64_t{id} << 45) + 512;  // holes, and blocks beyond 2 TiB
        r.records[id].flags = static_cast<std::uint8_t>(r.used.note(id, info));
    }
    r.roots.push_back(fs::ScanRoot::of("/"));
    FileList m;
    ASSERT_EQ(m.appendScan(r, kindsOf(m, r), kNow), rowData.size());
    const std::vector<std::size_t> widest = m.widestRows();
    for (int col = 0; col < m.columnCount(); ++col) {
        std::size_t longest = 0, longestOfWidest = 0;
        for (std::size_t pos = 1; pos <= m.count(); ++pos)
            longest = std::max(longest, m.text(pos, col).size());
        for (std::size_t pos : widest)
            longestOfWidest = std::max(longestOfWidest, m.text(pos, col).size());
        EXPECT_EQ(longestOfWidest, longest) << "column " << col;
    }
}

// Rows enough to take every path of the sorts: long shared name prefixes, names that are
// prefixes of others, equal names in different folders, non-ASCII bytes, many sizes and times.
std::vector<RowData> manyRows() {
    std::vector<RowData> rowData;
    const char* stems[] = {"b.txt", "B.txt", "a", "照片.jpg", "a common prefix of some length ", "z.c", ""};
    const char* folders[] = {"/x/", "/a b/", "/z/", "/x/y/", "/数据/"};
    std::uint64_t seed = 12345;
    auto next = [&seed] { return seed = seed * 6364136223846793005u + 1442695040888963407u; };
    for (int f = 0; f < 5; ++f) {
        for (int i = 0; i < 400; ++i) {
            std::string name = stems[next() % 7];
            if (next() % 3)
                name += std::to_string(next() % 50);
            if (name.empty())
                name = "e";
            name += "#" + std::to_string(i % 7 == 0 ? 0 : i);  // a few names repeat per folder
            if (i % 7 == 0)
                name += std::to_string(i);
            const auto kind = static_cast<std::uint32_t>(next() % 4);
            rowData.push_back({folders[f], name, next() % 5000000,
                               kNow - static_cast<std::int64_t>(next() % 4000000), kind});
        }
    }
    return rowData;
}

// Sorting without texts gives the order the texts give: a stable sort of the column's texts in
// collated order (Chinese by pinyin, letter case ignored, digits by value).
TEST(FileList, SortsTextColumnsInCollatedOrder) {
    const std::vector<RowData> rowData = manyRows();
    for (int col : {0, 2, 4, 5, 6}) {
        for (SortOrder order : {SortOrder::Ascending, SortOrder::Descending}) {
            FileList m;
            append(m, rowData, kNow);
            m.sortByColumn(FileList::kSize, SortOrder::Descending);  // start from some other order
            std::vector<std::size_t> expected(m.count());
            std::iota(expected.begin(), expected.end(), 1);
            std::vector<std::string> texts;
            for (std::size_t pos = 1; pos <= m.count(); ++pos)
                texts.push_back(m.text(pos, col));
            const Collation& collation = threadCollation();
            std::stable_sort(expected.begin(), expected.end(), [&](std::size_t a, std::size_t b) {
                return order == SortOrder::Ascending ? collation.compare(texts[a - 1], texts[b - 1]) < 0
                                                     : collation.compare(texts[b - 1], texts[a - 1]) < 0;
            });
            std::vector<std::string> keys;
            for (std::size_t pos : expected)
                keys.push_back(m.key(pos));
            m.sortByColumn(col, order);
            for (std::size_t pos = 1; pos <= m.count(); ++pos)
                ASSERT_EQ(m.key(pos), keys[pos - 1]) << col << " " << pos;
        }
    }
}

// Size and age order by the number they show, negative ages first in numeric order; the texts stay.
TEST(FileList, SortsSizesAndAgesByTheirNumbers) {
    FileList m;
    append(m,
           {{"/d/", "a", 1264199, kNow, 0},  // 1,234.57
            {"/d/", "b", 512, kNow, 0},      // 0.50
            {"/d/", "c", 12288, kNow, 0},    // 12.00
            {"/d/", "d", 1024, kNow, 0},     // 1.00
            {"/d/", "e", 1029, kNow, 0}},    // 1.00 as well (1.0049): equal texts keep their order
           kNow);
    m.sortByColumn(FileList::kSize, SortOrder::Descending);
    std::string sorted;
    for (std::size_t pos = 1; pos <= m.count(); ++pos)
        sorted += m.text(pos, 0) + "=" + m.text(pos, 1) + " ";
    EXPECT_EQ(sorted, "a=1,234.57 c=12.00 d=1.00 e=1.00 b=0.50 ");

    FileList ages;
    const int minutes[] = {120, 15, -6, -30, 0, 59};
    std::vector<RowData> rowData;
    for (int i = 0; i < 6; ++i)
        rowData.push_back({"/d/", std::to_string(i), 0, kNow - minutes[i] * 60, 0});
    append(ages, rowData, kNow);
    ages.sortByColumn(FileList::kAge, SortOrder::Ascending);
    std::string order;
    for (std::size_t pos = 1; pos <= 6; ++pos)
        order += ages.text(pos, FileList::kAge) + " ";
    EXPECT_EQ(order, "-0.50 -0.10 0.00 0.25 0.98 2 ");
    ages.sortByColumn(FileList::kAge, SortOrder::Descending);
    order.clear();
    for (std::size_t pos = 1; pos <= 6; ++pos)
        order += ages.text(pos, FileList::kAge) + " ";
    EXPECT_EQ(order, "2 0.98 0.25 0.00 -0.10 -0.50 ");
}

// The space the files take: a sparse file its few blocks, a file of several hard links once, and
// a deletion frees a file only when all its links are selected rows; the same whether the rows
// came into an empty list (taking the scan's storage) or were added to rows already there.
TEST(FileList, SpaceUsedCountsHardLinksOnceAndFreesOnlyWholeFiles) {
    struct File {
        const char* name;
        std::uint64_t size, used;
        std::uint32_t links;
        std::uint64_t inode;
    };
    constexpr std::uint64_t kMiB = 1u << 20;
    const File files[] = {
        {"sparse", 1024 * kMiB, 8192, 1, 1},     // 1 GiB long, two blocks written
        {"plain", 100, 4096, 1, 2},              // its length rounded up to a block
        {"link-a", 10 * kMiB, 10 * kMiB, 2, 3},  // two names of one file, both listed
        {"link-b", 10 * kMiB, 10 * kMiB, 2, 3},
        {"link-c", 5000, 8192, 3, 4},            // three names, one listed
        {"huge", 5ull << 40, 3ull << 40, 1, 5},  // sparse, more 512-byte units than 32 bits hold
    };
    const auto resultOfFiles = [&] {
        ScanResult r = resultOf({});
        const std::uint32_t folder = r.folders.add("/d/");
        for (const File& f : files) {
            FileRecord rec;
            rec.name = r.names.add(f.name);
            rec.size = f.size;
            fs::FileInfo info;
            info.size = f.size;
            info.used = f.used;
            info.links = f.links;
            info.device = 9;
            info.inode = f.inode;
            rec.flags = r.used.note(static_cast<std::uint32_t>(r.records.size()), info);
            r.append(rec, folder);
        }
        return r;
    };
    for (const bool intoEmptyList : {true, false}) {
        FileList m;
        if (!intoEmptyList)
            append(m, {{"/other/", "x", 1, kNow, 0}}, kNow);
        ScanResult r = resultOfFiles();
        ASSERT_EQ(m.appendScan(r, kindsOf(m, r), kNow), 6u);
        const std::size_t first = intoEmptyList ? 1 : 2;
        EXPECT_EQ(m.text(first, FileList::kUsed), "8.00");
        EXPECT_EQ(m.text(first, FileList::kSize), "1,048,576.00");
        EXPECT_EQ(m.usedBytes(first + 4), 8192u);
        EXPECT_EQ(m.usedBytes(first + 5), 3ull << 40);
        m.remove(first + 5);
        const std::uint64_t others = intoEmptyList ? 0 : 4096;
        EXPECT_EQ(m.spaceFigures().used, others + 8192 + 4096 + 10 * kMiB + 8192) << intoEmptyList;

        const struct {
            std::vector<std::size_t> selected;  // of the five files, from 0
            std::uint64_t freed;
        } selections[] = {
            {{}, 0},
            {{0, 1}, 8192 + 4096},
            {{2}, 0},  // its other link stays
            {{2, 3}, 10 * kMiB},
            {{4}, 0},  // two links outside the list
            {{0, 1, 2, 3, 4}, 8192 + 4096 + 10 * kMiB},
        };
        for (const auto& s : selections) {
            m.selectAll(false);
            for (std::size_t i : s.selected)
                m.setSelected(first + i, true);
            EXPECT_EQ(m.spaceFigures().freedBySelection, s.freed)
                << intoEmptyList << " " << s.selected.size();
        }
        // Removing a row takes its space off.
        m.remove(first);
        EXPECT_EQ(m.spaceFigures().used, others + 4096 + 10 * kMiB + 8192);
    }
}

}  // namespace
}  // namespace foldrune
