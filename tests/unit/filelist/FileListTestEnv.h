#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "util/Progress.h"

namespace foldrune::test {

// The zone every file-list test runs in (set before the first test): Central European time, with
// its summer time, so local-clock arithmetic is exercised across a zone change.
inline constexpr const char* kTestZone = "CET-1CEST,M3.5.0,M10.5.0/3";

// Keeps every status text, and raises the stop flag when a chosen one is shown.
class RecordingSink final : public ProgressSink {
  public:
    explicit RecordingSink(std::atomic<bool>& stop) : stop_(stop) {}
    void status(std::string_view text) override {
        texts.emplace_back(text);
        if (!stopAt.empty() && text == stopAt)
            stop_.store(true);
    }
    std::vector<std::string> texts;
    std::string stopAt;

  private:
    std::atomic<bool>& stop_;
};

}  // namespace foldrune::test
