// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Gb18030.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <stdexcept>
#include <vector>

namespace foldrune {

namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";         // U+FFFD
constexpr std::string_view kReplacementGb18030 = "\x84\x31\xA4\x37";  // U+FFFD
constexpr std::string_view kEuroUtf8 = "\xE2\x82\xAC";                // U+20AC

bool inRange(unsigned char b, unsigned char lo, unsigned char hi) {
    return b >= lo && b <= hi;
}

// Characters whose GB18030 codes the codec writes and reads itself, because glibc's table differs
// from the standard's (GB18030-2022, which code page 936 agrees with for the two-byte codes):
// - private-use characters that glibc leaves without a code, and glibc decodes their four-byte codes
//   to nothing;
// - six private-use characters whose two-byte codes glibc gives to CJK Extension B characters
//   instead, in both directions;
// - those six Extension B characters, which have four-byte codes of their own (glibc reads those).
struct OwnCode {
    char32_t character;
    std::string_view bytes;
};
constexpr OwnCode kOwnCodes[] = {
    {0xE78D, "\x84\x31\x82\x36"},  {0xE78E, "\x84\x31\x82\x38"},  {0xE78F, "\x84\x31\x82\x37"},
    {0xE790, "\x84\x31\x82\x39"},  {0xE791, "\x84\x31\x83\x30"},  {0xE792, "\x84\x31\x83\x31"},
    {0xE793, "\x84\x31\x83\x32"},  {0xE794, "\x84\x31\x83\x33"},  {0xE795, "\x84\x31\x83\x34"},
    {0xE796, "\x84\x31\x83\x35"},  {0xE81E, "\x82\x35\x90\x37"},  {0xE826, "\x82\x35\x90\x38"},
    {0xE82B, "\x82\x35\x90\x39"},  {0xE82C, "\x82\x35\x91\x30"},  {0xE832, "\x82\x35\x91\x31"},
    {0xE843, "\x82\x35\x91\x32"},  {0xE854, "\x82\x35\x91\x33"},  {0xE864, "\x82\x35\x91\x34"},
    {0xE816, "\xFE\x51"},          {0xE817, "\xFE\x52"},          {0xE818, "\xFE\x53"},
    {0xE831, "\xFE\x6C"},          {0xE83B, "\xFE\x76"},          {0xE855, "\xFE\x91"},
    {0x20087, "\x95\x32\x90\x31"}, {0x20089, "\x95\x32\x90\x33"}, {0x200CC, "\x95\x32\x97\x30"},
    {0x215D7, "\x95\x36\xB9\x37"}, {0x2298F, "\x96\x30\xBA\x35"}, {0x241FE, "\x96\x35\xB6\x30"},
};

// The own code of a character, or nothing when glibc's code is the standard's.
std::optional<std::string_view> ownCodeOf(char32_t c) {
    if (!(c >= 0xE78D && c <= 0xE864) && !(c >= 0x20087 && c <= 0x241FE))
        return std::nullopt;
    for (const OwnCode& code : kOwnCodes) {
        if (code.character == c)
            return code.bytes;
    }
    return std::nullopt;
}

// The own code at the start of bytes, or null.
const OwnCode* ownCodeAt(std::string_view bytes) {
    for (const OwnCode& code : kOwnCodes) {
        if (bytes.starts_with(code.bytes))
            return &code;
    }
    return nullptr;
}

// Whether bytes hold, anywhere, the pair of an own two-byte code (which glibc would decode to
// another character). Most texts do not, and are decoded by glibc in one go.
bool mayHoldOwnTwoByteCode(std::string_view bytes) {
    for (std::size_t pos = bytes.find('\xFE'); pos != std::string_view::npos;
         pos = bytes.find('\xFE', pos + 1)) {
        const OwnCode* own = ownCodeAt(bytes.substr(pos));
        if (own && own->bytes.size() == 2)
            return true;
    }
    return false;
}

// The length of the GB18030 code at bytes[pos] as glibc reads it: 4 for the four-byte pattern, 2
// for a lead byte and a valid second byte, else 1 (ASCII, the single-byte euro sign, or a byte that
// starts no code and is replaced on its own). Unlike gb18030CharLength, which judges by two bytes,
// it follows glibc on broken codes too, so the runs are split exactly where glibc's codes start.
std::size_t codeLengthAt(std::string_view bytes, std::size_t pos) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[pos + i]); };
    const std::size_t left = bytes.size() - pos;
    if (!inRange(at(0), 0x81, 0xFE) || left < 2)
        return 1;
    if (left >= 4 && inRange(at(1), 0x30, 0x39) && inRange(at(2), 0x81, 0xFE) && inRange(at(3), 0x30, 0x39))
        return 4;
    return (inRange(at(1), 0x40, 0x7E) || inRange(at(1), 0x80, 0xFE)) ? 2 : 1;
}

