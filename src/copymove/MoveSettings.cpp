// SPDX-License-Identifier: GPL-3.0-or-later
#include "copymove/MoveSettings.h"

#include <QDir>

#include "fs/Paths.h"
#include "shell/SettingsStore.h"

namespace foldrune {

std::string defaultDestination() {
    return fs::withTrailingSlash(QDir::homePath().toStdString());
}

MoveSettings loadMoveSettings(const SettingsStore& store) {
    MoveSettings settings;
    settings.目的文件夹 = store.value(kMoveSection, kFolderKey, defaultDestination());
    settings.policy = policyFromIndex(store.value(kMoveSection, kOpIndexKey, "4")).value_or(kDefaultPolicy);
    return settings;
}

bool saveMoveSettings(SettingsStore& store, const MoveSettings& settings) {
    // One write for both, so that a kill never leaves the new folder beside the old policy.
    return store.setValues(kMoveSection, {{kFolderKey, settings.目的文件夹},
                                          {kOpIndexKey, std::to_string(static_cast<int>(settings.policy))}});
}

}  // namespace foldrune
