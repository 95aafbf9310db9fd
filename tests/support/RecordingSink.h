// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Progress.h"

namespace foldrune::test {

// Keeps every status text and adds up the counts, and raises the stop flag when a chosen one is shown.
class RecordingSink final : public ProgressSink {
  public:
    explicit RecordingSink(std::atomic<bool>& stop) : stop_(stop) {}
    void status(std::string_view text) override {
        texts.emplace_back(text);
        if (!stopAt.empty() && text == stopAt)
            stop_.store(true);
    }
    void counted(std::uint32_t folders, std::uint32_t files) override {
        foldersCounted += folders;
        filesCounted += files;
    }
    std::vector<std::string> texts;
    std::string stopAt;  // raise the flag when this text is shown
    std::uint64_t foldersCounted = 0, filesCounted = 0;

  private:
    std::atomic<bool>& stop_;
};

}  // namespace foldrune::test
