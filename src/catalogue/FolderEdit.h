// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/Catalogue.h"

// What the add and edit dialogs and the catalogue commands do to the catalogue, without widgets. The
// texts are put into the interface's language (context "foldrune::FolderEdit") where they are shown.
namespace foldrune {

// The folder last chosen with the browse button of either dialog, where the next browse starts.
// Lives as long as the process and is never saved.
inline std::string gLastBrowseFolder;

inline constexpr const char* kBrowsePrompt = QT_TRANSLATE_NOOP("foldrune::FolderEdit", "请选择要搜索的目录:");
inline constexpr const char* kAddFolderMissing =
    QT_TRANSLATE_NOOP("foldrune::FolderEdit", "该文件夹不存在！不能添加。");
inline constexpr const char* kAddFolderDuplicate =
    QT_TRANSLATE_NOOP("foldrune::FolderEdit", "列表中文件夹已经存在！不能重复添加.");
inline constexpr const char* kOpenFolderMissing = QT_TRANSLATE_NOOP("foldrune::FolderEdit", "文件夹不存在！");
inline constexpr const char* kFolderPathUnfit =
    QT_TRANSLATE_NOOP("foldrune::FolderEdit", "文件夹路径中不能含有“|”或换行符！");
inline constexpr const char* kFolderNameNotUtf8 = QT_TRANSLATE_NOOP(
    "foldrune::FolderEdit",
    "文件夹路径中有不是 UTF-8 编码的名称（显示为“\uFFFD”），文件夹列表文件无法保存它！不能添加。");

// The description with every "|" removed (the list file separates its fields with it), and every
// line break, which would split the row's line in the list file.
std::string cleanDescription(std::string_view text);
// The path a row stores for the text of the path box: the text as typed when a folder exists there
// (a folder's name may end in a space), else the text without the spaces before and after it when
// a folder exists there; "/" appended when it lacks one. Empty when neither names a folder. The
// row thus always holds the folder that was tested.
std::string typedFolderPath(const std::string& pathText);

enum class FolderEditVerdict {
    Incomplete,     // blank description or path: refused without a message
    UnfitPath,      // a "|" or a line break in the path: the list file cannot hold it
    NotUtf8,        // a name on the path is not UTF-8 (its bytes show as U+FFFD): the file cannot hold it
    FolderMissing,  // no folder at the path as typed
    Duplicate,      // another row holds the normalised path
    Done,           // the row was written; the dialog closes
};

// The error message for a verdict; null when there is none to show.
const char* refusalText(FolderEditVerdict verdict);

// The add button. description is the cleaned text of the description box, pathText the path box as
// typed. On Done a row is appended: trimmed description, the path of typedFolderPath, unchecked.
FolderEditVerdict addFolder(Catalogue& catalogue, const std::string& description,
                            const std::string& pathText);

// The edit button for the row at position li. On Done that row's description and path are replaced;
// its check mark and statistic columns stay. A row that is no longer there is left alone (Done).
FolderEditVerdict editFolder(Catalogue& catalogue, std::size_t li, const std::string& description,
                             const std::string& pathText);

inline constexpr const char* kDroppedNotFolder =
    QT_TRANSLATE_NOOP("foldrune::FolderEdit", "拖入的不是文件夹！只能添加文件夹。");

// The description of a folder added without the dialog (dropped on the catalogue, or named on the
// command line): the folder's own name, "/" for the root.
std::string folderDescription(const std::string& path);
// Adds a folder without the dialog: the add button's rules, the folder's name as its description.
FolderEditVerdict addNamedFolder(Catalogue& catalogue, const std::string& path);

// The folders named on the command line: each one added by addNamedFolder, or found when a row
// already holds it, and checked. scan lists the paths of those rows in the order given, once
// each; refused the folders that could not be added, with the reason.
struct NamedFolders {
    std::vector<std::string> scan;
    std::vector<std::pair<std::string, FolderEditVerdict>> refused;
};
NamedFolders addAndCheckFolders(Catalogue& catalogue, const std::vector<std::string>& paths);

// The row the catalogue commands act on: the current row when selected, else the first selected row;
// 0 when no row is selected.
std::size_t selectedFolder(const Catalogue& catalogue);

// The question asked before the row at pos leaves the catalogue.
std::string removeFolderQuestion(const Catalogue& catalogue, std::size_t pos);

// Sets or clears the check mark of every row.
void checkAllFolders(Catalogue& catalogue, bool on);
// Leaves only the row at pos checked.
void checkOnlyFolder(Catalogue& catalogue, std::size_t pos);

}  // namespace foldrune
