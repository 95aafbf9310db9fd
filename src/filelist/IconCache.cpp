// SPDX-License-Identifier: GPL-3.0-or-later
#include "filelist/IconCache.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace foldrune {

// Without a desktop session Qt names no theme (or only the hicolor base, which holds no type
// icons) and may not even look in the system's icon folders; then those folders are added and
// Adwaita is used when it is installed.
void chooseIconTheme() {
    const QString current = QIcon::themeName();
    if (!current.isEmpty() && current != QLatin1String("hicolor"))
        return;
    QStringList paths = QIcon::themeSearchPaths();
    const QStringList system = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "icons",
                                                         QStandardPaths::LocateDirectory);
    for (const QString& dir : system) {
        // Folders Qt already searches keep their place at the front; the system ones are only
        // added after them, each once.
        if (!paths.contains(dir))
            paths.append(dir);
    }
    QIcon::setThemeSearchPaths(paths);
    for (const QString& dir : paths) {
        // The first folder holding the theme's index file settles it. When none does, the theme
        // name stays as it was, though the longer search path remains set.
        if (QFileInfo::exists(dir + QLatin1String("/Adwaita/index.theme"))) {
            QIcon::setThemeName(QStringLiteral("Adwaita"));
            return;
        }
    }
}

IconCache::IconCache(QIcon folderIcon) {
    images_.push_back(std::move(folderIcon));
}

QIcon IconCache::themeIcon(const std::string& name) {
    if (name.empty())
        return {};
    // A null result is stored as well, so a name the theme lacks is not searched for again.
    auto it = theme_.find(name);
    if (it == theme_.end())
        it = theme_.emplace(name, QIcon::fromTheme(QString::fromStdString(name))).first;
    return it->second;
}

std::string IconCache::kindKey(std::string_view ext, std::string_view type) {
    std::string key;
    key.reserve(2 + ext.size() + type.size());
    // For example, ext "txt" and type "text" give "Ktxt.text"; the 2 reserved above is for the "K"
    // and the dot.
    key.push_back('K');
    key.append(ext);
    key.push_back('.');
    key.append(type);
    return key;
}

std::string IconCache::lowered(std::string_view key) {
    // Going through QString lowers letters beyond ASCII too. Storing and finding must both use
    // this form, or keys would not meet.
    return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())).toLower().toStdString();
}

int IconCache::查找ImageList1(std::string_view LMkey) const {
    auto it = keys_.find(lowered(LMkey));
    return it == keys_.end() ? 0 : it->second;
}

int IconCache::添加ICON到ImageList1(std::string_view LMkey, const std::string& iconName,
                                    const std::string& genericIconName) {
    QIcon icon = themeIcon(iconName);
    if (icon.isNull())
        icon = themeIcon(genericIconName);
    if (icon.isNull())
        return 0;
    images_.push_back(std::move(icon));
    // Taken after the append, so it is the new image's own number: with only the folder icon
    // present, the first kind gets 2.
    const int image = count();
    // emplace keeps an existing entry, so look the key up first: adding it twice appends a second
    // image that lookups never return.
    keys_.emplace(lowered(LMkey), image);
    return image;
}

QIcon IconCache::icon(int image) const {
    // The 0 that a failed lookup or addition returns ends here as a null icon.
    if (image < 1 || image > count())
        return {};
    return images_[static_cast<std::size_t>(image - 1)];
}

}  // namespace foldrune