// The code point of a well-formed UTF-8 sequence of the given length.
char32_t codePointOf(std::string_view s, std::size_t pos, std::size_t len) {
    static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t c = static_cast<unsigned char>(s[pos]) & kLeadMask[len];
    for (std::size_t i = 1; i < len; ++i)
        c = (c << 6) | (static_cast<unsigned char>(s[pos + i]) & 0x3F);
    return c;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// What stands for the GB18030 bytes at in[pos] that iconv could not convert; answers how many
// bytes it stands for. A well-formed four-byte code without a character is one U+FFFD (glibc has a
// character for every two-byte code); a byte that starts no well-formed code is one U+FFFD and
// decoding resumes at the next byte, so a bad lead byte never swallows the ASCII byte after it.
std::size_t replaceBadGb18030(std::string_view in, std::size_t pos, std::string& out) {
    if (static_cast<unsigned char>(in[pos]) == 0x80) {
        out += kEuroUtf8;
        return 1;
    }
    if (const OwnCode* own = ownCodeAt(in.substr(pos))) {
        appendUtf8(out, own->character);
        return own->bytes.size();
    }
    out += kReplacementUtf8;
    return codeLengthAt(in, pos);
}

// What stands for the UTF-8 bytes at in[pos] that iconv could not convert; answers how many bytes
// it stands for: a whole character, or a single byte that starts none.
std::size_t replaceBadUtf8(std::string_view in, std::size_t pos, std::string& out) {
    out += kReplacementGb18030;
    return std::max<std::size_t>(1, utf8SequenceLength(in, pos));
}

// One iconv conversion descriptor per thread and direction, opened on first use.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(::iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
        }
    }
    ~Converter() { ::iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of in, appending to out. At a byte that cannot be converted, onBad(in, pos, out)
    // appends what stands for it and answers how many input bytes it consumed (at least 1). The
    // output only ever grows geometrically.
    template <class OnBad>
    void run(std::string_view in, std::string& out, OnBad onBad) {
        ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::size_t used = out.size();
        out.resize(used + in.size() + in.size() / 2 + 16);
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        while (inLeft > 0) {
            char* outPtr = out.data() + used;
            std::size_t outLeft = out.size() - used;
            const std::size_t rc = ::iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            used = out.size() - outLeft;
            if (rc != static_cast<std::size_t>(-1))
                break;
            if (errno == E2BIG) {
                out.resize(out.size() * 2 + 16);
                continue;
            }
            // EILSEQ or EINVAL (a sequence cut off at the end): replace and go on after it.
            const std::size_t pos = static_cast<std::size_t>(inPtr - in.data());
            replacement_.clear();
            const std::size_t skip = std::max<std::size_t>(1, onBad(in, pos, replacement_));
            const std::size_t step = std::min(skip, inLeft);
            inPtr += step;
            inLeft -= step;
            if (out.size() - used < replacement_.size() + 16)
                out.resize(std::max(out.size() * 2, used + replacement_.size() + 16));
            std::copy(replacement_.begin(), replacement_.end(),
                      out.begin() + static_cast<std::ptrdiff_t>(used));
            used += replacement_.size();
            ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        out.resize(used);
    }

  private:
    iconv_t cd_;
    std::string replacement_;
};

bool isAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool isUtf8(std::string_view s) {
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t len = utf8SequenceLength(s, pos);
        if (len == 0)
            return false;
        pos += len;
    }
    return true;
}

}  // namespace

