// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>

#include "context/CommandTable.h"
#include "context/JobRunner.h"
#include "context/StatusText.h"

namespace foldrune {

class BusyPanel;
class Clipboard;
class DesktopOpener;
class FolderPicker;
class Prompter;
class SettingsStore;
class UserAccounts;

// The outside world as the program's commands see it. main() passes the real ones; tests pass
// fakes. The context does not own them.
struct AppServices {
    Prompter& prompter;
    FolderPicker& picker;
    DesktopOpener& desktop;
    Clipboard& clipboard;
    SettingsStore& settings;
    std::function<void()> endProcess;     // ends the process at once
    std::atomic<bool>& stop;              // the process-wide stop flag
    int statusIntervalMs = 100;           // how often status panel 3 takes a walk's newest text
    const UserAccounts* users = nullptr;  // the user database; the system's when none is given
};

// What every window and command group of the program works with: the services above, the one
// background worker, the status text, and the main window's command table. Built once in main()
// and passed down; nothing reaches for a window to find a service.
class AppContext : public QObject {
    Q_OBJECT
  public:
    explicit AppContext(AppServices services, QObject* parent = nullptr);
    ~AppContext() override;

    Prompter& prompter() const { return services_.prompter; }
    FolderPicker& picker() const { return services_.picker; }
    DesktopOpener& desktop() const { return services_.desktop; }
    Clipboard& clipboard() const { return services_.clipboard; }
    SettingsStore& settings() const { return services_.settings; }
    std::atomic<bool>& stopFlag() const { return services_.stop; }
    const UserAccounts& users() const;
    JobRunner& jobs() { return jobs_; }
    StatusText& status() { return status_; }
    CommandTable& commands() { return commands_; }

    bool busy() const { return jobs_.busy(); }
    void endProcess() const;

    // The busy protocol. Every command that starts a long operation begins with beginCommand(),
    // which lowers the stop flag; beginBusy() does that and shows the panel with the command's
    // text. endBusy() hides the panel and writes the completion text, if any, to the status panel.
    void beginCommand();
    void beginBusy(BusyPanel* panel, const QString& text);
    void endBusy(BusyPanel* panel, const QString& completion = {});

  private:
    AppServices services_;
    JobRunner jobs_;
    StatusText status_;
    CommandTable commands_;
};

}  // namespace foldrune
