// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace foldrune {

// The per-user settings store: string values by section and key. The process may end at once
// after a value is written, so every write reaches the disk before it returns.
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    // The value, or fallback when the key is absent.
    virtual std::string value(const std::string& section, const std::string& key,
                              const std::string& fallback) const = 0;
    // False when the value could not be stored.
    virtual bool setValue(const std::string& section, const std::string& key, const std::string& value) = 0;
    // Stores several values of one section as one write, so that a process ended midway leaves all
    // of them or none. By default one setValue each. False when any could not be stored.
    virtual bool setValues(const std::string& section,
                           const std::vector<std::pair<std::string, std::string>>& values);
};

// The store of the running user, under the organisation and application name "Foldrune"
// ($XDG_CONFIG_HOME/Foldrune/Foldrune.ini).
std::unique_ptr<SettingsStore> userSettings();

// Removes what writes of the user's settings file cut short by the end of the process left beside
// it (the file's name, a dot and six letters or digits), unless changed within olderThan, when
// another running copy may still be writing it. Returns how many were removed.
std::size_t removeStaleSettingsTemporaries(std::chrono::seconds olderThan = std::chrono::seconds(60));

}  // namespace foldrune
