// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FakePrompter.h"
#include "FakeUserAccounts.h"
#include "MemorySettings.h"
#include "base/StopFlag.h"
#include "context/AppContext.h"
#include "filelist/FileTypes.h"
#include "filelist/IconCache.h"
#include "shell/Clipboard.h"
#include "shell/Desktop.h"
#include "shell/FolderPicker.h"
#include "shell/SettingsStore.h"

class QObject;

namespace foldrune::test {

// Answers the pickers with set answers and records what they were asked.
class FakePicker : public FolderPicker {
  public:
    std::optional<std::string> pickFolder(QObject* owner, const std::string& start,
                                          const std::string& title) override {
        owners.push_back(owner);
        starts.push_back(start);
        titles.push_back(title);
        return answer;
    }
    std::optional<std::string> pickSaveFile(QObject* owner, const std::string& start,
                                            const std::string& title,
                                            const std::string& /*filter*/) override {
        owners.push_back(owner);
        starts.push_back(start);
        titles.push_back(title);
        return saveAnswer;
    }
    std::optional<std::string> answer;
    std::optional<std::string> saveAnswer;
    std::vector<QObject*> owners;
    std::vector<std::string> starts, titles;
};

// Records what would have been handed to the desktop.
class FakeDesktop : public DesktopOpener {
  public:
    bool open(const std::string& path) override {
        opened.push_back(path);
        return true;
    }
    TextOpen openAsText(const std::string& path) override {
        openedAsText.push_back(path);
        return textOpen;
    }
    bool openUrl(const std::string& address) override {
        openedUrls.push_back(address);
        return true;
    }
    std::vector<std::string> opened, openedAsText;
    TextOpen textOpen = TextOpen::Started;  // what openAsText answers
    std::vector<std::string> openedUrls;
};

// Keeps what would have gone to the clipboard.
class FakeClipboard : public Clipboard {
  public:
    bool setFiles(const std::vector<std::string>& paths) override {
        files = paths;
        return accept;
    }
    bool setText(const std::string& value) override {
        text = value;
        return accept;
    }
    bool accept = true;
    std::vector<std::string> files;
    std::string text;
};

// The application context as main() builds it, with fakes for the outside world: message boxes
// answered by the prompter, a process end that only records that it was asked for, and the
// status text taking a walk's newest text at every turn of the event loop. The user database holds
// no account: the special-folder commands find the running user's $HOME alone.
struct TestContext {
    FakePrompter prompter;
    FakePicker picker;
    FakeDesktop desktop;
    FakeClipboard clipboard;
    MemorySettings settings;
    FakeUserAccounts users;
    bool ended = false;
    AppContext context;

    explicit TestContext(int statusIntervalMs = 0)
        : context(AppServices{prompter, picker, desktop, clipboard, settings, [this] { ended = true; }, gStop,
                              statusIntervalMs, &users}) {
        static const bool chosen = [] {
            chooseIconTheme();
            useChineseTypeNames();
            return true;
        }();
        (void)chosen;
    }
};

}  // namespace foldrune::test
