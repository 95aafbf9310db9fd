// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <string>

#include "shell/SettingsStore.h"

namespace foldrune::test {

// Settings kept in memory.
class MemorySettings : public SettingsStore {
  public:
    std::string value(const std::string& section, const std::string& key,
                      const std::string& fallback) const override {
        // Section "a" and key "b" are looked up as "a/b", the form a test must use when it fills
        // or reads values directly.
        auto it = values.find(section + "/" + key);
        // A key stored with an empty value answers the empty string, not fallback.
        return it == values.end() ? fallback : it->second;
    }
    bool setValue(const std::string& section, const std::string& key, const std::string& value) override {
        values[section + "/" + key] = value;
        return true;
    }
    std::map<std::string, std::string> values;
};

}  // namespace foldrune::test
