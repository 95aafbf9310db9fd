// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

namespace foldrune {

// Where a walk reports the folder it is in ("统计目录：" + path and the like). Implementations keep
// only the latest text, so a walk may call it once per folder without flooding the interface.
class ProgressSink {
  public:
    virtual ~ProgressSink() = default;
    virtual void status(std::string_view text) = 0;
    // The walk has reached this many more folders and found this many more files in them. Called
    // once per folder from the walk's thread; a sink adds them up for a progress line.
    virtual void counted(std::uint32_t /*folders*/, std::uint32_t /*files*/) {}
};

// A sink that drops everything, for callers that show no progress.
class NullProgress final : public ProgressSink {
  public:
    void status(std::string_view) override {}
};

}  // namespace foldrune
