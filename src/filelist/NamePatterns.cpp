// SPDX-License-Identifier: GPL-3.0-or-later
#include "filelist/NamePatterns.h"

#include <algorithm>

namespace foldrune {

namespace {

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = lower(c);
    return out;
}

bool isAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

unsigned char firstByte(std::string_view s) {
    return static_cast<unsigned char>(s.front());
}
unsigned char lastByte(std::string_view s) {
    return static_cast<unsigned char>(s.back());
}

// A pattern cut into literal runs and wildcard tokens (*, ?, [...]).
struct Token {
    bool literal;
    std::string text;  // the literal, or the class body without brackets
    char wild = 0;     // '*', '?' or '['
};

// Where the class opened by the "[" at p[i] closes, or npos when it does not: a "]" right after
// the "[" (or after its "!" or "^") belongs to the class, as in matchToken.
std::size_t classClose(std::string_view p, std::size_t i) {
    std::size_t first = i + 1;
    if (first < p.size() && (p[first] == '!' || p[first] == '^'))
        ++first;
    return p.find(']', first + 1);
}

// A "*", a "?" or a "[" that opens a class; an unclosed "[" is a literal character.
bool startsToken(std::string_view p, std::size_t i) {
    return p[i] == '*' || p[i] == '?' || (p[i] == '[' && classClose(p, i) != std::string_view::npos);
}

std::vector<Token> tokenize(std::string_view p) {
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < p.size()) {
        if (p[i] == '*' || p[i] == '?') {
            out.push_back({false, {}, p[i]});
            ++i;
        } else if (startsToken(p, i)) {
            const std::size_t close = classClose(p, i);
            out.push_back({false, std::string(p.substr(i + 1, close - i - 1)), '['});
            i = close + 1;
        } else {
            std::size_t end = i + 1;
            while (end < p.size() && !startsToken(p, end))
                ++end;
            out.push_back({true, std::string(p.substr(i, end - i))});
            i = end;
        }
    }
    return out;
}

// The characters, in lower case, that a class body as written accepts, whether letter case is
// ignored or not: a range is taken both between its bounds as written ([Z-a] holds "_" when case
// counts) and between its bounds in lower case ([a-Z] holds "q" when it does not). False when the
// class is negated (anything may match).
bool classChars(std::string_view body, std::bitset<256>& set) {
    if (!body.empty() && (body[0] == '!' || body[0] == '^'))
        return false;
    const auto byte = [](char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)); };
    for (std::size_t i = 0; i < body.size(); ++i) {
        char from = body[i];
        char to = from;
        if (i + 2 < body.size() && body[i + 1] == '-') {
            to = body[i + 2];
            i += 2;
        }
        for (unsigned c = byte(from); c <= byte(to); ++c)
            set.set(byte(lower(static_cast<char>(c))));
        for (unsigned c = byte(lower(from)); c <= byte(lower(to)); ++c)
            set.set(c);
    }
    return true;
}

// One pattern token against one character: '?', a [...] class (ranges, '!' or '^' negates) or a
// literal. Returns where the token ends, or nullptr when it does not match.
const char* matchToken(const char* p, const char* pe, char c, bool fold) {
    auto same = [fold](char a, char b) { return fold ? lower(a) == lower(b) : a == b; };
    if (*p == '?')
        return p + 1;
    if (*p == '[') {
        const char* q = p + 1;
        const bool negate = q < pe && (*q == '!' || *q == '^');
        if (negate)
            ++q;
        const char* close = q < pe ? q + 1 : pe;
        while (close < pe && *close != ']')
            ++close;
        if (close >= pe)
            return same(*p, c) ? p + 1 : nullptr;  // an unclosed bracket is a literal
        bool in = false;
        for (; q < close; ++q) {
            if (q + 2 < close && q[1] == '-') {
                // Ranges run over byte values, so bytes above 0x7F come after ASCII.
                const auto byte = [fold](char b) { return static_cast<unsigned char>(fold ? lower(b) : b); };
                in = in || (byte(q[0]) <= byte(c) && byte(c) <= byte(q[2]));
                q += 2;
            } else {
                in = in || same(*q, c);
            }
        }
        return in != negate ? close + 1 : nullptr;
    }
    return same(*p, c) ? p + 1 : nullptr;
}

// File-name glob matching of ASCII patterns (*, ?, [...]), letter case ignored when fold is set.
bool globMatch(std::string_view pattern, std::string_view name, bool fold) {
    const char* p = pattern.data();
    const char* const pe = p + pattern.size();
    const char* s = name.data();
    const char* const se = s + name.size();
    const char* starP = nullptr;
    const char* starS = nullptr;
    while (s < se) {
        if (p < pe && *p == '*') {
            starP = ++p;
            starS = s;
            continue;
        }
        if (p < pe) {
            if (const char* next = matchToken(p, pe, *s, fold)) {
                p = next;
                ++s;
                continue;
            }
        }
        if (!starP)
            return false;
        p = starP;
        s = ++starS;
    }
    while (p < pe && *p == '*')
        ++p;
    return p == pe;
}

// True when text equals literal (lower case), letter case of text ignored.
bool equalsFolded(std::string_view text, std::string_view literal) {
    if (text.size() != literal.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (lower(text[i]) != literal[i])
            return false;
    }
    return true;
}

bool startsWithFolded(std::string_view text, std::string_view literal) {
    return text.size() >= literal.size() && equalsFolded(text.substr(0, literal.size()), literal);
}

