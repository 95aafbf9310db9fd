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

bool isWild(char c) {
    return c == '*' || c == '?' || c == '[';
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

std::vector<Token> tokenize(std::string_view p) {
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < p.size()) {
        if (p[i] == '*' || p[i] == '?') {
            out.push_back({false, {}, p[i]});
            ++i;
        } else if (p[i] == '[') {
            std::size_t close = p.find(']', i + 2);
            if (close == std::string_view::npos) {  // an unclosed bracket is a literal
                out.push_back({true, std::string(p.substr(i))});
                break;
            }
            out.push_back({false, std::string(p.substr(i + 1, close - i - 1)), '['});
            i = close + 1;
        } else {
            std::size_t end = i;
            while (end < p.size() && !isWild(p[end]))
                ++end;
            out.push_back({true, std::string(p.substr(i, end - i))});
            i = end;
        }
    }
    return out;
}

// The characters a class body accepts; false when it is negated (anything may match).
bool classChars(const std::string& body, std::bitset<256>& set) {
    if (!body.empty() && (body[0] == '!' || body[0] == '^'))
        return false;
    for (std::size_t i = 0; i < body.size(); ++i) {
        unsigned char from = static_cast<unsigned char>(lower(body[i]));
        unsigned char to = from;
        if (i + 2 < body.size() && body[i + 1] == '-') {
            to = static_cast<unsigned char>(lower(body[i + 2]));
            i += 2;
        }
        for (unsigned c = from; c <= to; ++c)
            set.set(c);
    }
    return true;
}

bool startsWith(std::string_view s, std::string_view p) {
    return s.size() >= p.size() && s.substr(0, p.size()) == p;
}
bool endsWith(std::string_view s, std::string_view p) {
    return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

}  // namespace

void NamePatterns::add(std::string_view pattern) {
    if (pattern.empty())
        return;
    const std::string p = lowered(pattern);
    const std::vector<Token> tokens = tokenize(p);
    if (tokens.size() == 1 && tokens[0].literal) {
        exact_[firstByte(p)].push_back(p);
        return;
    }
    // "*.ext": the extension cache answers it.
    if (tokens.size() == 2 && !tokens[0].literal && tokens[0].wild == '*' && tokens[1].literal &&
        tokens[1].text.size() > 1 && tokens[1].text[0] == '.' &&
        tokens[1].text.find('.', 1) == std::string::npos) {
        return;
    }
    const Token& last = tokens.back();
    if (last.literal) {
        tails_[lastByte(last.text)].push_back(last.text);
        return;
    }
    if (last.wild == '[') {
        ClassEnd end;
        if (tokens.size() >= 2 && tokens[tokens.size() - 2].literal)
            end.before = tokens[tokens.size() - 2].text;
        if (classChars(last.text, end.lastChar)) {
            classEnds_.push_back(std::move(end));
            return;
        }
    } else if (tokens.front().literal) {
        heads_[firstByte(tokens.front().text)].push_back(tokens.front().text);
        return;
    }
    std::string longest;
    for (const Token& t : tokens) {
        if (t.literal && t.text.size() > longest.size())
            longest = t.text;
    }
    if (longest.empty()) {
        always_ = true;
    } else {
        contains_.push_back(std::move(longest));
    }
}

bool NamePatterns::mayMatch(std::string_view name) const {
    if (always_)
        return true;
    if (name.empty())
        return false;
    char buffer[256];
    std::string heap;
    char* low = buffer;
    if (name.size() > sizeof buffer) {
        heap.resize(name.size());
        low = heap.data();
    }
    for (std::size_t i = 0; i < name.size(); ++i)
        low[i] = lower(name[i]);
    const std::string_view n(low, name.size());

    for (const std::string& e : exact_[firstByte(n)]) {
        if (n == e)
            return true;
    }
    for (const std::string& h : heads_[firstByte(n)]) {
        if (startsWith(n, h))
            return true;
    }
    for (const std::string& t : tails_[lastByte(n)]) {
        if (endsWith(n, t))
            return true;
    }
    for (const ClassEnd& c : classEnds_) {
        if (c.lastChar.test(lastByte(n)) && endsWith(n.substr(0, n.size() - 1), c.before))
            return true;
    }
    return std::any_of(contains_.begin(), contains_.end(),
                       [&](const std::string& c) { return n.find(c) != std::string_view::npos; });
}

}  // namespace foldrune
