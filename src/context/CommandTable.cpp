// SPDX-License-Identifier: GPL-3.0-or-later
#include "context/CommandTable.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include "context/JobRunner.h"

namespace foldrune {

void CommandTable::add(Command command) {
    const QString name = command.name;
    rows_.push_back(std::move(command));
    Q_EMIT added(name);
}

void CommandTable::add(const char* name, std::function<void()> run, bool whileBusy) {
    add(Command{QString::fromUtf8(name), std::move(run), whileBusy, {}});
}

const Command* CommandTable::find(const QString& name) const {
    // The newest registration of a name wins.
    for (auto it = rows_.rbegin(); it != rows_.rend(); ++it) {
        if (it->name == name)
            return &*it;
    }
    return nullptr;
}

namespace {

// Lives as a child of the window whose menus it binds.
class MenuBinding : public QObject {
  public:
    MenuBinding(QWidget* owner, CommandTable& table, JobRunner& jobs)
        : QObject(owner), owner_(owner), table_(&table), jobs_(&jobs) {
        setObjectName(QStringLiteral("menuBinding"));
        for (QAction* item : items()) {
            connect(item, &QAction::triggered, this, [this, item] { run(item->objectName()); });
        }
        for (QMenu* menu : owner_->findChildren<QMenu*>())
            connect(menu, &QMenu::aboutToShow, this, &MenuBinding::refresh);
        connect(&table, &CommandTable::added, this, &MenuBinding::refresh);
        connect(&jobs, &JobRunner::busyChanged, this, &MenuBinding::refresh);
        // A key reaches its item only while the item is enabled; the states are refreshed as the key
        // comes, so a key works exactly when the item would be enabled in its menu now.
        owner_->installEventFilter(this);
        refresh();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == owner_ && event->type() == QEvent::ShortcutOverride)
            refreshKeyed(static_cast<QKeyEvent*>(event));
        return QObject::eventFilter(watched, event);
    }

    void refresh() {
        for (QAction* item : items())
            refreshItem(item);
    }

  private:
    void refreshItem(QAction* item) {
        if (!table_ || !jobs_)
            return;
        const Command* command = table_->find(item->objectName());
        item->setEnabled(command && (!jobs_->busy() || command->whileBusy) &&
                         (!command->enabledWhen || command->enabledWhen()));
    }

    // Refreshes only the items this key stands for: their conditions may look at every row.
    void refreshKeyed(const QKeyEvent* event) {
        const QKeySequence key(
            QKeyCombination(event->modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(event->key())));
        for (QAction* item : items()) {
            if (item->shortcuts().contains(key))
                refreshItem(item);
        }
    }

    QList<QAction*> items() const {
        QList<QAction*> out;
        for (QAction* item : owner_->findChildren<QAction*>()) {
            if (!item->menu() && !item->isSeparator() && !item->objectName().isEmpty())
                out.push_back(item);
        }
        return out;
    }

    void run(const QString& name) {
        const Command* command = table_ ? table_->find(name) : nullptr;
        // A shortcut or a stale menu can still trigger an item the state no longer allows.
        if (!command || (jobs_->busy() && !command->whileBusy) ||
            (command->enabledWhen && !command->enabledWhen()))
            return;
        const auto handler = command->run;
        handler();
    }

    QWidget* owner_;
    QPointer<CommandTable> table_;
    QPointer<JobRunner> jobs_;
};

}  // namespace

void bindMenus(QWidget* owner, CommandTable& table, JobRunner& jobs) {
    new MenuBinding(owner, table, jobs);
}

void refreshMenus(QWidget* owner) {
    for (auto* binding :
         owner->findChildren<QObject*>(QStringLiteral("menuBinding"), Qt::FindDirectChildrenOnly))
        static_cast<MenuBinding*>(binding)->refresh();
}

}  // namespace foldrune
