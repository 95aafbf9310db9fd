// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/BrowseForFolder.h"

#include <gtest/gtest.h>

#include <optional>

#include "TestDir.h"

namespace foldrune {
namespace {

using test::TestDir;

// Answers every request with one scripted result and remembers what it was asked.
class ScriptedPicker : public FolderPicker {
  public:
    // The answer has three cases the tests rely on: a path for a choice, an empty string for a
    // cancelled dialog, and nullopt for one that was not shown.
    explicit ScriptedPicker(std::optional<std::string> answer) : answer_(std::move(answer)) {}
    std::optional<std::string> pickFolder(QObject* owner, const std::string& start,
                                          const std::string& title) override {
        ++calls;
        lastOwner = owner;
        lastStart = start;
        lastTitle = title;
        return answer_;
    }
    // Save requests are neither counted nor recorded, so calls and the last values speak of folder
    // requests alone.
    std::optional<std::string> pickSaveFile(QObject*, const std::string&, const std::string&,
                                            const std::string&) override {
        return std::nullopt;
    }
    int calls = 0;
    // Kept only to compare addresses; it must not be dereferenced, since a test may pass a pointer
    // that is no real QObject.
    QObject* lastOwner = nullptr;
    std::string lastStart, lastTitle;

  private:
    std::optional<std::string> answer_;
};

// A trailing separator on the start does not change its parent: data/photos and data/photos/ both
// give data/. When the parent is missing the result is the root, not the nearest ancestor that
// exists, so data/photos/deeper/still/ does not fall back to data/photos/.
TEST(PickerStartFolder, SelectsTheParentOfAnExistingFolderElseTheRoot) {
    TestDir dir;
    dir.mkdir("data/photos");
    const std::string data = dir / "data/";
    const struct {
        std::string start;
        std::string expected;
    } cases[] = {
        {"", "/"},
        {"    ", "/"},
        {"/", "/"},
        {dir / "data/photos", data},
        {dir / "data/photos/", data},
        {dir / "data/photos/deeper/still/", "/"},  // the parent .../deeper/ is missing
        {dir / "data", dir.path() + "/"},
        {dir / "gone/x", "/"},
        {" " + (dir / "data/photos"), "/"},  // spaces are part of the name
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pickerStartFolder(c.start), c.expected) << "start: '" << c.start << "'";
    }
}

// A separator is added only where one is missing, and blanks are not trimmed: a cancelled start of
// two spaces comes back as two spaces and a slash.
TEST(BrowseValue, EndsWithOneSeparatorAndFallsBackToTheStart) {
    const struct {
        std::string start, chosen, expected;
    } cases[] = {
        {"/data/photos", "/data/photos", "/data/photos/"},
        {"/data", "/", "/"},  // the root keeps its single separator
        {"/data", "/srv/x/", "/srv/x/"},
        {"/data", "", "/data/"},  // cancelled
        {"/data/", "", "/data/"},
        {"", "", "/"},  // cancelled with nothing before
        {"  ", "", "  /"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(browseValue(c.start, c.chosen), c.expected) << c.start << " | " << c.chosen;
    }
}

TEST(BrowseForFolder, AsksThePickerAtTheDerivedFolderWithTheTitle) {
    TestDir dir;
    dir.mkdir("data/photos");
    ScriptedPicker picker(dir / "data/photos");
    QObject* owner = reinterpret_cast<QObject*>(&picker);  // only passed through, never used
    EXPECT_EQ(BrowseForFolder(picker, owner, dir / "data/photos", "请选择要搜索的目录:"),
              dir / "data/photos/");
    EXPECT_EQ(picker.lastStart, dir / "data/");
    EXPECT_EQ(picker.lastTitle, "请选择要搜索的目录:");
    // The owner is a non-null address, so a dropped owner would show here as the initial nullptr.
    EXPECT_EQ(picker.lastOwner, owner);
}

// The folder alone cannot tell the cases apart: with an empty start, cancelling and choosing the
// root both give "/", and only the nothing flag differs.
TEST(BrowseFolder, TellsNothingChosenFromTheRoot) {
    const struct {
        std::optional<std::string> answer;
        std::string start;
        std::string folder;
        bool nothing;
    } cases[] = {
        {"", "", "/", true},                        // cancelled, nothing browsed before
        {"/", "", "/", false},                      // the root chosen
        {"", "/srv/a", "/srv/a/", false},           // cancelled: the start comes back
        {std::nullopt, "/srv/a", "/srv/a", false},  // not shown: the start unchanged
        {std::nullopt, "", "", true},
    };
    for (const auto& c : cases) {
        // A new picker for each row starts calls at zero, so the count below covers one request.
        ScriptedPicker picker(c.answer);
        const Browsed b = browseFolder(picker, nullptr, c.start, "t");
        EXPECT_EQ(b.folder, c.folder) << c.start;
        EXPECT_EQ(b.nothing, c.nothing) << c.start;
        EXPECT_EQ(picker.calls, 1);
    }
}

}  // namespace
}  // namespace foldrune
