// SPDX-License-Identifier: GPL-3.0-or-later
#include "duplicates/ui/DuplicateCommands.h"

#include "catalogue/Catalogue.h"
#include "context/AppContext.h"
#include "duplicates/ui/DuplicatesWindow.h"

namespace foldrune {

// Registers the menu command, which needs at least one checked folder, and keeps at most one
// duplicates window. open() builds it on first use and afterwards only raises it; closing deletes
// it, which empties the QPointer, so the next open() builds a new one.
DuplicateCommands::DuplicateCommands(AppContext& context, Catalogue& catalogue, QWidget* owner,
                                     QObject* parent)
    : QObject(parent), context_(context), catalogue_(catalogue), owner_(owner) {
    context_.commands().add(Command{QStringLiteral("menu查找重复文件"), [this] { open(); },
                                    /*whileBusy=*/false,
                                    [this] { return !catalogue_.checkedPaths().empty(); }});
}

DuplicateCommands::~DuplicateCommands() {
    // Does nothing when the window is already gone, as the QPointer is then null.
    delete window_.data();
}

DuplicatesWindow* DuplicateCommands::open() {
    if (!window_) {
        window_ = new DuplicatesWindow(
            context_, [this] { return catalogue_.checkedPaths(); }, owner_);
        window_->setAttribute(Qt::WA_DeleteOnClose);
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
    return window_;
}

}  // namespace foldrune
