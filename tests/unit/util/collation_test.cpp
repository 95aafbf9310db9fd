// The order of texts in the lists: the zh_CN collation with letter case ignored, digits read as
// numbers and Chinese by pinyin, the same as QCollator's, through sort keys and through compare.
#include "util/Collation.h"

#include <gtest/gtest.h>

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <numeric>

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

}  // namespace
}  // namespace foldrune
