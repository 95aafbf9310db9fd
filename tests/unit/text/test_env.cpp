// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "TestZone.h"

namespace {

// Before the first test: the fixed zone of the local-clock texts.
class TextEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        ::setenv("TZ", foldrune::test::kTestZone, 1);
        ::tzset();
    }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new TextEnvironment);

}  // namespace
