// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/ui/SpecialFolderCommands.h"

#include <cstdlib>
#include <memory>

#include "catalogue/Catalogue.h"
#include "catalogue/ListFileFormat.h"
#include "catalogue/SpecialFolders.h"
#include "context/AppContext.h"
#include "fs/FileSystem.h"
#include "fs/Paths.h"
#include "shell/Prompter.h"
#include "text/Translate.h"

namespace foldrune {

namespace {

// Registers a menu handler for each entry of specialFolderCommands() and runs it as a job in two
// halves. The worker half looks up the user profiles and builds the rows without touching the
// catalogue. The completion, back on the interface thread, passes over duplicates, counts rows the
// list file cannot hold, appends the rest and reports. The halves share the rows vector, which the
// completion reads once the work has returned.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The running system as the commands see it: the running user's own home and user-dirs file.
ProfileSystem runningSystem() {
    ProfileSystem system;
    system.ownHome = fs::withoutTrailingSlash(environment("HOME"));
    const std::string config = environment("XDG_CONFIG_HOME");
    // A relative value is ignored, as the XDG rules ask, and ownUserDirs then keeps its default.
    if (!config.empty() && config.front() == '/')
        system.ownUserDirs = config + "/user-dirs.dirs";
    return system;
}

}  // namespace

bool fitsListFileLine(const std::string& description, const std::string& path) {
    return listFileCanHold(description) && listFileCanHold(path);
}

SpecialFolderCommands::SpecialFolderCommands(AppContext& context, Catalogue& catalogue,
                                             AutoSize autoSizeColumns, QObject* parent)
    : QObject(parent),
      context_(context),
      catalogue_(catalogue),
      autoSizeColumns_(std::move(autoSizeColumns)) {
    for (const SpecialFolderCommand& command : specialFolderCommands()) {
        // The handler keeps a reference to the table entry, so the entries have to outlive the
        // registered command.
        context_.commands().add(command.menu, [this, &command] { run(command); });
    }
}

bool SpecialFolderCommands::run(const SpecialFolderCommand& command) {
    if (context_.busy())
        return false;
    // Lowered after the busy check: doing it earlier would cancel a stop meant for the job still
    // running.
    context_.beginCommand();
    // Shared because the work fills the vector and the completion, a separate closure, reads it
    // later.
    auto rows = std::make_shared<std::vector<SpecialFolderRow>>();
    const ProfileSystem system = runningSystem();
    std::atomic<bool>& stop = context_.stopFlag();
    const UserAccounts& users = context_.users();
    const bool started = context_.jobs().start(
        [rows, system, &users, &stop, &command] {
            const FolderTest exists = [](const std::string& path) { return fs::FolderExists(path); };
            const std::vector<UserProfile> mUserProfiles =
                EnumUserProfiles(users, system.ownHome, exists, stop);
            *rows = specialFolderRows(command, mUserProfiles, system, exists);
        },
        [this, rows, &command] {
            std::size_t unfit = 0;
            for (SpecialFolderRow& row : *rows) {
                // Tested before the fit, so a row already catalogued never counts as unfit. With
                // three rows, one a duplicate and one holding a "|", one is appended and unfit is
                // 1.
                if (在LV2中查找重复(catalogue_, row.path))
                    continue;
                if (!fitsListFileLine(row.description, row.path)) {
                    ++unfit;
                    continue;
                }
                catalogue_.appendFolder(std::move(row.description), std::move(row.path), false);
            }
            if (autoSizeColumns_)
                autoSizeColumns_();
            context_.prompter().information(specialFolderCompletion(command, unfit));
        });
    return started;
}

}  // namespace foldrune
