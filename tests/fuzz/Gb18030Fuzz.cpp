// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the text codec of the program's files. Whatever the bytes, decoding gives
// well-formed UTF-8 that Qt takes into UTF-16 and back unchanged, and encoding what was decoded and
// decoding again changes nothing; text that is valid UTF-8 survives encoding and decoding exactly.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"

namespace {

// Taken into UTF-16 and back: equal only when no byte was replaced on the way in.
bool survivesUtf16(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toUtf8().toStdString() == utf8;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace foldrune;
    using fuzz::require;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    bool replaced = false;
    const std::string text = decodeGb18030(bytes, &replaced);
    require(fuzz::wellFormedUtf8(text) && survivesUtf16(text));
    require(text.find("\xEF\xBF\xBD") == std::string::npos || replaced ||
            bytes.find("\x84\x31\xA4\x37") != std::string::npos);
    bool again = true;
    require(decodeGb18030(encodeGb18030(text), &again) == text);
    require(!again);

    const DecodedText file = decodeTextFile(bytes);
    require(fuzz::wellFormedUtf8(file.text));
    require(file.utf8 ? !file.replaced && bytes.ends_with(file.text) : file.text == text);

    // The bytes taken as UTF-8: valid text comes back exactly; a byte that starts no character
    // comes back as U+FFFD.
    const std::string encoded = encodeGb18030(bytes);
    const std::string decoded = decodeGb18030(encoded);
    require(fuzz::wellFormedUtf8(decoded));
    if (fuzz::wellFormedUtf8(bytes))
        require(decoded == bytes);

    for (std::size_t pos = 0; pos < encoded.size();) {
        const std::size_t len = gb18030CharLength(encoded, pos);
        require(len == 1 || len == 2 || len == 4);
        pos += len;
        require(pos <= encoded.size());
    }
    return 0;
}
