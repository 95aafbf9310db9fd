// SPDX-License-Identifier: GPL-3.0-or-later
#include "subfolders/SubfolderStats.h"

#include <QtGlobal>

#include <array>

#include "subfolders/SubfolderList.h"

namespace foldrune {

namespace {

// clang-format off
constexpr std::array<StatsCommand, 5> kCommands = {{
    {"menu计算所有目录大小", false, StatKind::Size, 0, SubfolderList::kSize, "", "", true},
    {"menu统计所有目录的子目录总数", false, StatKind::Folders, 100, SubfolderList::kTotalFolders,
     "", QT_TRANSLATE_NOOP("foldrune::Stats", "统计目录数完成！"), true},
    {"menu统计所有目录的子目录文件总数", false, StatKind::Files, 100, SubfolderList::kTotalFiles,
     "", QT_TRANSLATE_NOOP("foldrune::Stats", "统计文件数完成！"), true},
    {"menu统计所有目录下层目录数", false, StatKind::Folders, 0, SubfolderList::kLevelFolders,
     "", QT_TRANSLATE_NOOP("foldrune::Stats", "统计目录数完成！"), true},
    {"menu统计所有目录下层文件数", false, StatKind::Files, 0, SubfolderList::kLevelFiles,
     "", QT_TRANSLATE_NOOP("foldrune::Stats", "统计文件数完成！"), true},
}};
// clang-format on

}  // namespace

std::span<const StatsCommand> subfolderStatsCommands() {
    // The span views a constant array of static storage, so references to its entries stay valid
    // for the whole run. The window's menu commands and worker jobs rely on this and capture
    // entries by reference.
    return kCommands;
}

const StatsCommand& lowerLevelFoldersCommand() {
    // Picked by place: entry 3 is the one that writes kLevelFolders. Reordering kCommands changes
    // the popup's order and must be matched here and in lowerLevelFilesCommand.
    return kCommands[3];
}

const StatsCommand& lowerLevelFilesCommand() {
    return kCommands[4];
}

}  // namespace foldrune
