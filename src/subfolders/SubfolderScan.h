// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Progress.h"

// The walks of the two subfolder windows, run on the worker, and the texts the windows show (put into
// the interface's language, context "foldrune::SubfolderWindows", where they are shown).
namespace foldrune {

inline constexpr const char* kEmptyWindowCaption =
    QT_TRANSLATE_NOOP("foldrune::SubfolderWindows", "空子文件夹：%1");  // %1: the parent folder
inline constexpr const char* kAllWindowCaption =
    QT_TRANSLATE_NOOP("foldrune::SubfolderWindows", "子文件夹：%1");  // %1: the parent folder
inline constexpr const char* kFolderMissing =
    QT_TRANSLATE_NOOP("foldrune::SubfolderWindows", "文件夹不存在！");
inline constexpr const char* kDeleteDone = "OK";
// After a deletion that left some selected folders in place (no permission, in use).
std::string notDeletedText(std::size_t count);

// Folders a walk found, and how many entries the exclusion rules left out on the way.
struct FoundFolders {
    std::vector<std::string> folders;
    std::uint64_t leftOut = 0;
};

// The empty folders of the tree under parent, in walk order (the parent itself when it is empty).
// A raised stop ends the walk as the walks end; what was found stays.
FoundFolders findEmptySubfolders(const std::string& parent, const std::atomic<bool>& stop,
                                 ProgressSink& progress);

// The parent and every folder 1 to depth levels below it, in pre-order.
FoundFolders findAllSubfolders(const std::string& parent, int depth, const std::atomic<bool>& stop,
                               ProgressSink& progress);

// The depth chosen in the window's combo box: the integer value of its text, within 1 to 100.
int depthOfChoice(const std::string& text);

}  // namespace foldrune
