// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

#include "duplicates/ui/DuplicatesWindow.h"

class QWidget;

namespace foldrune {

class AppContext;
class Catalogue;

// The command menu查找重复文件: opens the duplicates window over the checked catalogue folders, or
// brings the open one to the front. Not available while another operation runs.
class DuplicateCommands : public QObject {
    Q_OBJECT
  public:
    DuplicateCommands(AppContext& context, Catalogue& catalogue, QWidget* owner, QObject* parent = nullptr);
    ~DuplicateCommands() override;

    DuplicatesWindow* open();
    DuplicatesWindow* window() const { return window_; }

  private:
    AppContext& context_;
    Catalogue& catalogue_;
    QWidget* owner_;
    QPointer<DuplicatesWindow> window_;
};

}  // namespace foldrune