std::string decodeGb18030(std::string_view bytes, bool* replaced) {
    if (replaced)
        *replaced = false;
    if (isAscii(bytes))
        return std::string(bytes);
    thread_local Converter toUtf8("UTF-8", "GB18030");
    const auto onBad = [replaced](std::string_view in, std::size_t pos, std::string& text) {
        const std::size_t before = text.size();
        const std::size_t used = replaceBadGb18030(in, pos, text);
        if (replaced && std::string_view(text).substr(before) == kReplacementUtf8)
            *replaced = true;
        return used;
    };
    std::string out;
    if (!mayHoldOwnTwoByteCode(bytes)) {
        toUtf8.run(bytes, out, onBad);
        return out;
    }
    // glibc would read the own two-byte codes as other characters: the text goes to glibc in runs
    // between them, split only where a code starts.
    std::size_t runStart = 0;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t len = codeLengthAt(bytes, pos);
        const OwnCode* own = len == 2 ? ownCodeAt(bytes.substr(pos, 2)) : nullptr;
        if (own) {
            toUtf8.run(bytes.substr(runStart, pos - runStart), out, onBad);
            appendUtf8(out, own->character);
            runStart = pos + len;
        }
        pos += len;
    }
    toUtf8.run(bytes.substr(runStart), out, onBad);
    return out;
}

namespace {

// The common characters of Chinese text: GB2312's first level of characters (rows B0 to D7) and
// its punctuation and full-width forms (rows A1 and A3), one bit per character of the Basic
// Multilingual Plane (all of them lie in it).
class CommonCharacters {
  public:
    CommonCharacters() {
        for (char32_t c : list())
            bits_[c >> 6] |= std::uint64_t{1} << (c & 63);
    }
    bool contains(char32_t c) const { return c < 0x10000 && (bits_[c >> 6] >> (c & 63) & 1) != 0; }

  private:
    static std::vector<char32_t> list();
    std::uint64_t bits_[0x10000 / 64] = {};
};

std::vector<char32_t> CommonCharacters::list() {
    std::string bytes;
    const auto addRow = [&](int lead, int lastTrail) {
        for (int trail = 0xA1; trail <= lastTrail; ++trail) {
            bytes += static_cast<char>(lead);
            bytes += static_cast<char>(trail);
        }
    };
    addRow(0xA1, 0xFE);
    addRow(0xA3, 0xFE);
    for (int lead = 0xB0; lead <= 0xD7; ++lead)
        addRow(lead, lead == 0xD7 ? 0xF9 : 0xFE);
    const std::string text = decodeGb18030(bytes);
    std::vector<char32_t> chars;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t len = std::max<std::size_t>(1, utf8SequenceLength(text, pos));
        chars.push_back(codePointOf(text, pos, len));
        pos += len;
    }
    return chars;
}

bool isAsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

long textPlausibility(std::string_view utf8) {
    static const CommonCharacters common;
    long score = 0;
    char32_t before = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t len = utf8SequenceLength(utf8, pos);
        const char32_t c = len == 0 ? 0xFFFD : codePointOf(utf8, pos, len);
        pos += std::max<std::size_t>(1, len);
        if (c >= 0x80) {
            if (common.contains(c)) {
                ++score;
            } else if (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) {
                // An accented Latin letter belongs to a word of Latin letters.
                const bool inWord =
                    isAsciiLetter(before) ||
                    (pos < utf8.size() && isAsciiLetter(static_cast<unsigned char>(utf8[pos])));
                // Café read the other way is Caf茅: the letter in a word outweighs a character.
                score += inWord ? 2 : -1;
            } else if (!(c >= 0x4E00 && c <= 0x9FFF) && !(c >= 0x1F000 && c <= 0x1FAFF)) {
                --score;
            }
        }
        before = c;
    }
    return score;
}

