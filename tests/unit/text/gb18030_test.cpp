// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Gb18030.h"

#include <gtest/gtest.h>

#include <string>

namespace foldrune {
namespace {

using namespace std::string_literals;

TEST(Gb18030, DecodesCodePage936FilesAndReplacesBadBytes) {
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"", ""},
        {"1|abc|/x/\r\n", "1|abc|/x/\r\n"},
        {"\xD6\xD0\xCE\xC4", "中文"},
        {"\x80", "€"},      // code page 936's single-byte euro sign
        {"\xA2\xE3", "€"},  // the GB18030 euro sign
        {"a\x80"
         "b\x80",
         "a€b€"},
        {"\x81\x30\x81\x30", "\u0080"},  // four-byte form
        {"\x94\x39\xFC\x36", "😀"},
        {"a\xFF"
         "b",
         "a\uFFFDb"},
        {"\x81", "\uFFFD"},  // lead byte cut off at the end
        {"\x81\x30\x81",
         "\uFFFD"
         "0\uFFFD"},
        {"\x81\r\n", "\uFFFD\r\n"},  // a bad lead does not swallow the line end
        {"a\0b"s, "a\0b"s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeGb18030(c.bytes), c.text) << testing::PrintToString(c.bytes);
}

TEST(Gb18030, EncodesUtf8AndReplacesInvalidBytes) {
    EXPECT_EQ(encodeGb18030("1|中文|/x/\r\n"), "1|\xD6\xD0\xCE\xC4|/x/\r\n");
    EXPECT_EQ(encodeGb18030("€😀"), "\xA2\xE3\x94\x39\xFC\x36");
    EXPECT_EQ(encodeGb18030("a\xFF"
                            "b"),
              "a\x84\x31\xA4\x37"
              "b");
    // An encoded surrogate is three bad bytes; a well-formed character never splits.
    EXPECT_EQ(encodeGb18030("\xED\xA0\x80"), "\x84\x31\xA4\x37\x84\x31\xA4\x37\x84\x31\xA4\x37");
    EXPECT_EQ(encodeGb18030("a\0b"s), "a\0b"s);
}

TEST(Gb18030, TextFilesAreReadAsUtf8WhenTheyAreUtf8Throughout) {
    const struct {
        const char* what;
        std::string bytes;
        std::string text;
        bool replaced;
    } cases[] = {
        {"ASCII", "1|a|/x/\r\n", "1|a|/x/\r\n", false},
        {"GB18030", "1|\xD5\xD5\xC6\xAC|/x/\r\n", "1|照片|/x/\r\n", false},
        {"code page 936's euro sign", "\x80", "€", false},
        {"UTF-8", "1|照片|/x/\n", "1|照片|/x/\n", false},
        {"UTF-8 with a byte-order mark",
         "\xEF\xBB\xBF"
         "1|照片|/x/",
         "1|照片|/x/", false},
        // Not UTF-8 throughout: read as GB18030, which pairs the bytes differently.
        {"UTF-8 but for one byte", "1|照片\xFF|/x/", "1|鐓\u0445墖\uFFFD|/x/", true},
        {"GB18030 with a bad byte", "\xD6\xD0\xFF", "中\uFFFD", true},
    };
    for (const auto& c : cases) {
        const DecodedText decoded = decodeTextFile(c.bytes);
        EXPECT_EQ(decoded.text, c.text) << c.what;
        EXPECT_EQ(decoded.replaced, c.replaced) << c.what;
    }
}

TEST(Gb18030, EveryUnicodeCharacterSurvivesARoundTrip) {
    std::string utf8;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (c >> 12));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | (c >> 18));
            utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    const std::string encoded = encodeGb18030(utf8);
    EXPECT_TRUE(decodeGb18030(encoded) == utf8);
}

// Where glibc's table and the standard's differ, the standard's codes are written and read, in
// runs of other text and next to bad bytes.
TEST(Gb18030, CodesWhereGlibcDiffersFromTheStandard) {
    const struct {
        const char* text;
        std::string bytes;
    } cases[] = {
        {"\uE816", "\xFE\x51"},  // a private-use character code page 936 writes as FE51
        {"\uE855", "\xFE\x91"},
        {"\U00020087", "\x95\x32\x90\x31"},  // the Extension B character glibc gives FE51
        {"\U000241FE", "\x96\x35\xB6\x30"},
        {"\uE78D", "\x84\x31\x82\x36"},  // a private-use character glibc has no code for
        {"中\uE83B文\uE83B", "\xD6\xD0\xFE\x76\xCE\xC4\xFE\x76"},
        {"a\uE816/\U00020087|", "a\xFE\x51/\x95\x32\x90\x31|"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodeGb18030(c.text), c.bytes) << c.text;
        EXPECT_EQ(decodeGb18030(c.bytes), c.text) << c.text;
    }
    // FE51 is read as a code only where a code starts: here FE is the second byte of D6FE.
    EXPECT_EQ(decodeGb18030("\xD6\xFE\x51"),
              "\u7B51"
              "Q");
    EXPECT_EQ(decodeGb18030("\xFF\xFE\x51"), "\uFFFD\uE816");
}

TEST(Gb18030, CharacterLengthFollowsTheLeadAndSecondByte) {
    const std::string bytes = "a\xD6\xD0\x81\x30\x81\x30\xFF";
    EXPECT_EQ(gb18030CharLength(bytes, 0), 1u);
    EXPECT_EQ(gb18030CharLength(bytes, 1), 2u);
    EXPECT_EQ(gb18030CharLength(bytes, 3), 4u);
    EXPECT_EQ(gb18030CharLength(bytes, 7), 1u);
}

}  // namespace
}  // namespace foldrune
