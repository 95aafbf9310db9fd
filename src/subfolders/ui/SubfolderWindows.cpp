// SPDX-License-Identifier: GPL-3.0-or-later
#include "subfolders/ui/SubfolderWindows.h"

#include <QWidget>

#include "catalogue/Catalogue.h"
#include "context/AppContext.h"
#include "fs/Trash.h"
#include "subfolders/SubfolderList.h"
#include "subfolders/ui/fDirList.h"
#include "subfolders/ui/fDirListBlank.h"

namespace foldrune {

SubfolderWindows::SubfolderWindows(AppContext& context, Catalogue& catalogue, ScanRunner& scan,
                                   QObject* parent)
    : QObject(parent), context_(context), catalogue_(catalogue), scan_(scan) {
    // A window opened while another operation runs starts its own once the worker is free.
    const auto selectedPath = [this] {
        // The selection is read when the command runs, not when it is registered. Position 0, no
        // selection, gives an empty path, for which openAll and openEmpty open nothing.
        const std::size_t pos = catalogue_.selectedPosition();
        return pos == 0 ? std::string() : catalogue_.path(pos);
    };
    context_.commands().add(
        "menu_全部子文件夹", [this, selectedPath] { openAll(selectedPath()); }, /*whileBusy=*/true);
    context_.commands().add(
        "menu_空子文件夹", [this, selectedPath] { openEmpty(selectedPath()); }, /*whileBusy=*/true);
}

SubfolderWindows::~SubfolderWindows() {
    // The windows are created without a parent, so this group has to delete them. One closed
    // earlier has freed itself and its QPointer is null, which delete accepts.
    for (const QPointer<QWidget>& window : windows_)
        delete window.data();
}

fDirList* SubfolderWindows::openAll(const std::string& path) {
    if (path.empty())
        return nullptr;
    // The folder gets its trailing "/" here: "/a/b" becomes "/a/b/", so the row for "/a/b/c" can
    // be shown as "c".
    auto* window = new fDirList(context_, *this, scan_, parentFolderOf(path));
    // Tracked before it is shown, so the window has its icon from the start. load comes last; if
    // the worker is busy, the window stands open and empty until its scan can start.
    track(window);
    window->showMaximized();
    window->load();
    return window;
}

fDirListBlank* SubfolderWindows::openEmpty(const std::string& path) {
    if (path.empty())
        return nullptr;
    auto* window = new fDirListBlank(context_, *this, parentFolderOf(path));
    track(window);
    window->show();
    return window;
}

QList<QWidget*> SubfolderWindows::openWindows() const {
    QList<QWidget*> out;
    for (const QPointer<QWidget>& window : windows_) {
        if (window)
            out.push_back(window.data());
    }
    return out;
}

void SubfolderWindows::activateOwner() const {
    // The parent may be null or an object that is not a widget; then there is nothing to bring
    // forward.
    if (auto* owner = qobject_cast<QWidget*>(parent())) {
        owner->raise();
        owner->activateWindow();
    }
}

void SubfolderWindows::track(QWidget* window) {
    // The windows carry the program's icon, the one their owner shows.
    if (auto* owner = qobject_cast<QWidget*>(parent()))
        window->setWindowIcon(owner->windowIcon());
    // Pointers of windows closed since are dropped at each opening, so the list does not grow with
    // use. Appending keeps the oldest window first.
    windows_.removeAll(nullptr);
    windows_.push_back(window);
}

}  // namespace foldrune
