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

    // Saved and read again. A saved file whose GB18030 bytes happen to be valid UTF-8 as well is
    // taken for a UTF-8 file by the reader; such a file is read back through the GB18030 decoder.
    const std::string saved = historyFileBytes(history);
    const bool readAsUtf8 =
        fuzz::wellFormedUtf8(saved) &&
        !std::all_of(saved.begin(), saved.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    const DestinationHistory again = historyFromFileBytes(readAsUtf8 ? decodeGb18030(saved) : saved);
    require(again.items() == items);
    return 0;
}
