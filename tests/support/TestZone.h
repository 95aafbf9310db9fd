// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace foldrune::test {

// The zone the tests of local-clock texts run in (set before the first test): Central European
// time, with its summer time, so local-clock arithmetic is exercised across a zone change.
inline constexpr const char* kTestZone = "CET-1CEST,M3.5.0,M10.5.0/3";

}  // namespace foldrune::test
