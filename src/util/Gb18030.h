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
    std::string text;       // UTF-8
    bool replaced = false;  // some bytes were no character and became U+FFFD
    bool utf8 = false;      // the bytes were taken as UTF-8 (not plain ASCII)
};

// The bytes of one of the program's own text files as text. A file that is valid UTF-8 throughout
// and not plain ASCII was saved as UTF-8 (edited on Linux) and is taken as it is, without a leading
// byte-order mark; every other file is GB18030 (decodeGb18030). The files are always written as
// GB18030.
DecodedText decodeTextFile(std::string_view bytes);

// UTF-8 to GB18030. Every Unicode character has a GB18030 form; a byte that is not valid UTF-8 is
// written as the GB18030 form of U+FFFD.
std::string encodeGb18030(std::string_view utf8);

// The number of bytes that the GB18030 character starting at bytes[pos] takes (1, 2 or 4), judged
// from its lead and second bytes only; 1 for a byte that starts no multi-byte character.
std::size_t gb18030CharLength(std::string_view bytes, std::size_t pos);

// The length of the well-formed UTF-8 sequence starting at text[pos], or 0 when none starts there.
std::size_t utf8SequenceLength(std::string_view text, std::size_t pos);

}  // namespace foldrune
