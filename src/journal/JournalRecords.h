// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

// What the journal holds: actions (one run of a command that trashes or moves files) and their
// items (one file or folder each).
namespace foldrune {

enum class ActionKind { TrashDelete = 1, Move = 2 };

// Recording while the command runs; Finished once it ended, however it ended.
enum class ActionState { Recording = 0, Finished = 1 };

enum class ItemRole {
    Subject = 0,        // the item the command trashed or moved
    ReplacedTarget = 1  // an item at a move's destination that the move replaced, sent to the trash
};

enum class ItemState {
    Planned = 0,    // written before the change; the change may or may not have happened
    Done = 1,       // the change happened
    Undone = 2,     // taken back
    UndoFailed = 3  // taking it back failed; the reason code says why
};

// Why taking an item back failed (JournalItem::reason).
enum class UndoFailure {
    None = 0,
    Missing = 1,        // it is no longer where it went
    Changed = 2,        // something else stands where it went
    OriginalTaken = 3,  // something else stands at its original path
    SystemError = 4     // the system refused to put it back
};

// What an item was when it was journalled: enough to know it again by device and inode.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t mtimeNs = 0;  // modification time, ns since 1970-01-01 UTC
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity identityOf(const struct stat& st);

struct JournalAction {
    std::int64_t id = 0;
    ActionKind kind = ActionKind::TrashDelete;
    std::string command;           // the command's name as the user saw it
    std::int64_t startedAtMs = 0;  // ms since 1970-01-01 UTC
    std::string destination;       // the destination folder of a move; empty for a delete
    ActionState state = ActionState::Recording;
};

struct JournalItem {
    std::int64_t seq = 0;  // its place in the action, from 0
    std::string originalPath;
    // Where it went: the destination path of a move, or the trash entry's path. Written when it is
    // planned (as far as known then) and again when it is done.
    std::string wentPath;
    std::string trashInfoPath;  // the trash entry's .trashinfo; empty for a moved item
    FileIdentity identity;
    ItemRole role = ItemRole::Subject;
    ItemState state = ItemState::Planned;
    UndoFailure reason = UndoFailure::None;
};

// What can still be done with an action, from its items' states.
enum class UndoState { CanUndo, PartlyUndone, Undone, CannotUndo };

struct ActionSummary {
    JournalAction action;
    std::int64_t items = 0;
    std::int64_t bytes = 0;  // the sizes of its items
    std::int64_t done = 0;
    std::int64_t undone = 0;
    std::int64_t failed = 0;  // failed to undo
    UndoState state = UndoState::CannotUndo;
};

// CanUndo while items are done and none was taken back or failed; PartlyUndone once some are
// taken back or failed while others are still done, or some are taken back and others failed;
// Undone when every item that was done is taken back; CannotUndo when nothing is done or taken
// back (only planned items, or only failures).
UndoState undoStateOf(std::int64_t done, std::int64_t undone, std::int64_t failed);

// The state's text in the interface's language: 可撤销, 部分已撤销, 已撤销, 无法撤销.
std::string undoStateText(UndoState state);

}  // namespace foldrune
