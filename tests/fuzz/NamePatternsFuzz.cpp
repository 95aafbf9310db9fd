// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the type database's name patterns (read from the mime/globs2 files of the
// data folders) and the file names they are matched against. The input is lines: "p <glob>" adds a
// pattern, "P <glob>" a case-sensitive one, any other line is a name. The index's answer for every
// name must be exactly the patterns that match it when each is tried on its own; a name that none
// of those matches and whose extension the index does not name matches no plain "*.ext" either.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "filelist/NamePatterns.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace foldrune;
    using fuzz::require;
    std::string_view text(reinterpret_cast<const char*>(data), size);

    struct Added {
        std::string glob;
        bool caseSensitive;
    };
    NamePatterns patterns;
    std::vector<Added> stored;  // by the number the index gives
    std::vector<Added> plain;   // the patterns the index only noted
    std::vector<std::string_view> names;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.size() >= 2 && (line[0] == 'p' || line[0] == 'P') && line[1] == ' ') {
            const bool caseSensitive = line[0] == 'P';
            const std::size_t before = patterns.size();
            patterns.add(line.substr(2), caseSensitive);
            if (patterns.size() > before)
                stored.push_back({std::string(line.substr(2)), caseSensitive});
            else if (line.size() > 2)
                plain.push_back({std::string(line.substr(2)), caseSensitive});
            require(patterns.size() == stored.size());
        } else {
            names.push_back(line);
        }
    }

    std::vector<std::uint16_t> found;
    std::vector<std::uint16_t> expected;
    for (const std::string_view name : names) {
        found.clear();
        expected.clear();
        patterns.matching(name, found);
        if (!name.empty()) {
            for (std::size_t i = 0; i < stored.size(); ++i) {
                if (globMatches(stored[i].glob, name, !stored[i].caseSensitive))
                    expected.push_back(static_cast<std::uint16_t>(i));
            }
        }
        require(found == expected);
        require(patterns.anyMatch(name) == !expected.empty());
        if (!expected.empty())
            continue;
        const std::size_t dot = name.rfind('.');
        std::string ext(dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1));
        for (char& c : ext)
            c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (patterns.namesExtension(ext))
            continue;
        for (const Added& p : plain)
            require(!globMatches(p.glob, name, !p.caseSensitive));
    }
    return 0;
}
