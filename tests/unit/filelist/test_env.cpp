// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "FileListTestEnv.h"
#include "filelist/FileTypes.h"
#include "filelist/IconCache.h"

namespace {

// Before the first test: a fixed zone, the offscreen platform (icons need a GUI application) and
// Chinese type descriptions.
class FileListEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        ::setenv("TZ", foldrune::test::kTestZone, 1);
        ::tzset();
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "foldrune_filelist_tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QGuiApplication>(argc, argv);
        foldrune::chooseIconTheme();
        foldrune::useChineseTypeNames();
    }
    void TearDown() override { app_.reset(); }

  private:
    std::unique_ptr<QGuiApplication> app_;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new FileListEnvironment);

}  // namespace
