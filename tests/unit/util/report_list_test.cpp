// The report list without widgets: positions from 1, unique keys, check marks, selection, icons,
// removal, one-shot sorting, and what an observer is told.
#include "util/ReportList.h"

#include <gtest/gtest.h>

namespace foldrune {
namespace {

TextReportList makeList() {
    return TextReportList({{"名称"}, {"大小", Align::Right}});
}

// Positions run from 1 to count() inclusive, so the loop starts at 1 and includes the last row.
std::vector<std::string> column(const ReportList& list, int col) {
    std::vector<std::string> out;
    for (std::size_t pos = 1; pos <= list.count(); ++pos)
        out.push_back(list.text(pos, col));
    return out;
}

// Writes each notice down as text, so that a test can compare the kinds, the positions and the
// order of notices in one go. For changed rows only the first position is kept.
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

// append returns the new row's position, or 0 when the key is already taken. Since positions start
// at 1, 0 is free to mean "no row", and positionOfKey uses it the same way.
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
    // Positions have already moved up by one, so this removes the row with key "/k/500", not
    // "/k/499". The last row, "/k/999", has then gone from 1000 to 998.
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
    // The order c, a, b becomes a, b, c. The selection goes with a from 2 to 1, the icon with b
    // from 3 to 2 and the check mark with c from 1 to 3. The current position follows a, and is 0
    // once that row is removed.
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
    // Texts compare character by character: "10" before "9", empty first; equal texts keep their order.
    EXPECT_EQ(column(list, 0), (std::vector<std::string>{"w", "y", "x", "z"}));
    // Descending is not the ascending result reversed, which would give z, x, y, w. Equal texts
    // keep their order in this direction too, so x stays before z.
    list.sortByColumn(1, SortOrder::Descending);
    EXPECT_EQ(column(list, 0), (std::vector<std::string>{"x", "z", "y", "w"}));
    // Rows added later are not placed in order.
    list.append("a");
    EXPECT_EQ(list.text(5, 0), "a");
}

// Single changes are told one by one with their positions. A batch of 100 appends is told as one
// reset, and so is a removeWhere that takes out many rows.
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
    // The list holds b and 100 rows n, 101 in all. The condition sees the positions from before
    // the removal: the 50 even ones go and 51 rows stay. If positions moved up during the pass,
    // each following row would arrive at 2 and go as well.
    list.removeWhere([&](std::size_t pos) { return pos % 2 == 0; });
    EXPECT_EQ(seen.events, (std::vector<std::string>{"insert 1-1", "changed 1", "insert 2-2", "remove 1-1",
                                                     "reset", "reset"}));
    EXPECT_EQ(list.count(), 51u);
}

TEST(ReportList, SelectAllAndClear) {
    TextReportList list = makeList();
    for (int i = 0; i < 5; ++i)
        list.append("r", "/r" + std::to_string(i));
    list.selectAll(true);
    EXPECT_EQ(list.selectedCount(), 5u);
    // Clearing forgets the keys and the selection along with the rows, so "/r1" can be added again
    // and starts out unselected at position 1.
    list.clear();
    EXPECT_EQ(list.count(), 0u);
    EXPECT_FALSE(list.containsKey("/r1"));
    EXPECT_EQ(list.append("r", "/r1"), 1u);
    EXPECT_FALSE(list.selected(1));
}

}  // namespace
}  // namespace foldrune
