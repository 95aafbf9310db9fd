// SPDX-License-Identifier: GPL-3.0-or-later
// Texts with values: the placeholders of a translated pattern filled in.
#include <gtest/gtest.h>

#include "text/Translate.h"

using namespace foldrune;

TEST(FillIn, PutsEachValueInItsPlaceOnce) {
    struct Case {
        const char* pattern;
        std::initializer_list<std::string> args;
        const char* expected;
    };
    const Case cases[] = {
        {"%1：%2", {"/a/b.txt", "没有权限"}, "/a/b.txt：没有权限"},
        {"%2 before %1", {"a", "b"}, "b before a"},
        // A value that holds a placeholder of its own is not filled in again.
        {"%1：%2", {"50%2.txt", "x"}, "50%2.txt：x"},
        {"%1 and %1", {"a"}, "a and a"},
        // Placeholders without a value, and a lone %, stay as written.
        {"%1 and %3", {"a"}, "a and %3"},
        {"100%", {"a"}, "100%"},
        {"%1", {}, "%1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fillIn(c.pattern, c.args), c.expected) << c.pattern;
}

TEST(Translated, WithoutATranslationGivesTheSourceText) {
    EXPECT_EQ(translated("foldrune::Trash", "没有权限"), "没有权限");
}
