// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <deque>
#include <functional>

class QMenu;
class QWidget;

namespace foldrune {

class JobRunner;

// One command of a window: what its menu item (found by design name) runs.
struct Command {
    QString name;               // the menu item's design name, its objectName
    std::function<void()> run;  // the handler
    bool whileBusy = false;     // available while a long operation runs
    // Further condition for the item to be enabled (a selection, say); none: always.
    std::function<bool()> enabledWhen;
};

// The commands of a window, registered by its command groups. The window binds its menus to the
// table once (bindMenus); a command added later is wired when it is added.
class CommandTable : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    void add(Command command);
    void add(const char* name, std::function<void()> run, bool whileBusy = false);
    const Command* find(const QString& name) const;

  Q_SIGNALS:
    void added(const QString& name);

  private:
    std::deque<Command> rows_;
};

// Wires every menu item below owner (a QAction with an objectName and no submenu) to the command
// of the same name and keeps it enabled exactly when it has a command, its condition holds, and no
// job runs unless the command is available while one does. Item states are refreshed when a job
// starts or ends and when a menu is about to show. Items without a command stay disabled.
void bindMenus(QWidget* owner, CommandTable& table, JobRunner& jobs);

// Refreshes the enabled state of the items below owner now (after a selection changed, say).
void refreshMenus(QWidget* owner);

}  // namespace foldrune
