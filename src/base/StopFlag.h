// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>

namespace foldrune {

// The process-wide stop flag. Stop buttons raise it; every long command lowers it when it starts;
// the walks test it at their fixed stop points. It is written from the interface thread and read by
// the worker, so it is atomic.
inline std::atomic<bool> gStop{false};

}  // namespace foldrune
