#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "RecordingSink.h"
#include "util/Progress.h"

namespace foldrune::test {

// The zone every file-list test runs in (set before the first test): Central European time, with
// its summer time, so local-clock arithmetic is exercised across a zone change.
inline constexpr const char* kTestZone = "CET-1CEST,M3.5.0,M10.5.0/3";

}  // namespace foldrune::test
