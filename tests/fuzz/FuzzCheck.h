// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the fuzz targets share: a check that stops the run at the first broken property (libFuzzer
// then keeps the input), and a test for well-formed UTF-8.
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "text/Gb18030.h"

namespace foldrune::fuzz {

// (clang 14 has no std::source_location over libstdc++ 12; its builtins give the caller's place.)
inline void require(bool ok, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    if (ok)
        return;
    std::fprintf(stderr, "broken property at %s:%d\n", file, line);
    std::abort();
}

// Every byte belongs to a well-formed UTF-8 sequence (no surrogates, no overlong forms).
inline bool wellFormedUtf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t len = utf8SequenceLength(text, pos);
        if (len == 0)
            return false;
        pos += len;
    }
    return true;
}

// The input cut at its first NUL byte: the text before it and the text after it ("" when none).
inline std::pair<std::string_view, std::string_view> splitAtNul(std::string_view bytes) {
    const std::size_t nul = bytes.find('\0');
    if (nul == std::string_view::npos)
        return {bytes, {}};
    return {bytes.substr(0, nul), bytes.substr(nul + 1)};
}

}  // namespace foldrune::fuzz
