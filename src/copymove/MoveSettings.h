// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "copymove/SameNamePolicy.h"

namespace foldrune {

class SettingsStore;

// What the move dialog remembers per user, in section "fCopyMove" of the settings store.
struct MoveSettings {
    std::string 目的文件夹;  // the last destination, ending with "/"
    SameNamePolicy policy = kDefaultPolicy;
};

inline constexpr const char* kMoveSection = "fCopyMove";
inline constexpr const char* kFolderKey = "目的文件夹";
inline constexpr const char* kOpIndexKey = "OpIndex";

// The stored values; an absent folder gives the user's home folder (with its "/"), an absent or
// unknown OpIndex policy 4.
MoveSettings loadMoveSettings(const SettingsStore& store);
// Writes both values in one write of the store; false when they could not be stored.
bool saveMoveSettings(SettingsStore& store, const MoveSettings& settings);

// The user's home folder, ending with "/".
std::string defaultDestination();

}  // namespace foldrune
