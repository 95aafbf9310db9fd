// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the folder list file: the bytes of a list file go through decoding (GB18030
// or UTF-8), line splitting at LF or CR LF and the loader's rules; what comes out must be well
// formed and survive a save and a reload unchanged.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "catalogue/ListFile.h"
#include "catalogue/ListFileFormat.h"
#include "text/Gb18030.h"

namespace {

void require(bool ok) {
    if (!ok)
        std::abort();
}

bool trimmed(std::string_view s) {
    return s.empty() || (s.front() != ' ' && s.back() != ' ');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace foldrune;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = decodeTextFile(bytes).text;
    const std::vector<ListFileRow> rows = parseListText(text);

    std::unordered_set<std::string> distinct;
    std::vector<ListFileRow> firsts;
    for (const ListFileRow& row : rows) {
        require(!row.path.empty() && trimmed(row.path) && trimmed(row.description));
        for (const std::string* field : {&row.description, &row.path}) {
            require(field->find('|') == std::string::npos && field->find('\n') == std::string::npos);
        }
        if (distinct.insert(row.path).second)
            firsts.push_back(row);
    }

    // Saved and read again, the rows come back as they were.
    require(parseListText(decodeGb18030(serializeListFile(rows))) == rows);

    // Loaded into the catalogue: the first occurrence of every path, in order; a row whose folder is
    // not there now (here: a path holding a NUL) is kept too, and counted as missing.
    Catalogue catalogue;
    const ListTextLoad load = appendListText(
        catalogue, text, [](const std::string& path) { return path.find('\0') == std::string::npos; });
    std::vector<ListFileRow> loaded;
    for (std::size_t pos = 1; pos <= catalogue.count(); ++pos) {
        loaded.push_back({catalogue.checked(pos), catalogue.description(pos), catalogue.path(pos)});
    }
    const auto missing =
        static_cast<std::size_t>(std::count_if(firsts.begin(), firsts.end(), [](const ListFileRow& row) {
            return row.path.find('\0') != std::string::npos;
        }));
    require(loaded == firsts && load.rows == loaded.size() && load.missing == missing);
    return 0;
}
