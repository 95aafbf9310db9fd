#include "context/CommandTable.h"

#include <QAction>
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
        refresh();
    }

    void refresh() {
        if (!table_ || !jobs_)
            return;
        const bool busy = jobs_->busy();
        for (QAction* item : items()) {
            const Command* command = table_->find(item->objectName());
            item->setEnabled(command && (!busy || command->whileBusy) &&
                             (!command->enabledWhen || command->enabledWhen()));
        }
    }

  private:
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
