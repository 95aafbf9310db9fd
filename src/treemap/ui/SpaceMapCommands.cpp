// SPDX-License-Identifier: GPL-3.0-or-later
#include "treemap/ui/SpaceMapCommands.h"

#include <QAbstractItemView>

#include "catalogue/Catalogue.h"
#include "context/AppContext.h"
#include "filelist/FileList.h"
#include "fs/ItemFolders.h"
#include "fs/Paths.h"

namespace foldrune {

SpaceMapCommands::SpaceMapCommands(AppContext& context, Catalogue& catalogue, FileList& list,
                                   QAbstractItemView* listView, QWidget* owner, QObject* parent)
    : QObject(parent),
      context_(context),
      catalogue_(catalogue),
      list_(list),
      listView_(listView),
      owner_(owner) {
    // Empty roots stand for every scanned folder. The last lambda tells when the command is
    // available.
    context_.commands().add(Command{QStringLiteral("menu查看空间分布图"), [this] { open({}); },
                                    /*whileBusy=*/false, [this] { return list_.count() > 0; }});
    context_.commands().add(Command{QStringLiteral("menu查看目录空间分布图"),
                                    [this] {
                                        // The row is worked out afresh when the command runs, and
                                        // an empty answer opens nothing.
                                        const std::string row = selectedScannedRow();
                                        if (!row.empty())
                                            open({row});
                                    },
                                    /*whileBusy=*/false, [this] { return !selectedScannedRow().empty(); }});
}

SpaceMapCommands::~SpaceMapCommands() {
    // window_ is a QPointer and turns null once a closed window has deleted itself, so this
    // deletes either a live window or nothing.
    delete window_.data();
}

std::string SpaceMapCommands::selectedScannedRow() const {
    const std::size_t pos = catalogue_.selectedPosition();
    // Catalogue positions count from 1; 0 means that no row is selected.
    if (pos == 0 || list_.count() == 0)
        return {};
    // The slash keeps the prefix test at folder borders: the row /a/b/ is not taken for a parent
    // of the root /a/bc/.
    const std::string row = fs::withTrailingSlash(catalogue_.path(pos));
    for (const fs::ScanRoot& root : list_.scanRoots()) {
        // The row was scanned, or lies inside a scanned folder, or holds one.
        if (row.starts_with(root.path) || root.path.starts_with(row))
            return row;
    }
    return {};
}

SpaceMapWindow* SpaceMapCommands::open(std::vector<std::string> roots) {
    // Null before the first opening and again after a close, because WA_DeleteOnClose destroys the
    // window and the QPointer notices.
    if (!window_) {
        window_ = new SpaceMapWindow(context_, list_, std::move(roots), owner_);
        window_->setAttribute(Qt::WA_DeleteOnClose);
        if (owner_)
            window_->setWindowIcon(owner_->windowIcon());
        // Connected only where the window is created, so a rebuild does not make one click select
        // the file twice.
        connect(window_, &SpaceMapWindow::fileChosen, this, &SpaceMapCommands::selectFile);
    } else {
        window_->rebuild(std::move(roots));
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
    return window_;
}

bool SpaceMapCommands::selectFile(const QString& path) {
    // The key is the path in UTF-8, and position 0 means the list has no such row.
    const std::size_t pos = list_.positionOfKey(path.toStdString());
    if (pos == 0) {
        context_.status().setNow(tr("文件列表中已没有这个文件：%1").arg(path));
        return false;
    }
    // Clearing the selection first leaves the file as the single selected row.
    list_.selectAll(false);
    list_.setSelected(pos, true);
    list_.setCurrentPosition(pos);
    // List positions count from 1 and model rows from 0, so position 1 scrolls to row 0.
    if (listView_)
        listView_->scrollTo(listView_->model()->index(static_cast<int>(pos) - 1, 0));
    return true;
}

}  // namespace foldrune
