// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace foldrune {

// Outside a desktop session Qt names no icon theme (or only the hicolor base, which holds no type
// icons): then the system's icon folders are searched too and Adwaita is named when it is
// installed, so type icons can be found. Call it once at start-up, before the first icon is made.
void chooseIconTheme();

// ImageList1: the small icons of both lists of the main window. Image 1 is the folder icon; images
// 2 and up are file-kind icons, each under its kind key, one per kind for the life of the process.
// Images are numbered from 1 and never removed, so the number of file kinds is count() - 1.
// Kinds that show the same theme icon share it: the theme is searched once per icon name.
// Use it on the interface thread.
class IconCache {
  public:
    // Seeds image 1 with the folder icon.
    explicit IconCache(QIcon folderIcon);

    // The kind key of a file: "K", its lower-case extension, ".", and its type description.
    static std::string kindKey(std::string_view ext, std::string_view type);

    // 查找ImageList1: the number of the image whose key equals LMkey, letter case ignored; 0 when
    // there is none.
    int 查找ImageList1(std::string_view LMkey) const;
    // 添加ICON到ImageList1: makes the icon of a kind from the theme (its type's icon, else the
    // generic icon of its family), appends it under LMkey and returns its number; 0 when no icon
    // could be made, in which case nothing is stored and a later call tries again.
    int 添加ICON到ImageList1(std::string_view LMkey, const std::string& iconName,
                             const std::string& genericIconName);

    // The image with this number, a null icon outside 1..count().
    QIcon icon(int image) const;
    int count() const { return static_cast<int>(images_.size()); }
    // "文件种类：" counts these.
    int kindCount() const { return count() - 1; }

  private:
    static std::string lowered(std::string_view key);

    QIcon themeIcon(const std::string& name);

    std::vector<QIcon> images_;                     // image n at n - 1
    std::unordered_map<std::string, int> keys_;     // lower-case key -> image
    std::unordered_map<std::string, QIcon> theme_;  // icon name -> icon (null: not in the theme)
};

}  // namespace foldrune
