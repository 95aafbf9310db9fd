// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/JournalRecords.h"

#include <QtGlobal>

#include "text/Translate.h"

namespace foldrune {

// Converts a stat result into the identity an item is known by, an action's item counts into what
// can still be undone, and that state into translated text.
FileIdentity identityOf(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::int64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

UndoState undoStateOf(std::int64_t done, std::int64_t undone, std::int64_t failed) {
    // 2 done and 1 failed give PartlyUndone; 0 done, 0 undone and 3 failed fall through to
    // CannotUndo.
    if (done > 0)
        return undone > 0 || failed > 0 ? UndoState::PartlyUndone : UndoState::CanUndo;
    if (undone > 0)
        return failed > 0 ? UndoState::PartlyUndone : UndoState::Undone;
    return UndoState::CannotUndo;
}

std::string undoStateText(UndoState state) {
    // Indexed by the enum's value, so the order must follow UndoState.
    static constexpr const char* kTexts[] = {
        QT_TRANSLATE_NOOP("foldrune::Journal", "可撤销"),
        QT_TRANSLATE_NOOP("foldrune::Journal", "部分已撤销"),
        QT_TRANSLATE_NOOP("foldrune::Journal", "已撤销"),
        QT_TRANSLATE_NOOP("foldrune::Journal", "无法撤销"),
    };
    return translated("foldrune::Journal", kTexts[static_cast<int>(state)]);
}

}  // namespace foldrune
