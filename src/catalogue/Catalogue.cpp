// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/Catalogue.h"

#include <QtGlobal>

#include "text/Translate.h"

namespace foldrune {

// The order must match the Column enum, whose values are used as column indexes. QT_TRANSLATE_NOOP
// only marks a text for translation and leaves it unchanged, so the trailing space in one title is
// part of its lookup key.
Catalogue::Catalogue()
    : TextReportList({{QT_TRANSLATE_NOOP("foldrune::Columns", "文件夹说明")},
                      {QT_TRANSLATE_NOOP("foldrune::Columns", "文件夹路径")},
                      {QT_TRANSLATE_NOOP("foldrune::Columns", "大小(KB)"), Align::Right, true},
                      {QT_TRANSLATE_NOOP("foldrune::Columns", "子目录总数 "), Align::Left, true},
                      {QT_TRANSLATE_NOOP("foldrune::Columns", "文件总数"), Align::Left, true},
                      {QT_TRANSLATE_NOOP("foldrune::Columns", "下层目录数"), Align::Left, true},
                      {QT_TRANSLATE_NOOP("foldrune::Columns", "下层文件数"), Align::Left, true},
                      {QT_TRANSLATE_NOOP("foldrune::Columns", "较上次"), Align::Right, true}}) {}

bool Catalogue::emphasisedOf(RowId id, int col) const {
    if (col != kGrowth)
        return false;
    // The empty test comes first because front() on an empty string is undefined. "+1.20 GB" is
    // emphasised, while a text starting with "-" is not.
    const std::string growth = textOf(id, col);
    return !growth.empty() && growth.front() == '+';
}

// Flags are set only where they differ from a new row's unchecked, available state. The returned
// position holds until rows are added, removed or reordered before it.
std::size_t Catalogue::appendFolder(std::string description, std::string path, bool checked, bool available) {
    std::size_t pos = append(std::move(description));
    setText(pos, kPath, std::move(path));
    setIcon(pos, kFolderIcon);
    if (checked)
        setChecked(pos, true);
    if (!available)
        setAvailable(pos, false);
    return pos;
}

std::size_t Catalogue::availableCount() const {
    std::size_t n = 0;
    for (std::size_t pos = 1; pos <= count(); ++pos)
        n += available(pos) ? 1 : 0;
    return n;
}

std::vector<std::string> Catalogue::checkedPaths() const {
    std::vector<std::string> paths;
    for (std::size_t pos = 1; pos <= count(); ++pos) {
        // A row that is checked but greyed is left out, and its check mark stays as it is.
        if (checked(pos) && available(pos))
            paths.push_back(path(pos));
    }
    return paths;
}

std::string Catalogue::toolTipOf(RowId id) const {
    return dimmedOf(id) ? translated("foldrune::Catalogue", kUnavailableFolderTip) : std::string();
}

// Positions start at 1, so index 0 skips no row and the whole list is compared.
bool 在LV2中查找重复(const Catalogue& catalogue, const std::string& ml) {
    return 在LV2中查找重复2(catalogue, ml, 0);
}

// Pass a row's own position when editing it, so that its unchanged path does not count. If only
// row 3 holds "/a", index 3 gives false and index 2 gives true.
bool 在LV2中查找重复2(const Catalogue& catalogue, const std::string& ml, std::size_t index) {
    if (ml.empty())
        return false;
    for (std::size_t pos = 1; pos <= catalogue.count(); ++pos) {
        if (pos != index && catalogue.path(pos) == ml)
            return true;
    }
    return false;
}

}  // namespace foldrune
