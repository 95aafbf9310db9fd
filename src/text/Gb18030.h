// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The text codec of the program's own text files: GB18030, the superset of code page 936, so that
// every character of a Linux name can be stored and every file written in code page 936 reads back
// the same. Internal text is UTF-8 throughout.
namespace foldrune {

// GB18030 bytes to UTF-8. A single byte 0x80 where a character starts is the euro sign (code page
// 936's own extension). Every byte that starts no valid character becomes U+FFFD and decoding goes
// on with the next byte, so the rest of the text is kept. NUL bytes are kept as they are.
// When replaced is given, it tells whether any U+FFFD was put in for bytes that are no character.
std::string decodeGb18030(std::string_view bytes, bool* replaced = nullptr);

struct DecodedText {
    std::string text;        // UTF-8
    bool replaced = false;   // some bytes were no character and became U+FFFD
    bool utf8 = false;       // the bytes were taken as UTF-8 (not plain ASCII)
    bool undecided = false;  // the bytes read cleanly both ways and the text favours neither reading
};

// How plainly a text reads as writing, summed over its characters that are not ASCII: one of the
// 3755 commonest Chinese characters (GB2312's first level) or a common Chinese punctuation mark
// counts one; a Latin letter with an accent next to an ASCII letter (Café) counts two; another
// Chinese character counts nothing; anything else (Greek, Cyrillic, box drawing, the rare
// characters that one encoding's bytes give when read as the other) counts minus one.
long textPlausibility(std::string_view utf8);

// Which reading of bytes that are valid UTF-8 and clean GB18030 alike the text favours: positive
// for UTF-8, negative for GB18030, 0 when it does not tell (the same score both ways).
long compareTextReadings(std::string_view asUtf8, std::string_view asGb18030);

// The bytes of one of the program's own text files as text. A file that is not valid UTF-8
// throughout is GB18030 (decodeGb18030); one with a UTF-8 byte-order mark is UTF-8, without the
// mark. Bytes that are valid UTF-8 and clean GB18030 alike (图片 in GB18030 is CD BC C6 AC, valid
// UTF-8 for ͼƬ) are read the way whose text reads more plainly (compareTextReadings), and as UTF-8
// when the text does not tell; undecided is then set, for a caller with more to go by. The files
// are always written as GB18030.
DecodedText decodeTextFile(std::string_view bytes);

// UTF-8 to GB18030. Every Unicode character has a GB18030 form; a byte that is not valid UTF-8 is
// written as the GB18030 form of U+FFFD.
std::string encodeGb18030(std::string_view utf8);

// The number of bytes that the GB18030 character starting at bytes[pos] takes (1, 2 or 4), judged
// from its lead and second bytes only; 1 for a byte that starts no multi-byte character.
std::size_t gb18030CharLength(std::string_view bytes, std::size_t pos);

// Whether the bytes are well-formed UTF-8 throughout.
bool isValidUtf8(std::string_view bytes);
// Whether the bytes are made of GB18030 codes throughout (ASCII, the euro sign 0x80, two-byte and
// four-byte codes), judged from their form alone: a quick test that spares decoding bytes that can
// only be read as GB18030 with replacements (UTF-8 Chinese, most often). A four-byte code without
// a character passes; decodeGb18030 tells those.
bool isWellFormedGb18030(std::string_view bytes);

// The length of the well-formed UTF-8 sequence starting at text[pos], or 0 when none starts there.
std::size_t utf8SequenceLength(std::string_view text, std::size_t pos);

}  // namespace foldrune
