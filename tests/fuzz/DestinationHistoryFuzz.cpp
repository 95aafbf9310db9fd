// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the move dialog's destination history file: whatever the bytes, the history
// read from them is what the combo box expects (at most 100 items, trimmed, sorted and distinct
// ignoring letter case), and saved and read again it comes back unchanged.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "copymove/DestinationHistory.h"

namespace {

QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace foldrune;
    using fuzz::require;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const DestinationHistory history = historyFromFileBytes(bytes);
    const std::vector<std::string>& items = history.items();

    require(items.size() <= kMaxHistoryLines);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string& item = items[i];
        require(!item.empty() && item.front() != ' ' && item.back() != ' ');
        require(item.find('\n') == std::string::npos && fuzz::wellFormedUtf8(item));
        if (i > 0)
            require(qs(items[i - 1]).compare(qs(item), Qt::CaseInsensitive) < 0);
    }

    // Saved and read again: the GB18030 bytes may be valid UTF-8 by chance, and are still taken
    // for what they are (no folder named like the UTF-8 misreading exists here).
    const DestinationHistory again = historyFromFileBytes(historyFileBytes(history));
    require(again.items() == items);
    return 0;
}
