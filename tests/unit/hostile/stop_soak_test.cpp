// SPDX-License-Identifier: GPL-3.0-or-later
// The short form of the random-stop soak (bench/stop_soak.cpp runs the long one): every long
// command on a small generated tree, stopped at random moments a few dozen times.
#include <gtest/gtest.h>

#include "StopSoak.h"
#include "TestDir.h"
#include "TreeGenerator.h"

namespace foldrune {
namespace {

TEST(StopSoak, EveryLongCommandStoppedAtRandomGivesItsDesignedPartialResult) {
    test::TestDir dir;
    test::TreeStats stats;
    std::string error;
    ASSERT_TRUE(test::TreeGenerator(3000, 11, 12).make(dir / "tree", stats, error)) << error;
    test::SoakOptions options;
    options.tree = dir / "tree";
    options.moveArea = dir.mkdir("move");
    options.moveFiles = 60;
    options.stops = 60;  // three per command
    options.seed = 20261215;
    const test::SoakReport report = test::runStopSoak(options);
    EXPECT_EQ(report.stops, 60);
    EXPECT_TRUE(report.faults.empty()) << report.faults.front();
    RecordProperty("cutShort", report.partial);
    RecordProperty("longestStopMs", static_cast<int>(report.longestStopMs));
}

}  // namespace
}  // namespace foldrune
