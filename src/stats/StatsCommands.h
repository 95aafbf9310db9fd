// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "stats/WalkContext.h"

namespace foldrune {

// What one statistics command computes per row.
enum class StatKind {
    Size,     // GetFolderSize, shown in KB
    Folders,  // 统计全部子文件夹数目
    Files,    // 统计全部子文件夹文件数目
};

// One statistics command: a row of the catalogue's table below, or of a subfolder window's.
struct StatsCommand {
    const char* menuName;  // the menu item's design name
    bool checkedOnly;      // the checked rows, or every row
    StatKind kind;
    int depth;                   // 下几层 for the counts
    int column;                  // the list column written
    const char* busyText;        // the busy panel's label; "" where the list has no panel
    const char* completionText;  // written to the status panel at the end; "" for none
    bool followRow;              // auto-size the columns and scroll the row into view per row
};

// The ten commands, checked-folder ones first, in menu order.
std::span<const StatsCommand> statsCommands();
// The command of a table (statsCommands(), or a subfolder window's) by its menu name; nullptr when
// the table has none of that name.
const StatsCommand* findStatsCommand(std::span<const StatsCommand> table, std::string_view menuName);

// The placeholder a row shows while it is worked on: "正在计算......" or "正在统计......".
const char* placeholderText(StatKind kind);

// One row as the command found it when it started.
struct StatsRow {
    std::string path;
    bool checked = false;
    bool available = true;  // false: the folder was not there at start-up; the row is skipped
};

// How the command loop talks to the window. Positions are from 1.
struct StatsHooks {
    std::function<void(std::size_t pos, const std::string& text, bool followRow)> placeholder;
    std::function<void(std::size_t pos, const std::string& text)> value;
    // A size command measured a row's folder whole (not stopped midway, the folder there): its size
    // in bytes. Optional.
    std::function<void(std::size_t pos, double bytes)> sized;
};

// The per-row work: the statistic of one folder as the text its column shows. Counts of a missing
// folder are 0; the size of a missing folder is -1/1024 KB in the size pattern.
std::string statValueText(const StatsCommand& command, const std::string& path, stats::WalkContext& ctx);

// The command's loop over the rows taken when it started: for every row it works on (all, or the
// checked ones, of those whose folders are available) the placeholder, the walk, the value; after each row,
// it leaves when stop is raised. A stopped walk leaves its partial value in the row. Runs on the worker.
// Answers how many folders of its size walks could not be read.
// What a command's walks met besides their figures.
struct StatsOutcome {
    std::uint32_t unreadableFolders = 0;
    std::uint64_t leftOut = 0;
};
StatsOutcome runStatsCommand(const StatsCommand& command, const std::vector<StatsRow>& rows,
                             const std::atomic<bool>& stop, ProgressSink& progress, const StatsHooks& hooks);

// The status text at the command's end: its completion text, followed, when some folders could
// not be read, by how many (their sizes are left out); "" when there is neither.
std::string statsCompletionText(const StatsCommand& command, const StatsOutcome& outcome);

}  // namespace foldrune
