// SPDX-License-Identifier: GPL-3.0-or-later
// The ten statistics commands: their table and the loop over the catalogue's rows.
#include "stats/StatsCommands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <set>

#include "TestDir.h"
#include "WithoutOverride.h"

namespace foldrune {
namespace {

// Everything one run reported through its hooks, keyed by row position counted from 1. A row that
// got no value has no key in the maps, so comparing a whole map also proves which rows were left
// alone.
struct Written {
    std::vector<std::pair<std::size_t, std::string>> placeholders;
    std::map<std::size_t, std::string> values;
    std::map<std::size_t, double> sized;  // the sizes in bytes a size command measured whole
};

// Runs one command of the table with hooks that only record. The menu name must exist in the table
// because the lookup result is dereferenced unchecked. Positions start at 1, so the default
// stopAtRow of 0 matches no row. The caller's flag stays raised after a stopped run.
Written run(const char* menuName, const std::vector<StatsRow>& rows, std::atomic<bool>& stop,
            std::size_t stopAtRow = 0) {
    Written out;
    StatsHooks hooks;
    hooks.placeholder = [&](std::size_t pos, const std::string& text, bool) {
        out.placeholders.emplace_back(pos, text);
        if (pos == stopAtRow)
            stop = true;  // the stop button, pressed while this row is worked on
    };
    hooks.value = [&](std::size_t pos, const std::string& text) { out.values[pos] = text; };
    hooks.sized = [&](std::size_t pos, double bytes) { out.sized[pos] = bytes; };
    NullProgress progress;
    runStatsCommand(*findStatsCommand(statsCommands(), menuName), rows, stop, progress, hooks);
    return out;
}

// A folder holding 3 files and a subfolder holding 2, 1536 bytes in all.
class StatsCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // 512 + 512 + 0 + 256 + 256 = 1536 bytes; the zero-byte file adds to the file counts but
        // not to the size.
        dir.writeSized("a/one", 512);
        dir.writeSized("a/two", 512);
        dir.writeSized("a/three", 0);
        dir.writeSized("a/sub/four", 256);
        dir.writeSized("a/sub/five", 256);
        dir.mkdir("b");
        dir.mkdir("c");
    }
    test::TestDir dir;
    // Fresh for each test, but shared by all runs within one, so a test that raises it must lower
    // it before the next run.
    std::atomic<bool> stop{false};
};

TEST_F(StatsCommandsTest, TableHasTenDistinctCommandsWithTheirColumns) {
    std::set<std::string> names;
    for (const StatsCommand& c : statsCommands()) {
        names.insert(c.menuName);
        // Size goes to column 2. A non-zero depth puts folders in 3 and files in 4; depth zero
        // puts them in 5 and 6.
        EXPECT_EQ(c.column, c.kind == StatKind::Size      ? 2
                            : c.kind == StatKind::Folders ? (c.depth ? 3 : 5)
                                                          : (c.depth ? 4 : 6))
            << c.menuName;
    }
    // The set drops repeated names, so a duplicate in a table of ten would leave fewer than ten.
    EXPECT_EQ(names.size(), 10u);
    // The std::string on one side makes this compare characters; two plain C strings would be
    // compared by address.
    EXPECT_EQ(findStatsCommand(statsCommands(), "menu全部目录统计下层文件数")->completionText,
              std::string("统计全部目录下层文件数完成！"));
    EXPECT_STREQ(findStatsCommand(statsCommands(), "menu刷新勾选目录大小")->busyText,
                 findStatsCommand(statsCommands(), "menu刷新全部目录大小")->busyText);
    EXPECT_EQ(findStatsCommand(statsCommands(), "nothing"), nullptr);
}

TEST_F(StatsCommandsTest, ValuesOfEachStatisticForOneFolder) {
    // The total of 5 is 3 files in the folder plus 2 in its subfolder, while the lower-level count
    // stops at 3. The size is shown in units of 1024 bytes: 1536 / 1024 = 1.50.
    const std::vector<StatsRow> rows = {{dir / "a", true}};
    const std::pair<const char*, const char*> cases[] = {
        {"menu勾选目录统计文件总数", "5"},     {"menu勾选目录统计下层文件数", "3"},
        {"menu勾选目录统计下层子目录数", "1"}, {"menu统计勾选目录的子目录数", "1"},
        {"menu刷新勾选目录大小", "1.50"},
    };
    for (const auto& [menu, expected] : cases) {
        Written w = run(menu, rows, stop);
        EXPECT_EQ(w.values[1], expected) << menu;
        // Must be an ASSERT, since the next check indexes the first placeholder.
        ASSERT_EQ(w.placeholders.size(), 1u);
        EXPECT_EQ(w.placeholders[0].second, findStatsCommand(statsCommands(), menu)->kind == StatKind::Size
                                                ? "正在计算......"
                                                : "正在统计......");
    }
}

TEST_F(StatsCommandsTest, CheckedCommandsTouchOnlyCheckedRowsAndAllCommandsEveryRow) {
    const std::vector<StatsRow> rows = {{dir / "b", false}, {dir / "a", true}, {dir / "c", false}};
    Written checked = run("menu勾选目录统计文件总数", rows, stop);
    // The key is 2, the row's place in the full list, not its place among the checked rows.
    EXPECT_EQ(checked.values, (std::map<std::size_t, std::string>{{2, "5"}}));
    Written all = run("menu全部目录统计文件总数", rows, stop);
    EXPECT_EQ(all.values, (std::map<std::size_t, std::string>{{1, "0"}, {2, "5"}, {3, "0"}}));
}

