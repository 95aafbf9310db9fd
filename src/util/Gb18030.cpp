/*
 * Converts text between GB18030 and UTF-8 with iconv and measures single characters in either
 * encoding. Pure ASCII is returned as it is; other text goes through a converter that each thread
 * keeps for each direction. Input that cannot be converted does not end the conversion: a callback
 * writes a replacement and tells how far to skip. When encoding, that skip comes from
 * utf8SequenceLength(), so a valid character is replaced as a whole.
 */
#include "util/Gb18030.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace foldrune {

namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";         // U+FFFD
constexpr std::string_view kReplacementGb18030 = "\x84\x31\xA4\x37";  // U+FFFD
constexpr std::string_view kEuroUtf8 = "\xE2\x82\xAC";                // U+20AC

// One iconv conversion descriptor per thread and direction, opened on first use.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(::iconv_open(to, from)) {
        // When this throws, the destructor does not run, so the invalid descriptor is never
        // closed.
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
        }
    }
    ~Converter() { ::iconv_close(cd_); }
    // A copy would close the same descriptor a second time.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of in. At a byte that cannot be converted, onBad(in, pos, out) appends what
    // stands for it and answers how many input bytes it consumed (at least 1).
    template <class OnBad>
    std::string run(std::string_view in, OnBad onBad) {
        ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        // A first guess that suits two-byte characters growing to three bytes; the loop enlarges
        // it when needed.
        out.resize(in.size() + in.size() / 2 + 16);
        std::size_t used = 0;
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        while (inLeft > 0) {
            // Worked out anew in each round, because resizing may have moved the buffer.
            char* outPtr = out.data() + used;
            std::size_t outLeft = out.size() - used;
            const std::size_t rc = ::iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            used = out.size() - outLeft;
            if (rc != static_cast<std::size_t>(-1))
                break;
            // iconv has already moved inPtr past what it converted, so the next round goes on from
            // there with more room.
            if (errno == E2BIG) {
                out.resize(out.size() * 2 + 16);
                continue;
            }
            // EILSEQ or EINVAL (a sequence cut off at the end): replace and go on after it.
            out.resize(used);
            const std::size_t pos = static_cast<std::size_t>(inPtr - in.data());
            // The lower bound of 1 guarantees progress even when the callback answers 0, and the
            // upper bound keeps inPtr inside the input.
            const std::size_t skip = std::max<std::size_t>(1, onBad(in, pos, out));
            const std::size_t step = std::min(skip, inLeft);
            inPtr += step;
            inLeft -= step;
            used = out.size();
            // Makes room for the remaining input behind the replacement.
            out.resize(used + inLeft + inLeft / 2 + 16);
            ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        out.resize(used);
        return out;
    }

  private:
    iconv_t cd_;
};

bool isAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string decodeGb18030(std::string_view bytes) {
    // ASCII bytes are the same in both encodings, so this path needs no converter.
    if (isAscii(bytes))
        return std::string(bytes);
    thread_local Converter toUtf8("UTF-8", "GB18030");
    return toUtf8.run(bytes, [](std::string_view in, std::size_t pos, std::string& out) -> std::size_t {
        // A lone byte 0x80 that iconv rejects is read as the euro sign. Any other bad byte becomes
        // U+FFFD, one byte at a time.
        out += static_cast<unsigned char>(in[pos]) == 0x80 ? kEuroUtf8 : kReplacementUtf8;
        return 1;
    });
}

std::string encodeGb18030(std::string_view utf8) {
    if (isAscii(utf8))
        return std::string(utf8);
    thread_local Converter fromUtf8("GB18030", "UTF-8");
    return fromUtf8.run(utf8, [](std::string_view in, std::size_t pos, std::string& out) -> std::size_t {
        out += kReplacementGb18030;
        // A well-formed character is skipped whole and leaves one replacement. For malformed bytes
        // the length is 0, which run() raises to 1.
        return utf8SequenceLength(in, pos);
    });
}

// Answers the length of the well-formed character at pos, or 0 if there is none; pos must lie
// inside s. E4 BD A0 gives 3, while ED A0 80, a surrogate, gives 0.
std::size_t utf8SequenceLength(std::string_view s, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b = byte(pos);
    std::size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b < 0x80)
        return 1;
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        // A smaller second byte would be an overlong form of a character that fits in two bytes.
        if (b == 0xE0)
            lo = 0xA0;
        if (b == 0xED)
            hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        if (b == 0xF0)
            lo = 0x90;
        // A larger second byte would go beyond U+10FFFF.
        if (b == 0xF4)
            hi = 0x8F;
    } else {
        return 0;
    }
    // Must come before the tests below, which read the following bytes.
    if (pos + len > s.size())
        return 0;
    if (byte(pos + 1) < lo || byte(pos + 1) > hi)
        return 0;
    for (std::size_t i = 2; i < len; ++i) {
        if (byte(pos + i) < 0x80 || byte(pos + i) > 0xBF)
            return 0;
    }
    return len;
}

// Judges by the first two bytes alone, and pos must lie inside bytes. A byte that cannot lead, or
// a lead byte at the very end, counts as one.
std::size_t gb18030CharLength(std::string_view bytes, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    if (lead < 0x81 || lead > 0xFE || pos + 1 >= bytes.size())
        return 1;
    const auto second = static_cast<unsigned char>(bytes[pos + 1]);
    // A digit byte in second place marks the four-byte form: 84 31 gives 4, D6 D0 gives 2.
    return (second >= 0x30 && second <= 0x39) ? 4 : 2;
}

}  // namespace foldrune
