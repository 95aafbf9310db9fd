// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one scenario of the crash tests with the program's own logic, no windows, so that the test
// can kill it at any moment. It writes "go" on its standard output once the work starts and a
// summary line when it ends.
//
//   foldrune_crash_driver save-catalogue LISTFILE ROWS SAVES
//   foldrune_crash_driver save-history HISTORYFILE SAVES      (the history, then the settings)
//   foldrune_crash_driver move SOURCEFOLDER DESTINATION POLICY (every file of the folder, sorted)
//   foldrune_crash_driver trash FOLDER                         (every entry of the folder, sorted)
//   foldrune_crash_driver empty-delete PARENT                  (the empty-subfolders window's delete)

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Versions.h"
#include "catalogue/ListFile.h"
#include "copymove/MoveRun.h"
#include "fs/Trash.h"
#include "report/ReportList.h"
#include "shell/SettingsStore.h"
#include "subfolders/SubfolderList.h"
#include "subfolders/SubfolderScan.h"

namespace {

using namespace foldrune;

// Runs the one scenario that the arguments pick, as a process that can be killed from outside.
// Each scenario prepares its input first, says "go", does the work and then reports its counts in
// one line. Because the preparation comes before "go", a kill timed from that line lands in the
// work itself. The save scenarios also show failures in the exit status, while the others leave
// them to the summary line.
void say(const std::string& line) {
    // The line goes straight to the descriptor in one write call, past any stdio buffer, so "go"
    // is out before the work begins and is not lost in a kill.
    const std::string text = line + "\n";
    (void)!::write(STDOUT_FILENO, text.data(), text.size());
}

// Full paths in byte order, since readdir promises no order and the runs should take the entries
// in the same one. A folder that cannot be opened gives an empty list.
std::vector<std::string> sortedEntries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..")
                names.push_back(folder + "/" + name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

int saveCatalogue(const std::string& listFile, std::size_t rows, int saves) {
    // Both versions are built before "go", so the time after it is spent on saving.
    const std::unique_ptr<Catalogue> versions[2] = {crash::catalogueVersion(0, rows),
                                                    crash::catalogueVersion(1, rows)};
    say("go");
    int failed = 0;
    // Starts with version 1, so the first save changes a file that holds version 0. An even number
    // of saves ends on version 0 again, which the tests count on for a run that was not killed.
    for (int i = 1; i <= saves; ++i)
        failed += !保存文件夹列表到文件(*versions[i % 2], listFile).saved;
    say("saved " + std::to_string(saves) + " failed " + std::to_string(failed));
    return failed == 0 ? 0 : 1;
}

int saveHistory(const std::string& historyFile, int saves) {
    const std::unique_ptr<SettingsStore> store = userSettings();
    say("go");
    int failed = 0;
    // The two files are written in turn, so a kill between them can leave the history one version
    // ahead of the settings.
    for (int i = 1; i <= saves; ++i) {
        failed += !SaveComboList(crash::historyVersion(i % 2), historyFile);
        failed += !saveMoveSettings(*store, crash::settingsVersion(i % 2));
    }
    say("saved " + std::to_string(saves) + " failed " + std::to_string(failed));
    return failed == 0 ? 0 : 1;
}

int move(const std::string& sourceFolder, const std::string& destination, const std::string& policy) {
    // The policy comes as the number the caller wrote with std::to_string; text that
    // policyFromIndex does not accept falls back to the default policy.
    MoveRequest request{sortedEntries(sourceFolder), destination + "/",
                        policyFromIndex(policy).value_or(kDefaultPolicy), true};
    // Nothing sets this flag, so the move ends by finishing or by the kill.
    const std::atomic<bool> stop{false};
    say("go");
    const MoveSummary s = runMove(request, stop);
    say("considered " + std::to_string(s.considered) + " placed " + std::to_string(s.placed) + " removed " +
        std::to_string(s.removed) + " failed " + std::to_string(s.failed));
    return 0;
}

int trash(const std::string& folder) {
    const std::vector<std::string> items = sortedEntries(folder);
    say("go");
    std::size_t trashed = 0;
    // One item after the other, so a kill interrupts the delete of a single item at most.
    for (const std::string& item : items)
        trashed += DeleteToRecycleBin(item);
    say("trashed " + std::to_string(trashed) + " of " + std::to_string(items.size()));
    return 0;
}

int emptyDelete(const std::string& parent) {
    const std::atomic<bool> stop{false};
    NullProgress progress;
    TextReportList lv1({ColumnSpec{"文件夹"}});
    // The search and the filling of the list come before "go", so the kills fall into the delete.
    listFolders(lv1, findEmptySubfolders(parent + "/", stop, progress).folders, parent + "/");
    lv1.selectAll(true);
    say("go");
    // Counted before the delete gets the list, so that the summary compares the removed folders
    // with all those that were selected.
    const std::size_t rows = lv1.count();
    const std::size_t removed =
        deleteSelectedFolders(lv1, [](const std::string& folder) { return trashEmptyFolder(folder) == 0; });
    say("removed " + std::to_string(removed) + " of " + std::to_string(rows));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The scenario is picked by its name and its exact number of arguments, so a missing or extra
    // one ends in the usage line. ROWS and SAVES must be numbers, as std::stoul and std::stoi
    // throw on other text.
    const std::vector<std::string> a(argv + 1, argv + argc);
    if (a.size() == 4 && a[0] == "save-catalogue")
        return saveCatalogue(a[1], std::stoul(a[2]), std::stoi(a[3]));
    if (a.size() == 3 && a[0] == "save-history")
        return saveHistory(a[1], std::stoi(a[2]));
    if (a.size() == 4 && a[0] == "move")
        return move(a[1], a[2], a[3]);
    if (a.size() == 2 && a[0] == "trash")
        return trash(a[1]);
    if (a.size() == 2 && a[0] == "empty-delete")
        return emptyDelete(a[1]);
    std::fputs("usage: see the comment at the top of crash_driver.cpp\n", stderr);
    // Differs from the 1 that a scenario with failed saves returns.
    return 2;
}
