// SPDX-License-Identifier: GPL-3.0-or-later
// The report list without widgets: positions from 1, unique keys, check marks, selection, icons,
// removal, one-shot sorting, and what an observer is told.
#include "report/ReportList.h"

#include <gtest/gtest.h>

namespace foldrune {
namespace {

TextReportList makeList() {
    return TextReportList({{"名称"}, {"大小", Align::Right}});
}

std::vector<std::string> column(const ReportList& list, int col) {
    std::vector<std::string> out;
    for (std::size_t pos = 1; pos <= list.count(); ++pos)
        out.push_back(list.text(pos, col));
    return out;
}

struct Recorder : ReportListObserver {
    std::vector<std::string> events;
    void beginReset() override { events.push_back("reset"); }
    void beginInsert(std::size_t first, std::size_t last) override {
        events.push_back("insert " + std::to_string(first) + "-" + std::to_string(last));
    }
    void beginRemove(std::size_t first, std::size_t last) override {
        events.push_back("remove " + std::to_string(first) + "-" + std::to_string(last));
    }
    void rowsChanged(std::size_t first, std::size_t) override {
        events.push_back("changed " + std::to_string(first));
    }
    void beginReorder() override { events.push_back("reorder"); }
};

TEST(ReportList, DuplicateKeyIsRefusedAndTheListUnchanged) {
    TextReportList list = makeList();
    EXPECT_EQ(list.append("a", "/x/a"), 1u);
    EXPECT_EQ(list.append("b", "/x/b"), 2u);
    EXPECT_EQ(list.append("again", "/x/a"), 0u);
    EXPECT_EQ(list.count(), 2u);
    EXPECT_EQ(list.positionOfKey("/x/b"), 2u);
    EXPECT_EQ(list.positionOfKey("/x/A"), 0u);  // keys compare exactly
    // Rows without a key never collide.
    EXPECT_EQ(list.append("c"), 3u);
    EXPECT_EQ(list.append("d"), 4u);
}

TEST(ReportList, RemovedKeyCanBeAddedAgainAndPositionsFollow) {
    TextReportList list = makeList();
    for (int i = 0; i < 1000; ++i)
        list.append(std::to_string(i), "/k/" + std::to_string(i));
    list.remove(1);
    list.remove(500);
    EXPECT_EQ(list.count(), 998u);
    EXPECT_EQ(list.text(1, 0), "1");
    EXPECT_EQ(list.positionOfKey("/k/0"), 0u);
    EXPECT_EQ(list.positionOfKey("/k/999"), 998u);
    EXPECT_EQ(list.append("zero again", "/k/0"), 999u);
    EXPECT_EQ(list.positionOfKey("/k/0"), 999u);
    list.remove(0);  // outside the list: nothing
    list.remove(2000);
    EXPECT_EQ(list.count(), 999u);
}

TEST(ReportList, StateTravelsWithTheRowThroughRemovalAndSort) {
    TextReportList list = makeList();
    for (const char* name : {"c", "a", "b"})
        list.append(name, std::string("/") + name);
    list.setChecked(1, true);   // c
    list.setSelected(2, true);  // a
    list.setIcon(3, 7);         // b
    list.sortByColumn(0, SortOrder::Ascending);
    EXPECT_EQ(column(list, 0), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(list.selected(1));
    EXPECT_EQ(list.icon(2), 7);
    EXPECT_TRUE(list.checked(3));
    EXPECT_EQ(list.currentPosition(), 1u);
    EXPECT_EQ(list.positionOfKey("/c"), 3u);
    list.remove(1);
    EXPECT_EQ(list.currentPosition(), 0u);
    EXPECT_EQ(list.selectedCount(), 0u);
}

TEST(ReportList, SortIsOneShotByTextAndStable) {
    TextReportList list = makeList();
    const std::pair<const char*, const char*> rows[] = {{"x", "9"}, {"y", "10"}, {"z", "9"}, {"w", ""}};
    for (const auto& [name, size] : rows)
        list.setText(list.append(name), 1, size);
    list.sortByColumn(1, SortOrder::Ascending);
    // Texts in collated order: digits by value, empty first; equal texts keep their order.
    EXPECT_EQ(column(list, 0), (std::vector<std::string>{"w", "x", "z", "y"}));
    list.sortByColumn(1, SortOrder::Descending);
    EXPECT_EQ(column(list, 0), (std::vector<std::string>{"y", "x", "z", "w"}));
    // Rows added later are not placed in order.
    list.append("a");
    EXPECT_EQ(list.text(5, 0), "a");
}

// The numbers a cell can show (sizes with their unit too), and texts that are no number.
TEST(ReportList, CellNumberReadsTheShownForms) {
    const std::pair<const char*, double> numbers[] = {
        {"0", 0},
        {"12", 12},
        {"1,234.57", 1234.57},
        {"1,048,576.00", 1048576},
        {"-0.10", -0.1},
        {"-1,024.5", -1024.5},
        {"0.50", 0.5},
        {"007", 7},
        {"1 KB", 1024},  // sizes as the size formatter writes them, in bytes
        {"+1.20 GB", 1.2 * 1024 * 1024 * 1024},
        {"-350.00 MB", -350.0 * 1024 * 1024},
        {"0 Byte", 0},
    };
    for (const auto& [text, expected] : numbers) {
        double value = -99;
        EXPECT_TRUE(cellNumber(text, value)) << text;
        EXPECT_NEAR(value, expected, 1e-9) << text;
    }
    for (const char* text :
         {"", "-", ".5", "1.", "1.2.3", ",1", "正在统计......", "--1", "1e3", "+", " KB", "1 TB", "1KB"}) {
        double value = 0;
        EXPECT_FALSE(cellNumber(text, value)) << text;
    }
}

// A numeric column sorts by value: 9 before 10, grouping commas read, negatives in numeric order,
// cells without a number first in ascending order; every text stays as it was.
TEST(ReportList, NumericColumnSortsByValueAndKeepsTexts) {
    TextReportList list({{"名称"}, {"数", Align::Right, true}});
    const std::pair<const char*, const char*> rows[] = {
        {"a", "10"},   {"b", "9"}, {"c", "1,234.57"},      {"d", ""}, {"e", "-0.10"}, {"f", "-0.50"},
        {"g", "0.50"}, {"h", "9"}, {"i", "正在统计......"}};
    for (const auto& [name, cell] : rows)
        list.setText(list.append(name), 1, cell);
    ClickSort sort;
    EXPECT_EQ(sort.click(list, 1), SortOrder::Descending);  // the first click sorts descending
    EXPECT_EQ(column(list, 1), (std::vector<std::string>{"1,234.57", "10", "9", "9", "0.50", "-0.10", "-0.50",
                                                         "正在统计......", ""}));
    EXPECT_EQ(sort.click(list, 1), SortOrder::Ascending);
    EXPECT_EQ(column(list, 1), (std::vector<std::string>{"", "正在统计......", "-0.50", "-0.10", "0.50", "9",
                                                         "9", "10", "1,234.57"}));
    // Equal numbers keep their order (b before h); the next click, on any column, flips again.
    EXPECT_EQ(list.text(6, 0) + list.text(7, 0), "bh");
    EXPECT_EQ(sort.click(list, 0), SortOrder::Descending);
    EXPECT_EQ(list.text(1, 0), "i");
}

TEST(ReportList, ObserverHearsEachChangeAndBatchesAsOneReset) {
    TextReportList list = makeList();
    Recorder seen;
    list.setObserver(&seen);
    list.append("a");
    list.setChecked(1, true);
    list.setChecked(1, true);  // no change, no notice
    list.append("b");
    list.remove(1);
    list.sortByColumn(0, SortOrder::Descending);  // one row: nothing to sort
    list.beginBatch();
    for (int i = 0; i < 100; ++i)
        list.append("n");
    list.endBatch();
    list.removeWhere([&](std::size_t pos) { return pos % 2 == 0; });
    EXPECT_EQ(seen.events, (std::vector<std::string>{"insert 1-1", "changed 1", "insert 2-2", "remove 1-1",
                                                     "reset", "reset"}));
    EXPECT_EQ(list.count(), 51u);
}

// Many cells of a column written at once tell the observer once; a staged list's rows replace the
// rows in one reset.
TEST(ReportList, BatchedTextsAndStagedRowsTellTheObserverOnce) {
    TextReportList list = makeList();
    for (int i = 0; i < 5; ++i)
        list.append("r" + std::to_string(i), "/r" + std::to_string(i));
    Recorder seen;
    list.setObserver(&seen);
    std::vector<std::pair<std::size_t, std::string>> cells{{4, "40"}, {2, "20"}, {9, "lost"}, {3, "30"}};
    list.setTexts(1, cells);
    EXPECT_EQ(seen.events, std::vector<std::string>{"changed 2"});
    EXPECT_EQ(column(list, 1), (std::vector<std::string>{"", "20", "30", "40", ""}));

    TextReportList staged = makeList();
    staged.append("s1", "/s1");
    staged.append("s2", "/s2");
    staged.setText(2, 1, "2");
    seen.events.clear();
    list.replaceRows(staged);
    EXPECT_EQ(seen.events, std::vector<std::string>{"reset"});
    EXPECT_EQ(column(list, 0), (std::vector<std::string>{"s1", "s2"}));
    EXPECT_EQ(list.positionOfKey("/s2"), 2u);
    EXPECT_FALSE(list.containsKey("/r1"));
    EXPECT_EQ(staged.count(), 0u);
    EXPECT_EQ(list.widestRows(), (std::vector<std::size_t>{1, 2}));
}

// The widest row of each column, as texts are added, rewritten narrower and removed; a Chinese
// character counts twice.
TEST(ReportList, WidestRowsFollowTheTexts) {
    EXPECT_EQ(displayWidth("abc"), 3u);
    EXPECT_EQ(displayWidth("文件夹"), 6u);
    EXPECT_EQ(displayWidth("é1"), 2u);
    TextReportList list = makeList();
    list.append("abcd");      // 4
    list.append("中文");      // 4, not wider
    list.append("中文名称");  // 8
    list.setText(1, 1, "正在统计......");
    list.setText(2, 1, "12");
    EXPECT_EQ(list.widestRows(), (std::vector<std::size_t>{3, 1}));
    // The widest cell of column 1 becomes a number: the widest is looked for again.
    list.setText(1, 1, "7");
    EXPECT_EQ(list.widestRows(), (std::vector<std::size_t>{3, 2}));
    list.remove(3);
    EXPECT_EQ(list.widestRows(), (std::vector<std::size_t>{1, 2}));
    list.sortByColumn(0, SortOrder::Ascending);  // Chinese before Latin letters
    EXPECT_EQ(list.widestRows(), (std::vector<std::size_t>{2, 1}));
}

TEST(ReportList, SelectAllAndClear) {
    TextReportList list = makeList();
    for (int i = 0; i < 5; ++i)
        list.append("r", "/r" + std::to_string(i));
    list.selectAll(true);
    EXPECT_EQ(list.selectedCount(), 5u);
    EXPECT_EQ(list.removeWhere([](std::size_t pos) { return pos % 2 == 1; }), 3u);
    EXPECT_EQ(list.selectedCount(), 2u);
    list.clear();
    EXPECT_EQ(list.count(), 0u);
    EXPECT_FALSE(list.containsKey("/r1"));
    EXPECT_EQ(list.append("r", "/r1"), 1u);
    EXPECT_FALSE(list.selected(1));
}

}  // namespace
}  // namespace foldrune