bool endsWithFolded(std::string_view text, std::string_view literal) {
    return text.size() >= literal.size() && equalsFolded(text.substr(text.size() - literal.size()), literal);
}

// True when text holds literal (lower case, not empty), letter case of text ignored. Only the
// places where its first character stands are tried.
bool containsFolded(std::string_view text, std::string_view literal) {
    if (literal.size() > text.size())
        return false;
    const char first = literal.front();
    const std::size_t last = text.size() - literal.size();
    if (first < 'a' || first > 'z') {
        // No case to ignore in the first character: the C library finds it.
        for (std::size_t i = text.find(first); i <= last; i = text.find(first, i + 1)) {
            if (equalsFolded(text.substr(i, literal.size()), literal))
                return true;
        }
        return false;
    }
    for (std::size_t i = 0; i <= last; ++i) {
        if (lower(text[i]) == first && equalsFolded(text.substr(i, literal.size()), literal))
            return true;
    }
    return false;
}

}  // namespace

void NamePatterns::add(std::string_view pattern, bool caseSensitive) {
    if (pattern.empty() || patterns_.size() >= 0xFFFF)
        return;
    const std::string p = lowered(pattern);
    const std::vector<Token> tokens = tokenize(p);
    // Lower case leaves the wildcards where they are, so both cut the same way.
    const std::vector<Token> written = tokenize(pattern);
    // "*.ext": the extension answers it.
    if (tokens.size() == 2 && !tokens[0].literal && tokens[0].wild == '*' && tokens[1].literal &&
        tokens[1].text.size() > 1 && tokens[1].text[0] == '.' &&
        tokens[1].text.find('.', 1) == std::string::npos) {
        std::string ext = tokens[1].text.substr(1);
        nonAsciiExtension_ = nonAsciiExtension_ || !isAscii(ext);
        extensions_.insert(std::move(ext));
        return;
    }
    const auto index = static_cast<std::uint16_t>(patterns_.size());
    patterns_.push_back({std::string(pattern), caseSensitive});

    if (tokens.size() == 1 && tokens[0].literal) {
        exact_[firstByte(p)].push_back({p, index});
        return;
    }
    const Token& last = tokens.back();
    if (last.literal) {
        tails_[lastByte(last.text)].push_back({last.text, index});
        return;
    }
    if (last.wild == '[') {
        ClassEnd end;
        end.pattern = index;
        if (tokens.size() >= 2 && tokens[tokens.size() - 2].literal)
            end.before = tokens[tokens.size() - 2].text;
        if (classChars(written.back().text, end.lastChar)) {
            classEnds_.push_back(std::move(end));
            return;
        }
    } else if (tokens.front().literal) {
        heads_[firstByte(tokens.front().text)].push_back({tokens.front().text, index});
        return;
    }
    std::string longest;
    for (const Token& t : tokens) {
        if (t.literal && t.text.size() > longest.size())
            longest = t.text;
    }
    if (longest.empty()) {
        always_.push_back(index);
    } else {
        contains_.push_back({std::move(longest), index});
    }
}

bool globMatches(std::string_view pattern, std::string_view name, bool ignoreCase) {
    return globMatch(pattern, name, ignoreCase);
}

bool NamePatterns::matches(std::uint16_t pattern, std::string_view name) const {
    const Pattern& p = patterns_[pattern];
    return globMatch(p.glob, name, !p.caseSensitive);
}

void NamePatterns::matching(std::string_view name, std::vector<std::uint16_t>& out) const {
    if (name.empty() || patterns_.empty())
        return;
    const auto firstLow = static_cast<unsigned char>(lower(name.front()));
    const auto lastLow = static_cast<unsigned char>(lower(name.back()));
    // Most names pass no test at all; they are told apart by their first and last characters, and
    // the literals are compared in place, letter case ignored.
    const std::size_t first = out.size();
    auto tryPattern = [&](std::uint16_t pattern) {
        if (matches(pattern, name))
            out.push_back(pattern);
    };
    for (const Filed& c : contains_) {
        if (containsFolded(name, c.literal))
            tryPattern(c.pattern);
    }
    for (std::uint16_t pattern : always_)
        tryPattern(pattern);
    for (const Filed& e : exact_[firstLow]) {
        if (equalsFolded(name, e.literal))
            tryPattern(e.pattern);
    }
    for (const Filed& h : heads_[firstLow]) {
        if (startsWithFolded(name, h.literal))
            tryPattern(h.pattern);
    }
    for (const Filed& t : tails_[lastLow]) {
        if (endsWithFolded(name, t.literal))
            tryPattern(t.pattern);
    }
    for (const ClassEnd& c : classEnds_) {
        if (c.lastChar.test(lastLow) && endsWithFolded(name.substr(0, name.size() - 1), c.before))
            tryPattern(c.pattern);
    }
    if (out.size() - first > 1) {
        std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
        out.erase(std::unique(out.begin() + static_cast<std::ptrdiff_t>(first), out.end()), out.end());
    }
}

bool NamePatterns::namesExtension(std::string_view lowerExt) const {
    if (nonAsciiExtension_ && !isAscii(lowerExt))
        return true;
    return extensions_.find(std::string(lowerExt)) != extensions_.end();
}

bool NamePatterns::anyMatch(std::string_view name) const {
    std::vector<std::uint16_t> found;
    matching(name, found);
    return !found.empty();
}

}  // namespace foldrune
