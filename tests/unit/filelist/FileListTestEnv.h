// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "RecordingSink.h"
#include "TestZone.h"
#include "base/Progress.h"

namespace foldrune::test {}  // namespace foldrune::test
