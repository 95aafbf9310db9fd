// SPDX-License-Identifier: GPL-3.0-or-later
// The order of texts in the lists: the zh_CN collation with letter case ignored, digits read as
// numbers and Chinese by pinyin, the same as QCollator's, through sort keys and through compare.
#include "text/Collation.h"

#include <gtest/gtest.h>
#include <unicode/ucol.h>

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <numeric>
#include <random>

#include "text/AsciiSortKeys.h"

namespace foldrune {
namespace {

std::vector<std::string> collated(const std::vector<std::string>& texts, bool descending = false) {
    std::vector<std::string> out;
    for (std::uint32_t i :
         collatedOrder(texts.size(), descending, [&](std::size_t i, std::string&text) { text = texts[i]; }))
        out.push_back(texts[i]);
    return out;
}

// Each row: texts in the order a Chinese reader expects them, from a shuffled list.
TEST(Collation, OrdersTextsAsAChineseReaderExpects) {
    const struct {
        const char* what;
        std::vector<std::string> shuffled, expected;
    } cases[] = {
        {"letter case ignored",
         {"Cherry", "apple2", "banana", "Apple"},
         {"Apple", "apple2", "banana", "Cherry"}},
        {"digits by value", {"file10", "file9", "file1", "file09x"}, {"file1", "file9", "file09x", "file10"}},
        {"numbers alone", {"100", "9", "10", "1,000"}, {"1,000", "9", "10", "100"}},
        {"Chinese by pinyin",
         {"中国", "阿姨", "香蕉", "报告", "苹果"},
         {"阿姨", "报告", "苹果", "香蕉", "中国"}},
        {"Chinese before Latin letters, digits first", {"b", "阿", "1"}, {"1", "阿", "b"}},
        {"a toned vowel (pinyin) just before the plain one", {"ebd", "ebc", "ébc"}, {"ébc", "ebc", "ebd"}},
        {"spaces and punctuation before letters", {"ab", "a b", "a_b"}, {"a b", "a_b", "ab"}},
        {"the empty text first", {"a", "", "0"}, {"", "0", "a"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(collated(c.shuffled), c.expected) << c.what;
}

// Texts that collate equal keep their order, ascending and descending.
TEST(Collation, EqualTextsKeepTheirOrder) {
    const std::vector<std::string> texts{"File9", "b", "file9", "FILE9"};
    EXPECT_EQ(collated(texts), (std::vector<std::string>{"b", "File9", "file9", "FILE9"}));
    EXPECT_EQ(collated(texts, true), (std::vector<std::string>{"File9", "file9", "FILE9", "b"}));
    EXPECT_EQ(collatedRanks(texts), (std::vector<std::uint32_t>{1, 0, 1, 1}));
}

// Sort keys, compare and QCollator agree on every pair, malformed UTF-8 and long texts included;
// a list long enough to make its keys on several threads orders as a short one.
TEST(Collation, KeysCompareAndQCollatorAgree) {
    std::vector<std::string> texts{"Apple",
                                   "apple",
                                   "报告 3",
                                   "报告10",
                                   "报告3",
                                   "数据 表",
                                   "Zeta",
                                   "zeta2",
                                   "é",
                                   "e",
                                   "_x",
                                   "-y",
                                   " z",
                                   "名\xff字",
                                   "\xe4\xb8",
                                   "",
                                   std::string(3000, 'x') + "1",
                                   std::string(3000, 'x') + "02"};
    QCollator qt{QLocale(QLocale::Chinese, QLocale::China)};
    qt.setNumericMode(true);
    qt.setCaseSensitivity(Qt::CaseInsensitive);
    const Collation& ours = threadCollation();
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const std::string& a : texts) {
        for (const std::string& b : texts) {
            std::string ka, kb;
            ours.appendKey(a, ka);
            ours.appendKey(b, kb);
            const int byKeys = sign(ka.compare(kb));
            EXPECT_EQ(byKeys, sign(ours.compare(a, b))) << a << " | " << b;
            EXPECT_EQ(byKeys, sign(qt.compare(QString::fromUtf8(a), QString::fromUtf8(b))))
                << a << " | " << b;
            EXPECT_EQ(ka.find('\0'), ka.size() - 1);
        }
    }

    std::vector<std::string> many;
    for (int i = 0; i < 60000; ++i)
        many.push_back(texts[static_cast<std::size_t>(i * 7) % texts.size()] + std::to_string(i % 1000));
    std::vector<std::uint32_t> expected(many.size());
    std::iota(expected.begin(), expected.end(), 0u);
    std::stable_sort(expected.begin(), expected.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return ours.compare(many[a], many[b]) < 0; });
    EXPECT_EQ(collatedOrder(many.size(), false, [&](std::size_t i, std::string& text) { text = many[i]; }),
              expected);
}

// Plain-ASCII texts are keyed without ICU's general machinery: the keys are ICU's own, byte for
// byte, for names of every shape (numbers of every length and encoding, leading zeros, punctuation,
// long runs), and they order against the keys of other texts as compare does.
TEST(Collation, PlainAsciiKeysAreTheCollatorsOwn) {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open("zh_CN", &status);
    ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(collator, UCOL_STRENGTH, UCOL_SECONDARY, &status);
    ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    ASSERT_TRUE(U_SUCCESS(status));
    const AsciiSortKeys ascii(collator);
    ASSERT_TRUE(ascii.usable());

    std::mt19937_64 random(7);
    const std::string alphabet = " !#$%&'()+,-.;=@[]^_`{}~aAbBxyzZ0123456789";
    const auto randomText = [&] {
        std::string text;
        const std::size_t length = random() % 24;
        for (std::size_t i = 0; i < length; ++i) {
            if (random() % 6 == 0)  // a number of up to 40 digits, leading zeros and zero pairs likely
                text += std::string(random() % 3, '0') + std::to_string(random() >> (random() % 64)) +
                        std::string(random() % 5, '0');
            else
                text.push_back(alphabet[random() % alphabet.size()]);
        }
        return text;
    };
    std::string ours;
    std::vector<std::uint8_t> theirs(4096);
    for (int i = 0; i < 200000; ++i) {
        const std::string text = randomText();
        const std::u16string chars(text.begin(), text.end());
        const int32_t length = ucol_getSortKey(collator, reinterpret_cast<const UChar*>(chars.data()),
                                               static_cast<int32_t>(chars.size()), theirs.data(),
                                               static_cast<int32_t>(theirs.size()));
        ours.clear();
        ASSERT_TRUE(ascii.append(text, ours)) << text;
        ASSERT_EQ(ours,
                  std::string(reinterpret_cast<const char*>(theirs.data()), static_cast<std::size_t>(length)))
            << text;
    }
    ucol_close(collator);

    // Texts the fast keys leave to ICU: control characters, non-ASCII, more digits than a segment.
    for (const std::string& text : {std::string("a\tb"), std::string("résumé"), std::string(255, '7')}) {
        ours.clear();
        EXPECT_FALSE(ascii.append(text, ours)) << text;
        EXPECT_TRUE(ours.empty());
    }

    // Mixed with texts that ICU keys, the order is compare's.
    std::vector<std::string> texts;
    for (int i = 0; i < 3000; ++i)
        texts.push_back(randomText() + (i % 3 == 0 ? "报告" : i % 3 == 1 ? "é" : ""));
    const Collation& collation = threadCollation();
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    std::vector<std::string> keys(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        collation.appendKey(texts[i], keys[i]);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = i % 7; j < texts.size(); j += 7)
            ASSERT_EQ(sign(keys[i].compare(keys[j])), sign(collation.compare(texts[i], texts[j])))
                << texts[i] << " | " << texts[j];
    }
}

}  // namespace
}  // namespace foldrune