TEST_F(StatsCommandsTest, MissingFolderGivesZeroCountsAndMinusOneOver1024InTheSizePattern) {
    // An empty path is expected to behave like a folder that is gone.
    const std::vector<StatsRow> rows = {{dir / "gone", true}, {"", true}};
    EXPECT_EQ(run("menu勾选目录统计文件总数", rows, stop).values,
              (std::map<std::size_t, std::string>{{1, "0"}, {2, "0"}}));
    // -1/1024 rounds to zero in two decimals; no minus sign is shown for it.
    EXPECT_EQ(run("menu刷新勾选目录大小", rows, stop).values,
              (std::map<std::size_t, std::string>{{1, "0.00"}, {2, "0.00"}}));
}

TEST_F(StatsCommandsTest, StopDuringARowLeavesItsValueAndLaterRowsUntouched) {
    // The same folder five times: any row that ran would give 3, so the keys alone show where the
    // loop ended.
    const std::vector<StatsRow> rows = {
        {dir / "a", true}, {dir / "a", true}, {dir / "a", true}, {dir / "a", true}, {dir / "a", true}};
    Written w = run("menu全部目录统计下层文件数", rows, stop, /*stopAtRow=*/2);
    EXPECT_EQ(w.values, (std::map<std::size_t, std::string>{{1, "3"}, {2, "3"}}));
    EXPECT_EQ(w.placeholders.size(), 2u);
}

// Only sizes measured whole are reported in bytes: not a folder that is gone, not the row a stop
// cut short, never a count.
TEST_F(StatsCommandsTest, SizesMeasuredWholeAreReportedInBytes) {
    // The empty folder in row 3 reports 0 bytes, whereas the missing one in row 2 reports nothing,
    // although both would show 0.00 as text.
    const std::vector<StatsRow> rows = {
        {dir / "a", true}, {dir / "gone", true}, {dir / "b", true}, {dir / "a", true}};
    EXPECT_EQ(run("menu刷新全部目录大小", rows, stop).sized,
              (std::map<std::size_t, double>{{1, 1536}, {3, 0}, {4, 1536}}));
    stop = false;
    // Row 1 is complete, row 2 is gone, row 3 is cut short and row 4 is not reached, leaving one
    // entry.
    EXPECT_EQ(run("menu刷新全部目录大小", rows, stop, /*stopAtRow=*/3).sized,
              (std::map<std::size_t, double>{{1, 1536}}));
    // The run above left the flag raised; without this reset the empty result below could come
    // from the stop instead of from the command being a count.
    stop = false;
    EXPECT_TRUE(run("menu全部目录统计文件总数", rows, stop).sized.empty());
}

TEST_F(StatsCommandsTest, EmptyCatalogueDoesNothing) {
    Written w = run("menu全部目录统计下层子目录数", {}, stop);
    EXPECT_TRUE(w.values.empty());
    EXPECT_TRUE(w.placeholders.empty());
}

// Rows whose folders were not there at start-up are skipped; folders a size walk cannot read are
// counted for the status text.
TEST_F(StatsCommandsTest, UnavailableRowsAreSkippedAndUnreadableFoldersCounted) {
    // The third field false marks a row as unavailable. An all-folders command would otherwise
    // write "0" for the missing folder, so a single value proves the skip, even though that row is
    // checked.
    const Written written =
        run("menu全部目录统计下层文件数", {{dir / "a", false, true}, {dir / "gone", true, false}}, stop);
    EXPECT_EQ(written.values.size(), 1u);
    EXPECT_TRUE(written.values.contains(1));

    // The file has to be written before the mode is set to 0, which closes the folder to further
    // entries.
    dir.writeSized("a/sub/locked/six", 100);
    ::chmod((dir / "a/sub/locked").c_str(), 0);
    // Hooks are set up by hand here because run() discards the result that carries
    // unreadableFolders.
    StatsHooks hooks;
    hooks.placeholder = [](std::size_t, const std::string&, bool) {};
    std::string value;
    hooks.value = [&](std::size_t, const std::string& text) { value = text; };
    NullProgress progress;
    const StatsCommand& size = *findStatsCommand(statsCommands(), "menu刷新全部目录大小");
    // A process that may bypass permission bits, as root can, would read the mode-0 folder and the
    // count would be 0.
    const std::uint32_t unreadable = test::runWithoutOverride([&] {
        return runStatsCommand(size, {{dir / "a", false, true}}, stop, progress, hooks).unreadableFolders;
    });
    ::chmod((dir / "a/sub/locked").c_str(), 0755);
    EXPECT_EQ(unreadable, 1u);
    // With both counts zero the text is empty, so this command adds no sentence of its own.
    EXPECT_EQ(statsCompletionText(size, {}), "");
    EXPECT_EQ(statsCompletionText(size, {1, 0}),
              "1 个文件夹无法读取（没有权限或读取出错），其中的文件未计入");
    // The second number, the skipped items, is appended after a comma only when it is not zero, as
    // the case above shows.
    EXPECT_EQ(statsCompletionText(size, {1, 12}),
              "1 个文件夹无法读取（没有权限或读取出错），其中的文件未计入，已按排除规则略过 12 项");
}

}  // namespace
}  // namespace foldrune
