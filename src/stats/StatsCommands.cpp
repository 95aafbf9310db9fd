// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/StatsCommands.h"

#include <array>

#include "stats/FolderSize.h"
#include "stats/FolderWalks.h"
#include "text/NumberFormat.h"
#include "text/Translate.h"

namespace foldrune {

namespace {

// clang-format off
constexpr std::array<StatsCommand, 10> kCommands = {{
    {"menu刷新勾选目录大小", true, StatKind::Size, 0, 2,
     QT_TRANSLATE_NOOP("foldrune::Stats", "正在计算所有目录大小，请稍候......"), "", false},
    {"menu统计勾选目录的子目录数", true, StatKind::Folders, 100, 3,
     QT_TRANSLATE_NOOP("foldrune::Stats", "正在统计勾选目录的子目录总数，请稍候......"),
     QT_TRANSLATE_NOOP("foldrune::Stats", "统计勾选目录的子目录总数完成！"), false},
    {"menu勾选目录统计文件总数", true, StatKind::Files, 100, 4,
     QT_TRANSLATE_NOOP("foldrune::Stats", "正在统计勾选目录的文件总数，请稍候......"),
     QT_TRANSLATE_NOOP("foldrune::Stats", "统计勾选目录下文件总数完成！"), false},
    {"menu勾选目录统计下层子目录数", true, StatKind::Folders, 0, 5,
     QT_TRANSLATE_NOOP("foldrune::Stats", "正在统计勾选目录的下层目录数，请稍候......"),
     QT_TRANSLATE_NOOP("foldrune::Stats", "统计勾选目录的下层目录数完成！"), false},
    {"menu勾选目录统计下层文件数", true, StatKind::Files, 0, 6,
     QT_TRANSLATE_NOOP("foldrune::Stats", "正在统计勾选目录下层文件数，请稍候......"),
     QT_TRANSLATE_NOOP("foldrune::Stats", "统计勾选目录下层文件数完成！"), false},
    {"menu刷新全部目录大小", false, StatKind::Size, 0, 2,
     QT_TRANSLATE_NOOP("foldrune::Stats", "正在计算所有目录大小，请稍候......"), "", true},
    {"menu刷新全部目录的子目录数", false, StatKind::Folders, 100, 3,
     QT_TRANSLATE_NOOP("foldrune::Stats", "正在统计所有目录的子目录数，请稍候......"),
     QT_TRANSLATE_NOOP("foldrune::Stats", "统计目录数完成！"), true},
    {"menu全部目录统计文件总数", false, StatKind::Files, 100, 4,
     QT_TRANSLATE_NOOP("foldrune::Stats", "正在统计全部目录的文件总数，请稍候......"),
     QT_TRANSLATE_NOOP("foldrune::Stats", "统计全部目录下文件总数完成！"), false},
    {"menu全部目录统计下层子目录数", false, StatKind::Folders, 0, 5,
     QT_TRANSLATE_NOOP("foldrune::Stats", "正在统计全部目录的下层目录数，请稍候......"),
     QT_TRANSLATE_NOOP("foldrune::Stats", "统计全部目录的下层目录数完成！"), false},
    {"menu全部目录统计下层文件数", false, StatKind::Files, 0, 6,
     QT_TRANSLATE_NOOP("foldrune::Stats", "正在统计全部目录下层文件数，请稍候......"),
     QT_TRANSLATE_NOOP("foldrune::Stats", "统计全部目录下层文件数完成！"), false},
}};
// clang-format on

}  // namespace

// The span views a constant table with static storage, so references to its commands stay valid
// for the whole run; StatsRunner relies on this when its handlers keep them.
std::span<const StatsCommand> statsCommands() {
    return kCommands;
}

// Compares the text of the names, not the pointers, and takes the first match. The result points
// into the caller's table and is valid only as long as that table is.
const StatsCommand* findStatsCommand(std::span<const StatsCommand> table, std::string_view menuName) {
    for (const StatsCommand& command : table) {
        if (menuName == command.menuName)
            return &command;
    }
    return nullptr;
}

// Gives the source text, only marked for translation; the caller passes it through translated()
// with the same "foldrune::Stats" context, as runStatsCommand does.
const char* placeholderText(StatKind kind) {
    return kind == StatKind::Size ? QT_TRANSLATE_NOOP("foldrune::Stats", "正在计算......")
                                  : QT_TRANSLATE_NOOP("foldrune::Stats", "正在统计......");
}

std::string statValueText(const StatsCommand& command, const std::string& path, stats::WalkContext& ctx) {
    switch (command.kind) {
        case StatKind::Size:
            return formatKB(stats::GetFolderSize(path, ctx));
        case StatKind::Folders: {
            // The walk adds to what total already holds, so it starts at 0 for each folder. Depth
            // 0 counts only the folder's direct subfolders; depth 100 also adds those of folders
            // down to 100 levels below it.
            std::int32_t total = 0;
            stats::统计全部子文件夹数目(path, command.depth, ctx, total);
            return std::to_string(total);
        }
        case StatKind::Files: {
            std::int32_t total = 0;
            stats::统计全部子文件夹文件数目(path, command.depth, ctx, total);
            return std::to_string(total);
        }
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return {};
}

StatsOutcome runStatsCommand(const StatsCommand& command, const std::vector<StatsRow>& rows,
                             const std::atomic<bool>& stop, ProgressSink& progress, const StatsHooks& hooks) {
    // One context serves all rows, so unreadable folders and left-out entries add up over the
    // whole command rather than per row.
    stats::WalkContext ctx{stop, progress};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::size_t pos = i + 1;
        // Skipped rows get neither placeholder nor value, so their column keeps its earlier text.
        // Hook positions count from 1: rows[0] is reported as 1.
        if ((!command.checkedOnly || rows[i].checked) && rows[i].available) {
            hooks.placeholder(pos, translated("foldrune::Stats", placeholderText(command.kind)),
                              command.followRow);
            // Sizes are measured here instead of through statValueText, because the sized hook
            // needs the number of bytes and not the formatted text.
            if (command.kind == StatKind::Size) {
                const double bytes = stats::GetFolderSize(rows[i].path, ctx);
                hooks.value(pos, formatKB(bytes));
                // A size is passed on only when it is a true total: -1 means the folder is gone,
                // and with stop raised the sum may be partial. An empty folder's 0 still counts as
                // measured.
                if (hooks.sized && bytes >= 0 && !stop)
                    hooks.sized(pos, bytes);
            } else {
                hooks.value(pos, statValueText(command, rows[i].path, ctx));
            }
        }
        // Tested after the value is written, so the row being worked on shows its partial figure
        // instead of staying on the placeholder.
        if (stop)
            break;
    }
    return {ctx.unreadableFolders, ctx.leftOut.load()};
}

std::string statsCompletionText(const StatsCommand& command, const StatsOutcome& outcome) {
    std::string text = translated("foldrune::Stats", command.completionText);
    if (outcome.unreadableFolders > 0) {
        // The pattern with the leading comma continues a sentence already begun; the other one
        // starts the text when there is no completion text. Only size walks raise this count.
        const char* pattern =
            text.empty() ? QT_TRANSLATE_NOOP("foldrune::Stats",
                                             "%1 个文件夹无法读取（没有权限或读取出错），其中的文件未计入")
                         : QT_TRANSLATE_NOOP("foldrune::Stats",
                                             "，%1 个文件夹无法读取（没有权限或读取出错），其中的文件未计入");
        text += fillIn(translated("foldrune::Stats", pattern), {std::to_string(outcome.unreadableFolders)});
    }
    if (outcome.leftOut > 0) {
        // The text is tested again because the part above may have filled it. From an empty text,
        // 2 unreadable folders and 3 left-out entries give the first part without a comma and this
        // one with it.
        const char* pattern = text.empty() ? QT_TRANSLATE_NOOP("foldrune::Stats", "已按排除规则略过 %1 项")
                                           : QT_TRANSLATE_NOOP("foldrune::Stats", "，已按排除规则略过 %1 项");
        text += fillIn(translated("foldrune::Stats", pattern), {std::to_string(outcome.leftOut)});
    }
    return text;
}

}  // namespace foldrune