long compareTextReadings(std::string_view asUtf8, std::string_view asGb18030) {
    return textPlausibility(asUtf8) - textPlausibility(asGb18030);
}

DecodedText decodeTextFile(std::string_view bytes) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (!isAscii(bytes) && isUtf8(bytes)) {
        if (bytes.starts_with(kByteOrderMark)) {
            bytes.remove_prefix(kByteOrderMark.size());
            return {std::string(bytes), false, true};
        }
        bool replaced = !isWellFormedGb18030(bytes);
        std::string gb = replaced ? std::string() : decodeGb18030(bytes, &replaced);
        const long favour = replaced ? 1 : compareTextReadings(bytes, gb);
        if (favour < 0)
            return {std::move(gb), false, false};
        return {std::string(bytes), false, true, favour == 0};
    }
    DecodedText decoded;
    decoded.text = decodeGb18030(bytes, &decoded.replaced);
    return decoded;
}

std::string encodeGb18030(std::string_view utf8) {
    if (isAscii(utf8))
        return std::string(utf8);
    thread_local Converter fromUtf8("GB18030", "UTF-8");
    // glibc converts in two steps and, at a character it cannot convert, redoes the first step
    // over a whole buffer ahead of it. So iconv only ever gets runs it can convert, and the rest is
    // written here: the time stays linear in the text however many such characters it holds.
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 2 + 16);
    std::size_t runStart = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        if (static_cast<unsigned char>(utf8[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const std::size_t len = utf8SequenceLength(utf8, pos);
        const auto own = len > 0 ? ownCodeOf(codePointOf(utf8, pos, len)) : std::nullopt;
        if (len > 0 && !own) {
            pos += len;
            continue;
        }
        fromUtf8.run(utf8.substr(runStart, pos - runStart), out, replaceBadUtf8);
        out += own ? *own : kReplacementGb18030;
        pos += std::max<std::size_t>(1, len);
        runStart = pos;
    }
    fromUtf8.run(utf8.substr(runStart), out, replaceBadUtf8);
    return out;
}

bool isValidUtf8(std::string_view bytes) {
    return isUtf8(bytes);
}

bool isWellFormedGb18030(std::string_view bytes) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    for (std::size_t pos = 0; pos < bytes.size();) {
        const unsigned char lead = at(pos);
        if (lead <= 0x80) {
            ++pos;
            continue;
        }
        if (lead == 0xFF || pos + 1 >= bytes.size())
            return false;
        const unsigned char second = at(pos + 1);
        if (inRange(second, 0x30, 0x39)) {
            if (pos + 3 >= bytes.size() || !inRange(at(pos + 2), 0x81, 0xFE) ||
                !inRange(at(pos + 3), 0x30, 0x39))
                return false;
            pos += 4;
        } else if (inRange(second, 0x40, 0x7E) || inRange(second, 0x80, 0xFE)) {
            pos += 2;
        } else {
            return false;
        }
    }
    return true;
}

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
        if (b == 0xE0)
            lo = 0xA0;
        if (b == 0xED)
            hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        if (b == 0xF0)
            lo = 0x90;
        if (b == 0xF4)
            hi = 0x8F;
    } else {
        return 0;
    }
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

std::size_t gb18030CharLength(std::string_view bytes, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    if (lead < 0x81 || lead > 0xFE || pos + 1 >= bytes.size())
        return 1;
    const auto second = static_cast<unsigned char>(bytes[pos + 1]);
    return (second >= 0x30 && second <= 0x39) ? 4 : 2;
}

}  // namespace foldrune
